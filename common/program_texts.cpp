/*
 * Builds and writes the shared texts: the version text, the usage error line, and the "PROGRAM:
 * MESSAGE" report on the console.
 */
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
    // A short write or a failed flush gives status 1, so output that did not arrive shows in the
    // exit status.
    return written && std::fflush(output) == 0 ? 0 : 1;
}

void report_error(std::FILE* console, std::string_view program, std::string_view message) {
    // %.*s prints each view by its length, as a view need not end with a null.
    std::fprintf(console, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(console);
}

std::string usage_error_text(std::string_view program, std::string_view synopsis, std::string_view error) {
    const std::string name(program);
    return std::string(error) + " (usage: " + name + " " + std::string(synopsis) + "; " + name +
           " --help lists the options)";
}

}  // namespace toolchain
