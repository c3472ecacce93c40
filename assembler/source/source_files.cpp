#include "assembler/source/source_files.hpp"

#include <sys/stat.h>
#include <cerrno>

#include "assembler/base/fatal.hpp"

namespace tarnel {
toolchain::FileHandle open_source_file(const char* name, int& reason) {
    errno = 0;
    toolchain::FileHandle file(std::fopen(name, "r"));
    reason = errno;
    struct stat status {};
    if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        file.reset();
        reason = EISDIR;
    }
    // The line reader takes the file in large blocks of its own: a stream buffer would only split
    // each of its reads in two.
    if (file) std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
}

void check_not_an_output(const ProtectedOutputs& outputs, std::FILE* input) {
    const auto identity = toolchain::identity_of(input);
    if (!identity) return;
    if (identity == outputs.target) fatal_file_error(messages::output_is_input, outputs.target_name);
    if (identity != outputs.listing) return;
    FatalError error{{messages::output_is_input}, outputs.list_name, 0, {}, true};
    error.drops_listing = true;
    throw error;
}

}  // namespace tarnel
