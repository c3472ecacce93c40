/*
 * Opens the file an INCLUDE names by trying the name as given, then the including file's folder
 * joined to it, each try falling back to a case-blind match. Only the first try's failure reason
 * is kept for the caller.
 */
#include "assembler/source/include_lookup.hpp"

#include <optional>

#include "assembler/source/source_files.hpp"
#include "common/name_lookup.hpp"

namespace tarnel {
namespace {

// Keeps the trailing slash, e.g. src/main.asm gives src/; a path with no slash gives empty.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool open_in_folder(const std::string& candidate, IncludeFile& found, int& reason) {
    found.file = open_source_file(candidate.c_str(), reason);
    if (found.file) {
        found.path = candidate;
        return true;
    }
    // The reason of a failed variant open is dropped, so the caller keeps the exact name's.
    const std::optional<std::string> variant = toolchain::first_file_ignoring_case(candidate);
    if (!variant) return false;
    int ignored = 0;
    found.file = open_source_file(variant->c_str(), ignored);
    if (found.file) found.path = *variant;
    return static_cast<bool>(found.file);
}

}  // namespace

IncludeFile find_include_file(const std::string& name, const std::string& including_path) {
    IncludeFile found;
    if (open_in_folder(name, found, found.reason)) return found;
    const std::string folder = folder_of(including_path);
    // An absolute name, or an including file read from standard input or with no folder, gets no
    // second try.
    if (name.starts_with('/') || folder.empty()) return found;
    int ignored = 0;
    open_in_folder(folder + name, found, ignored);
    return found;
}

}  // namespace tarnel
