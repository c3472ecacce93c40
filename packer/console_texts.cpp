#include "console_texts.hpp"

#include <utility>

#include "common/fatal_error.hpp"
#include "string_types.hpp"

namespace zelmor {
namespace {

constexpr std::string_view title = "ZELMOR for Tolvar by Orvek & Dallum(original: Brudik)\n";

}  // namespace

std::string banner() {
    return "\n" + std::string(title) + std::string(68, '~') +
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
    for (const StringType& type : string_types()) {
        text += "\n ";
        text += type.usage_key;
        text += " - ";
        text += type.description;
    }
    return text + "\n";
}

std::string version_text() {
    return std::string(title) + "Copyright (c) 2026 the tarnel authors; released under the MIT licence.\n";
}

void fail(std::string_view message) { throw toolchain::FatalError{std::string(message)}; }

void fail_naming(std::string_view message, std::string_view name) {
    std::string text(message);
    text += name;
    text += '\n';
    throw toolchain::FatalError{std::move(text)};
}

}  // namespace zelmor
