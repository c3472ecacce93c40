// Reads a source stream in large blocks and hands out its lines one at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace tarnel {

class LineReader {
public:
    // text holds each line's text in turn; it outlives the reader, so that a fatal error can
    // still show the line it arose on.
    LineReader(std::FILE* file, std::vector<char>& text) : file_(file), text_(text) {}

    // The next line whole, whatever its length: its text up to a NUL byte, with the control
    // characters (its newline among them) blanked and a NUL after it, valid until the next call.
    // None at the end of the file; a read error that leaves no complete line is fatal
    // ("Source file read failed", naming the file).
    const char* next_line(const char* file_name);

private:
    bool fill();  // false when nothing more can be read

    std::FILE* file_;
    // Only read into, so it is never cleared: a small source touches only the pages it fills (new,
    // as Emscripten's libc++ 14 has no make_unique_for_overwrite).
    std::unique_ptr<char[]> block_ = std::unique_ptr<char[]>(new char[block_size]);
    std::size_t capacity_ = block_size;
    std::size_t start_ = 0;   // the first byte not handed out yet
    std::size_t filled_ = 0;  // one past the last byte read
    bool at_end_ = false;
    bool nul_seen_ = false;  // a NUL byte has been read: texts may end before their lines
    int read_error_ = 0;     // errno of a failed read, handed on once the lines before it are out
    std::vector<char>& text_;

    static constexpr std::size_t block_size = 64 * 1024;
};

}  // namespace tarnel
