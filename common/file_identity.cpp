/*
 * Tells files apart and resolves names with POSIX calls. identity_of stats a name or an open
 * stream and gives device and inode only for regular files and FIFOs. follow_links walks the
 * symbolic links of the last component. resolved_path builds on follow_links, resolving only the
 * folder with realpath, so a file that does not exist yet still gets an absolute path.
 */
#include "common/file_identity.hpp"

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <memory>

namespace toolchain {
namespace {

// Bounds the hops in follow_links, so a loop of links ends with whatever path the last hop
// reached.
constexpr int link_limit = 40;  // as the kernel's own bound on a chain of links

std::optional<FileIdentity> identity_from(const struct stat& status) {
    if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

// "a/b" gives "a", "b" gives ".", and "/b" gives "/".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string last_component(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<FileIdentity> identity_of(const std::string& name) {
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0) return std::nullopt;
    return identity_from(status);
}

std::optional<FileIdentity> identity_of(std::FILE* stream) {
    struct stat status {};
    if (stream == nullptr || ::fstat(fileno(stream), &status) != 0) return std::nullopt;
    return identity_from(status);
}

std::string follow_links(const std::string& name) {
    std::string path = name;
    for (int hop = 0; hop < link_limit; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        // st_size is the length of the link's text; when it is 0 or less, PATH_MAX bytes are read
        // instead.
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0) return path;
        target.resize(static_cast<std::size_t>(length));
        // A relative target is taken from the link's own folder: a link "d/l" pointing to "x"
        // becomes "d/x".
        path = target.front() == '/' ? target : folder_of(path) + "/" + target;
    }
    return path;
}

std::optional<std::string> resolved_path(const std::string& name) {
    const std::string path = follow_links(name);
    const std::string base = last_component(path);
    // A name ending in "." or ".." is a folder, which must exist to be named at all.
    const bool names_folder = base.empty() || base == "." || base == "..";
    const std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(names_folder ? path.c_str() : folder_of(path).c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    const std::string resolved(real.get());
    if (names_folder) return resolved;
    // For the root folder this gives "/base" rather than "//base".
    return (resolved == "/" ? "" : resolved) + "/" + base;
}

}  // namespace toolchain
