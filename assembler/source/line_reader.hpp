// Reads a source stream in large blocks and hands out its lines one at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

namespace tarnel {

// The bytes a reader reads into and hands its lines out of. They outlive the reader, so that a
// fatal error can still show the line it arose on, and serve the files read one after another.
struct LineBlock {
    // Only read into, so it is never cleared: a small source touches only the pages it fills (new,
    // as Emscripten's libc++ 14 has no make_unique_for_overwrite). One byte more than the capacity,
    // for the NUL after a last line that fills the block.
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
};

class LineReader {
public:
    LineReader(std::FILE* file, LineBlock& block);

    // The next line whole, whatever its length: its text up to a NUL byte, with the control
    // characters (its newline among them) blanked and a NUL after it, valid until the next call.
    // None at the end of the file; a read error that leaves no complete line is fatal
    // ("Source file read failed", naming the file).
    const char* next_line(const char* file_name);

private:
    bool fill();  // false when nothing more can be read

    std::FILE* file_;
    LineBlock& block_;
    std::size_t start_ = 0;   // the first byte not handed out yet
    std::size_t filled_ = 0;  // one past the last byte read
    bool at_end_ = false;
    int read_error_ = 0;  // errno of a failed read, handed on once the lines before it are out
    // A line is handed out where it was read, its NUL written over the byte after it, which is
    // kept here and put back before the next line is looked for.
    char covered_byte_ = '\0';

    static constexpr std::size_t block_size = 64 * 1024;
};

}  // namespace tarnel
