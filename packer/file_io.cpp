#include "packer/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <new>

#include "common/file_handle.hpp"

namespace zelmor {

bool can_append_to(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOMEM) throw std::bad_alloc();
    if (descriptor < 0) return false;
    // As the C library's append mode: a file whose end cannot be found (as some in /proc) cannot
    // be appended to; a pipe has no end to find.
    const bool appendable = ::lseek(descriptor, 0, SEEK_END) >= 0 || errno == ESPIPE;
    ::close(descriptor);
    return appendable;
}

std::optional<InputFile> read_input_file(const std::string& path) {
    errno = 0;
    const toolchain::FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file && errno == ENOMEM) throw std::bad_alloc();
    if (!file) return std::nullopt;
    return read_open_file(file.get());
}

std::optional<InputFile> read_open_file(std::FILE* file) {
    InputFile input;
    input.identity = toolchain::identity_of(file);
    // A regular file's size is known: a buffer one byte larger takes it in one read, straight
    // from the file, and finds its end; one that grew meanwhile is read on as any other.
    std::size_t capacity = 8192;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        capacity = static_cast<std::size_t>(status.st_size) + 1;
    std::size_t size = 0;
    for (;;) {
        input.bytes.resize(capacity);
        size += std::fread(input.bytes.data() + size, 1, capacity - size, file);
        if (size < capacity) break;
        capacity *= 2;
    }
    input.bytes.resize(size);
    // A directory opens like a file on POSIX and fails only here.
    if (std::ferror(file) != 0) return std::nullopt;
    return input;
}

toolchain::ReplacingOutput open_replacing(const std::string& path) {
    toolchain::ReplacingOutput output(path, "wb");
    if (!output && output.error() == ENOMEM) throw std::bad_alloc();
    return output;
}

void copy_modification_time(const std::string& path, const std::string& model_path) {
    // With stat and utimensat rather than std::filesystem, which would double the program's size
    // and what the loader has to relocate at every start.
    struct stat target {};
    struct stat model {};
    if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) return;
    if (::stat(model_path.c_str(), &model) != 0 || !S_ISREG(model.st_mode)) return;
    const std::array<struct timespec, 2> times{{{0, UTIME_OMIT}, model.st_mtim}};
    ::utimensat(AT_FDCWD, path.c_str(), times.data(), 0);
}

void say(std::FILE* console, std::string_view text) {
    if (console != nullptr && !text.empty()) std::fwrite(text.data(), 1, text.size(), console);
}

bool console_intact(std::FILE* console) { return std::fflush(console) == 0 && std::ferror(console) == 0; }

}  // namespace zelmor
