// An output that replaces its destination only when the run that writes it succeeds.
//
// A destination that is a regular file, or that does not exist yet, is written to a new
// temporary file in the folder of the file it stands for (a symbolic link stays the link) and
// moved over it by commit(); until then the old file is untouched, and a run that fails or is
// interrupted leaves it as it was. Anything else (a device, a FIFO, a directory) is opened
// directly, as a plain open would: a directory fails with "Is a directory".
#pragma once

#include <cstdio>
#include <string>

namespace toolchain {

class ReplacingOutput {
public:
    ReplacingOutput() = default;
    // mode is a C stream mode for writing ("w", "wb", "w+b"); on failure stream() is none and
    // error() holds the reason.
    ReplacingOutput(const std::string& destination, const char* mode);
    ReplacingOutput(ReplacingOutput&& other) noexcept;
    ReplacingOutput& operator=(ReplacingOutput&& other) noexcept;
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;
    ~ReplacingOutput() { discard(); }

    std::FILE* stream() const { return stream_; }
    int error() const { return error_; }
    explicit operator bool() const { return stream_ != nullptr; }

    // Writes out, closes and moves the temporary file into place. False when any of it failed
    // (error() says why); the temporary file is gone either way.
    bool commit();

    // Closes the stream and removes the temporary file; a direct destination keeps what it got.
    void discard();

private:
    std::FILE* stream_ = nullptr;
    std::string final_path_;  // where commit() moves the temporary file; empty when direct
    std::string temporary_path_;
    int cleanup_slot_ = -1;
    int error_ = 0;
};

}  // namespace toolchain
