#include "assembler/source/line_reader.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "assembler/base/fatal.hpp"

namespace tarnel {
namespace {

// Blanks the control characters of freshly read bytes but the newlines, which end the lines,
// and the NUL bytes, which end their texts. A counted loop without branches over one buffer,
// which the compiler can vectorise.
void blank_controls(char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const unsigned blanked = (unsigned{c < ' '} & unsigned{c != '\n'} & unsigned{c != '\0'}) | unsigned{c == 0x7F};
        const auto mask = static_cast<unsigned char>(0u - blanked);
        bytes[i] = static_cast<char>((c & ~mask) | (' ' & mask));
    }
}

}  // namespace

LineReader::LineReader(std::FILE* file, LineBlock& block) : file_(file), block_(block) {
    if (!block_.bytes) {
        block_.bytes = std::unique_ptr<char[]>(new char[block_size + 1]);
        block_.capacity = block_size;
    }
}

bool LineReader::fill() {
    if (at_end_ || read_error_ != 0) return false;
    // What is left of the block is the start of a line: it moves to the front, and a line longer
    // than the block makes the block grow.
    char* bytes = block_.bytes.get();
    std::memmove(bytes, bytes + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
    if (filled_ == block_.capacity) {
        auto larger = std::unique_ptr<char[]>(new char[2 * block_.capacity + 1]);
        std::memcpy(larger.get(), bytes, filled_);
        block_.bytes = std::move(larger);
        block_.capacity *= 2;
        bytes = block_.bytes.get();
    }
    errno = 0;
    const std::size_t got = std::fread(bytes + filled_, 1, block_.capacity - filled_, file_);
    blank_controls(bytes + filled_, got);
    filled_ += got;
    if (got == 0 || std::ferror(file_) != 0 || std::feof(file_) != 0) {
        if (std::ferror(file_) != 0)
            read_error_ = errno != 0 ? errno : EIO;
        else if (std::feof(file_) != 0)
            at_end_ = true;
    }
    return got != 0;
}

const char* LineReader::next_line(const char* file_name) {
    block_.bytes[start_] = covered_byte_;
    const char* newline = nullptr;
    while ((newline = static_cast<const char*>(std::memchr(block_.bytes.get() + start_, '\n', filled_ - start_))) ==
           nullptr) {
        if (fill()) continue;
        if (read_error_ != 0) fatal_file_error(messages::source_read_failed, file_name, read_error_);
        if (start_ == filled_) return nullptr;
        break;  // the last line has no newline
    }
    char* line = block_.bytes.get() + start_;
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - line) + 1 : filled_ - start_;
    start_ += length;

    // The newline is a control character too. A NUL byte read in the line ends its text earlier.
    if (newline != nullptr) line[length - 1] = ' ';
    covered_byte_ = line[length];
    line[length] = '\0';
    return line;
}

}  // namespace tarnel
