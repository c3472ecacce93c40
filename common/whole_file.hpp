// Reading an input whole, for the programs that take a program or a coverage file at once. A
// limit far above any real input keeps a mistaken one (a device, a disk image) from being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace toolchain {

// The stream's bytes to its end. Fails with "NAME: larger than LIMIT bytes: WHY_TOO_LARGE" or
// "NAME: cannot read: REASON".
std::vector<std::uint8_t> read_whole(std::FILE* file, const std::string& name, std::size_t limit,
                                     std::string_view why_too_large);

// The named file's bytes; fails with "NAME: cannot open: REASON" or as read_whole does.
std::vector<std::uint8_t> read_whole_file(const std::string& name, std::size_t limit, std::string_view why_too_large);

// The reason a system call failed with the error number, after what was being done.
std::string system_reason(std::string_view what, int error);

}  // namespace toolchain
