#include "common/replacing_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "common/file_identity.hpp"
#include "common/temporary_files.hpp"

namespace toolchain {
namespace {

std::string temporary_pattern(const std::string& final_path) {
    const std::size_t slash = final_path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : final_path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? final_path : final_path.substr(slash + 1);
    return folder + "." + base + ".XXXXXX";
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingOutput::ReplacingOutput(const std::string& destination, const char* mode) {
    const std::string path = follow_links(destination);
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        stream_ = std::fopen(path.c_str(), mode);
        if (stream_ == nullptr) error_ = errno;
        return;
    }
    // A file the user may not write stays refused, as opening it would refuse it.
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        error_ = errno;
        return;
    }

    // Everything that allocates comes before the file is made, so that nothing can leave it behind.
    final_path_ = path;
    temporary_path_ = temporary_pattern(path);
    const int descriptor = ::mkostemp(temporary_path_.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error_ = errno;
        final_path_.clear();
        temporary_path_.clear();
        return;
    }
    cleanup_slot_ = register_temporary_file(temporary_path_);
    ::fchmod(descriptor, exists ? (status.st_mode & 07777) : new_file_mode());
    stream_ = ::fdopen(descriptor, mode);
    if (stream_ == nullptr) {
        error_ = errno;
        ::close(descriptor);
        discard();
    }
}

ReplacingOutput::ReplacingOutput(ReplacingOutput&& other) noexcept { *this = std::move(other); }

ReplacingOutput& ReplacingOutput::operator=(ReplacingOutput&& other) noexcept {
    if (this != &other) {
        discard();
        stream_ = std::exchange(other.stream_, nullptr);
        final_path_ = std::move(other.final_path_);
        temporary_path_ = std::move(other.temporary_path_);
        other.final_path_.clear();
        other.temporary_path_.clear();
        cleanup_slot_ = std::exchange(other.cleanup_slot_, -1);
        error_ = other.error_;
    }
    return *this;
}

bool ReplacingOutput::commit() {
    if (stream_ == nullptr) return false;
    bool written = std::ferror(stream_) == 0;
    errno = 0;
    if (std::fclose(std::exchange(stream_, nullptr)) != 0) written = false;
    if (!written) error_ = errno != 0 ? errno : EIO;
    if (written && !temporary_path_.empty() && std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
        error_ = errno;
        written = false;
    }
    if (written) {
        unregister_temporary_file(std::exchange(cleanup_slot_, -1));
        temporary_path_.clear();
    }
    discard();
    return written;
}

void ReplacingOutput::discard() {
    if (stream_ != nullptr) std::fclose(std::exchange(stream_, nullptr));
    if (!temporary_path_.empty()) {
        ::unlink(temporary_path_.c_str());
        temporary_path_.clear();
    }
    unregister_temporary_file(std::exchange(cleanup_slot_, -1));
    final_path_.clear();
}

}  // namespace toolchain
