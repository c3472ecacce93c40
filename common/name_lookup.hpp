// Finding a file by a name that differs from the one on disk only in ASCII case, as names written
// on systems that ignore case often do.
#pragma once

#include <optional>
#include <string>

namespace toolchain {

// The first entry of path's folder, in byte order, that is no directory and whose name equals
// path's last component ignoring ASCII case (the exact name among them), as folder + name.
std::optional<std::string> first_file_ignoring_case(const std::string& path);

}  // namespace toolchain
