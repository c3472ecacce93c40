#include "common/name_lookup.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string_view>

namespace toolchain {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// std::equal rather than std::ranges::equal: the libc++ of the WebAssembly build has no ranges::equal.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool is_directory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

// The folder is read with the C library rather than std::filesystem, whose iterator ends the
// process when it runs out of memory.
std::optional<std::string> first_file_ignoring_case(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string_view wanted = std::string_view(path).substr(folder.size());
    errno = 0;
    const std::unique_ptr<DIR, FolderCloser> entries(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!entries && errno == ENOMEM) throw std::bad_alloc();
    std::optional<std::string> first;
    while (const dirent* entry = entries ? ::readdir(entries.get()) : nullptr) {
        const std::string_view name = entry->d_name;
        if (!equal_ignoring_case(name, wanted) || (first && name >= *first)) continue;
        if (!is_directory(folder + std::string(name))) first = std::string(name);
    }
    if (!first) return std::nullopt;
    return folder + *first;
}

}  // namespace toolchain
