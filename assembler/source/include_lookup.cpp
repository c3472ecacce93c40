#include "source/include_lookup.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "source/source_files.hpp"

namespace tarnel {
namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

// The entries of candidate's folder whose names match its last component ignoring case, in byte order.
std::vector<std::string> case_variants(const std::string& candidate) {
    const std::string folder = folder_of(candidate);
    const std::string wanted = candidate.substr(folder.size());
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name != wanted && equal_ignoring_case(name, wanted)) names.push_back(folder + name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool open_in_folder(const std::string& candidate, IncludeFile& found, int& reason) {
    found.file = open_source_file(candidate.c_str(), reason);
    if (found.file) {
        found.path = candidate;
        return true;
    }
    for (const std::string& variant : case_variants(candidate)) {
        int ignored = 0;
        found.file = open_source_file(variant.c_str(), ignored);
        if (found.file) {
            found.path = variant;
            return true;
        }
    }
    return false;
}

}  // namespace

IncludeFile find_include_file(const std::string& name, const std::string& including_path) {
    IncludeFile found;
    if (open_in_folder(name, found, found.reason)) return found;
    const std::string folder = folder_of(including_path);
    if (name.starts_with('/') || folder.empty()) return found;
    int ignored = 0;
    open_in_folder(folder + name, found, ignored);
    return found;
}

}  // namespace tarnel
