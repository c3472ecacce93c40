// Finding a file TASM wrote whose name differs from the derived one only in
// case: PROG.LST derived from PROG.BIN when TASM wrote prog.lst.
#pragma once

#include <string>

namespace zelmor {

// `path` itself when an entry of that name exists, whatever it is; otherwise
// the first entry of its folder, in byte order, that is no directory and whose
// name equals the last component ignoring ASCII case; otherwise `path`.
std::string existing_name(const std::string& path);

}  // namespace zelmor
