#include "driver/files.hpp"

#include <sys/stat.h>

namespace tarnel {
namespace {

constexpr std::size_t source_buffer_size = 64 * 1024;

}  // namespace

OwnedFile open_source_file(const char* name) {
    OwnedFile file(std::fopen(name, "r"));
    struct stat status {};
    if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) file.reset();
    // A larger buffer than the default block saves most of the system calls of a big source.
    if (file) std::setvbuf(file.get(), nullptr, _IOFBF, source_buffer_size);
    return file;
}

}  // namespace tarnel
