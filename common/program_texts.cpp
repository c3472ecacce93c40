#include "common/program_texts.hpp"

namespace toolchain {

std::string version_text(std::string_view title) {
    std::string text(title);
    text += '\n';
    text += licence_line;
    return text;
}

int show_text(std::string_view text, std::FILE* output) {
    const bool written = std::fwrite(text.data(), 1, text.size(), output) == text.size();
    return written && std::fflush(output) == 0 ? 0 : 1;
}

}  // namespace toolchain
