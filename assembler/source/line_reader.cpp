#include "source/line_reader.hpp"

#include <cerrno>
#include <cstring>

#include "base/fatal.hpp"

namespace tarnel {

bool LineReader::fill() {
    if (at_end_ || read_error_ != 0) return false;
    // What is left of the block is the start of a line: it moves to the front, and a line longer
    // than the block makes the block grow.
    std::memmove(block_.data(), block_.data() + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
    if (filled_ == block_.size()) block_.resize(2 * block_.size());
    errno = 0;
    const std::size_t got = std::fread(block_.data() + filled_, 1, block_.size() - filled_, file_);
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
    while ((newline = static_cast<const char*>(std::memchr(block_.data() + start_, '\n', filled_ - start_))) ==
           nullptr) {
        if (fill()) continue;
        if (read_error_ != 0) fatal_file_error(messages::source_read_failed, file_name, read_error_);
        if (start_ == filled_) return nullptr;
        break;  // the last line has no newline
    }
    const char* line = block_.data() + start_;
    const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - line) + 1 : filled_ - start_;
    start_ += length;

    const std::size_t text_length = ::strnlen(line, length);
    if (text_.size() < text_length + 1) text_.resize(text_length + 1);
    char* text = text_.data();
    std::memcpy(text, line, text_length);
    // A counted loop without branches over one buffer, which the compiler can vectorise.
    for (std::size_t i = 0; i < text_length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(c < ' ' || c == 0x7F ? ' ' : c);
    }
    text[text_length] = '\0';
    return text;
}

}  // namespace tarnel
