#include "packer/code_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <utility>

#include "packer/console_texts.hpp"
#include "packer/file_io.hpp"
#include "packer/file_lookup.hpp"

namespace zelmor {
namespace {

bool leads_to(const std::string& path, int descriptor) {
    struct stat named {};
    struct stat opened {};
    return ::stat(path.c_str(), &named) == 0 && ::fstat(descriptor, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// The file the name leads to, opened and locked. A run that waited for the lock finds the name
// replaced by the run before it, and so opens the new file.
toolchain::FileHandle open_locked(const std::string& path) {
    for (;;) {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0 && errno == ENOMEM) throw std::bad_alloc();
        if (descriptor < 0) return nullptr;
        if (::flock(descriptor, LOCK_EX) != 0) {
            ::close(descriptor);
            return nullptr;
        }
        if (leads_to(path, descriptor)) {
            toolchain::FileHandle file(::fdopen(descriptor, "rb"));
            if (!file) {
                ::close(descriptor);
                throw std::bad_alloc();
            }
            return file;
        }
        ::close(descriptor);
    }
}

}  // namespace

void read_code_file(RunState& state) {
    state.code_file.path = existing_name(state.code_file.path);
    state.code_file.locked = open_locked(state.code_file.path);
    std::optional<InputFile> code =
        state.code_file.locked ? read_open_file(state.code_file.locked.get()) : std::nullopt;
    if (!code) fail_naming(cannot_open_input_file, state.code_file_label);
    state.code_file.bytes = std::move(code->bytes);
    state.code_file.identity = code->identity;
    state.code_size_before_table = state.code_file.bytes.size();
}

toolchain::ReplacingOutput write_code_file(const CodeFile& code_file, std::string_view name) {
    toolchain::ReplacingOutput output = open_replacing(code_file.path);
    if (!output) fail_naming(cannot_write_input_file, name);
    const Bytes& bytes = code_file.bytes;
    // A short write leaves the stream's error flag set, which finish() reports.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), output.stream());
    if (!output.finish()) fail_naming(cannot_write_input_file, name);
    return output;
}

}  // namespace zelmor
