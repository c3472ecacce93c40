#include "assembler/source/line_reader.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "assembler/base/fatal.hpp"

namespace tarnel {
namespace {

// Blanks the control characters of freshly read bytes but the newlines, which end the lines,
// and the NUL bytes, which end their texts; true when it met a NUL byte. A counted loop without
// branches over one buffer, which the compiler can vectorise.
bool blank_controls(char* bytes, std::size_t size) {
    unsigned char nul_seen = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const unsigned blanked = (unsigned{c < ' '} & unsigned{c != '\n'} & unsigned{c != '\0'}) | unsigned{c == 0x7F};
        const auto mask = static_cast<unsigned char>(0u - blanked);
        nul_seen |= static_cast<unsigned char>(c == '\0');
        bytes[i] = static_cast<char>((c & ~mask) | (' ' & mask));
    }
    return nul_seen != 0;
}

}  // namespace

bool LineReader::fill() {
    if (at_end_ || read_error_ != 0) return false;
    // What is left of the block is the start of a line: it moves to the front, and a line longer
    // than the block makes the block grow.
    std::memmove(block_.get(), block_.get() + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
    if (filled_ == capacity_) {
        auto larger = std::unique_ptr<char[]>(new char[2 * capacity_]);
        std::memcpy(larger.get(), block_.get(), filled_);
        block_ = std::move(larger);
        capacity_ *= 2;
    }
    errno = 0;
    const std::size_t got = std::fread(block_.get() + filled_, 1, capacity_ - filled_, file_);
    if (blank_controls(block_.get() + filled_, got)) nul_seen_ = true;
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
    const char* newline = nullptr;
    while ((newline = static_cast<const char*>(std::memchr(block_.get() + start_, '\n', filled_ - start_))) ==
           nullptr) {
        if (fill()) continue;
        if (read_error_ != 0) fatal_file_error(messages::source_read_failed, file_name, read_error_);
        if (start_ == filled_) return nullptr;
        break;  // the last line has no newline
    }
    const char* line = block_.get() + start_;
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - line) + 1 : filled_ - start_;
    start_ += length;

    // Until a NUL byte has been read, every text runs to the end of its line.
    const std::size_t text_length = nul_seen_ ? ::strnlen(line, length) : length;
    if (text_.size() < text_length + 1) text_.resize(text_length + 1);
    char* text = text_.data();
    std::memcpy(text, line, text_length);
    // The newline is a control character too.
    if (newline != nullptr && text_length == length) text[text_length - 1] = ' ';
    text[text_length] = '\0';
    return text;
}

}  // namespace tarnel
