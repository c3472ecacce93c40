/*
 * Wraps vfprintf and fwrite so that a failed write ends the run through fatal_output_error with
 * the errno left behind; only checked_print skips a null stream.
 */
#include "assembler/base/checked_output.hpp"

#include <cerrno>
#include <cstdarg>

#include "assembler/base/fatal.hpp"

namespace tarnel {

void checked_print(std::FILE* stream, const char* format, ...) {
    if (stream == nullptr) return;
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vfprintf(stream, format, arguments);
    va_end(arguments);
    // A print of zero characters, such as an empty format, counts as a failure too.
    if (written <= 0) fatal_output_error(errno);
}

void checked_write(std::FILE* stream, const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, stream) < size) fatal_output_error(errno);
}

}  // namespace tarnel
