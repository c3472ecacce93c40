// An output that replaces its destination only when the run that writes it succeeds.
//
// A destination that is a regular file, or that does not exist yet, is written to a new
// temporary file in the folder of the file it stands for (a symbolic link stays the link) and
// moved over it by commit(); until then the old file is untouched, and a run that fails or is
// interrupted leaves it as it was. The new file takes the old one's owner, group and permission
// bits where the process may set them. Anything else (a device, a FIFO, a directory) is opened
// directly by the name as given and write-only, as a plain open would: a FIFO waits for its
// reader, a directory fails with "Is a directory". A name whose status cannot be read for any
// reason but its absence (a loop of links, a link the kernel refuses to follow) is refused.
#pragma once

#include <cstdio>
#include <string>

namespace toolchain {

class ReplacingOutput {
public:
    ReplacingOutput() = default;
    // mode is a C stream mode for writing only ("w", "wb"); on failure stream() is none and
    // error() holds the reason.
    ReplacingOutput(const std::string& destination, const char* mode);
    ReplacingOutput(ReplacingOutput&& other) noexcept;
    ReplacingOutput& operator=(ReplacingOutput&& other) noexcept;
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;
    ~ReplacingOutput() { discard(); }

    std::FILE* stream() const { return stream_; }
    int error() const { return error_; }
    // The reason for a message after the file's name: error()'s text, and the folder when a
    // temporary file could not be made in it.
    std::string reason() const;
    explicit operator bool() const { return stream_ != nullptr; }

    // Writes out and closes the stream, leaving the temporary file ready to be moved. False when
    // that failed (error() says why); the temporary file is then gone.
    bool finish();

    // finish() when that has not been done, then moves the temporary file into place. False when
    // any of it failed (error() says why); the temporary file is gone either way.
    bool commit();

    // Closes the stream and removes the temporary file; a direct destination keeps what it got.
    void discard();

private:
    std::FILE* stream_ = nullptr;
    std::string final_path_;  // where commit() moves the temporary file; empty when direct
    std::string temporary_path_;
    std::string refused_folder_;  // where no temporary file could be made
    int cleanup_slot_ = -1;
    int error_ = 0;
    bool written_ = false;  // finish() succeeded
};

}  // namespace toolchain
