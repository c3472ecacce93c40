/*
 * Opens a run's source with a large buffer and refuses any input stream whose file identity, not
 * its name, matches the target or the listing.
 */
#include "driver/files.hpp"

#include <cerrno>
#include <sys/stat.h>

#include "driver/fatal.hpp"

namespace tarnel {
namespace {

constexpr std::size_t source_buffer_size = 64 * 1024;

}  // namespace

OwnedFile open_source_file(const char* name, int& reason) {
    // errno is cleared first, so a successful open leaves reason 0.
    errno = 0;
    OwnedFile file(std::fopen(name, "r"));
    reason = errno;
    struct stat status {};
    // A directory can open for reading, so fstat checks the mode and the stream is closed with
    // EISDIR.
    if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        file.reset();
        reason = EISDIR;
    }
    // A larger buffer than the default block saves most of the system calls of a big source.
    if (file) std::setvbuf(file.get(), nullptr, _IOFBF, source_buffer_size);
    return file;
}

void check_not_an_output(Run& run, std::FILE* input) {
    const auto identity = toolchain::identity_of(input);
    if (!identity) return;
    if (identity == run.target_identity) fatal_file_error(output_is_input, run.target_name);
    if (identity != run.list_identity) return;
    // The open listing is discarded and list_file cleared before the throw, so the fatal report
    // writes nothing into the file being read.
    if (run.list_output) {
        run.list_output.discard();
        run.list_file = nullptr;
    }
    fatal_file_error(output_is_input, run.list_name);
}

}  // namespace tarnel
