#include "common/replacing_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "common/file_identity.hpp"
#include "common/temporary_files.hpp"

namespace toolchain {
namespace {

std::string folder_part(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string temporary_pattern(const std::string& final_path) {
    const std::string folder = folder_part(final_path);
    return folder + "." + final_path.substr(folder.size()) + ".XXXXXX";
}

std::string absolute_folder(const std::string& path) {
    const std::string folder = folder_part(path);
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.empty() ? "." : folder.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : folder;
}

mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The replaced file's owner and group where the process may set them, and its permission bits;
// the set-ID bits only with the owner and group they were meant for.
void take_over_attributes(int descriptor, const struct stat& replaced) {
    struct stat made {};
    ::fstat(descriptor, &made);
    bool owners_kept = made.st_uid == replaced.st_uid && made.st_gid == replaced.st_gid;
    if (!owners_kept) owners_kept = ::fchown(descriptor, replaced.st_uid, replaced.st_gid) == 0;
    if (!owners_kept && made.st_gid != replaced.st_gid) ::fchown(descriptor, static_cast<uid_t>(-1), replaced.st_gid);
    const mode_t set_id_bits = S_ISUID | S_ISGID;
    ::fchmod(descriptor, replaced.st_mode & (owners_kept ? 07777 : 07777 & ~set_id_bits));
}

class Descriptor {
public:
    explicit Descriptor(int number) : number_(number) {}
    ~Descriptor() {
        if (number_ >= 0) ::close(number_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return number_; }

private:
    int number_;
};

}  // namespace

ReplacingOutput::ReplacingOutput(const std::string& destination, const char* mode) {
    // Opening the name, rather than following its links by hand, lets the kernel apply its
    // checks on links (as in sticky world-writable folders) and reports a loop as the loop.
    const Descriptor found(::open(destination.c_str(), O_PATH | O_CLOEXEC));
    struct stat status {};
    if (found.get() < 0 ? errno != ENOENT : ::fstat(found.get(), &status) != 0) {
        error_ = errno;
        return;
    }
    const bool exists = found.get() >= 0;
    if (exists && !S_ISREG(status.st_mode)) {
        // By the name as given: /dev/stdout on a pipe leads to no path. Write-only, so that a
        // FIFO waits for its reader.
        const int descriptor = ::open(destination.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor < 0) {
            error_ = errno;
            return;
        }
        stream_ = ::fdopen(descriptor, mode);
        if (stream_ == nullptr) {
            error_ = errno;
            ::close(descriptor);
        }
        return;
    }
    // The file that was opened is the one replaced: its path, with every link followed, must
    // still lead to it. A name that leads nowhere yet is created where its link points.
    const std::string path = follow_links(destination);
    struct stat at_path {};
    if (exists &&
        (::stat(path.c_str(), &at_path) != 0 || at_path.st_dev != status.st_dev || at_path.st_ino != status.st_ino)) {
        error_ = EAGAIN;
        return;
    }
    // A file the user may not write stays refused, as opening it would refuse it.
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        error_ = errno;
        return;
    }

    // Everything that allocates comes before the file is made, and a signal waits until it is
    // registered, so that nothing can leave it behind.
    final_path_ = path;
    temporary_path_ = temporary_pattern(path);
    const std::string folder = absolute_folder(path);
    int descriptor = -1;
    {
        const CleanupSignalsHeld held;
        descriptor = ::mkostemp(temporary_path_.data(), O_CLOEXEC);
        error_ = descriptor < 0 ? errno : 0;
        if (descriptor >= 0) cleanup_slot_ = register_temporary_file(temporary_path_);
    }
    if (descriptor < 0) {
        // A missing folder is the name's own fault; any other is the folder's.
        if (error_ != ENOENT) refused_folder_ = folder;
        final_path_.clear();
        temporary_path_.clear();
        return;
    }
    if (exists)
        take_over_attributes(descriptor, status);
    else
        ::fchmod(descriptor, new_file_mode());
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
        refused_folder_ = std::move(other.refused_folder_);
        written_ = std::exchange(other.written_, false);
    }
    return *this;
}

std::string ReplacingOutput::reason() const {
    std::string text = std::strerror(error_);
    if (!refused_folder_.empty()) text += " (a temporary file cannot be created in " + refused_folder_ + ")";
    return text;
}

bool ReplacingOutput::finish() {
    if (stream_ == nullptr) return false;
    bool written = std::ferror(stream_) == 0;
    errno = 0;
    if (std::fclose(std::exchange(stream_, nullptr)) != 0) written = false;
    if (!written) {
        error_ = errno != 0 ? errno : EIO;
        discard();
    }
    written_ = written;
    return written;
}

bool ReplacingOutput::commit() {
    if (!written_ && !finish()) return false;
    bool moved = temporary_path_.empty() || std::rename(temporary_path_.c_str(), final_path_.c_str()) == 0;
    if (!moved) error_ = errno;
    if (moved) {
        unregister_temporary_file(std::exchange(cleanup_slot_, -1));
        temporary_path_.clear();
    }
    discard();
    return moved;
}

void ReplacingOutput::discard() {
    if (stream_ != nullptr) std::fclose(std::exchange(stream_, nullptr));
    if (!temporary_path_.empty()) {
        ::unlink(temporary_path_.c_str());
        temporary_path_.clear();
    }
    unregister_temporary_file(std::exchange(cleanup_slot_, -1));
    final_path_.clear();
    written_ = false;
}

}  // namespace toolchain
