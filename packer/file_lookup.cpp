/*
 * Keeps the name when lstat finds any entry, even a dangling link; only a missing name is searched
 * ignoring case.
 */
#include "packer/file_lookup.hpp"

#include <sys/stat.h>

#include "common/name_lookup.hpp"

namespace zelmor {

std::string existing_name(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) return path;
    return toolchain::first_file_ignoring_case(path).value_or(path);
}

}  // namespace zelmor
