/*
 * Builds the console texts from fixed pieces. The banner underlines the title with a row of 68
 * tildes. The usage text lists the string type table after the default type. fail_naming joins a
 * message, a file name and a line end into the failure that ends the run.
 */
#include "packer/console_texts.hpp"

#include "common/program_texts.hpp"
#include "packer/string_types.hpp"

namespace zelmor {
namespace {

constexpr std::string_view title = "ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)";

}  // namespace

std::string banner() {
    return "\n" + std::string(title) + "\n" + std::string(68, '~') +
           "\n"
           "Thanks to Quillon for the idea to optimize the jump table!\n"
           "\n";
}

std::string usage_text() {
    std::string text =
        "\n"
        "Usage: ZELMOR inputfile [type]\n"
        "\n"
        "This'll generate a .85S file. Default type is Tolvar 1.5, other ones are:";
    // Each type gets its own line, indented by one space, in the table's order.
    for (const StringType& type : string_types()) {
        text += "\n ";
        text += type.usage_key;
        text += " - ";
        text += type.description;
    }
    return text + "\n";
}

std::string options_text() {
    return "\n"
           "Options, before inputfile:\n"
           " -q, --quiet - print only the messages of a failed run\n"
           " -h, --help - show this help\n"
           " --version - show the version\n";
}

// The version line and the banner's title are passed to the shared version text builder.
std::string version_text() { return toolchain::version_text("zelmor 1.0\n" + std::string(title)); }

void fail_naming(std::string_view message, std::string_view name) {
    std::string text(message);
    text += name;
    text += '\n';
    fail(text);
}

}  // namespace zelmor
