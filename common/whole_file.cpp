/*
 * Reads a stream, or a file opened by name, into memory in 4096-byte chunks, reporting through
 * fail() with the file's name when it cannot be opened or read, or when it grows past the limit.
 */
#include "common/whole_file.hpp"

#include <cerrno>
#include <cstring>

#include "common/fatal_error.hpp"
#include "common/file_handle.hpp"

namespace toolchain {

std::string system_reason(std::string_view what, int error) { return std::string(what) + ": " + std::strerror(error); }

std::vector<std::uint8_t> read_whole(std::FILE* file, const std::string& name, std::size_t limit,
                                     std::string_view why_too_large) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    std::size_t got = 0;
    // errno is cleared first, so a read error that sets no number is reported as EIO.
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        // The size is checked after each chunk, so at most one chunk past the limit is held before
        // the failure.
        if (bytes.size() > limit)
            fail(name, "larger than " + std::to_string(limit) + " bytes: " + std::string(why_too_large));
    }
    if (std::ferror(file)) fail(name, system_reason("cannot read", errno != 0 ? errno : EIO));
    return bytes;
}

std::vector<std::uint8_t> read_whole_file(const std::string& name, std::size_t limit, std::string_view why_too_large) {
    const FileHandle file(std::fopen(name.c_str(), "rb"));
    if (!file) fail(name, system_reason("cannot open", errno));
    return read_whole(file.get(), name, limit, why_too_large);
}

}  // namespace toolchain
