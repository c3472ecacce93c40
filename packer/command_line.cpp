#include "packer/command_line.hpp"

#include <algorithm>

#include "packer/console_texts.hpp"
#include "packer/hex_scan.hpp"
#include "packer/string_types.hpp"

namespace zelmor {

void check_argument_count(std::span<const std::string_view> args) {
    if (args.size() != 1 && args.size() != 2) fail(usage_text());
}

void choose_type(RunState& state, std::optional<std::string_view> type_argument) {
    char letter = 'U';
    if (type_argument) {
        // An empty argument has the terminator as its first character: no type.
        letter = type_argument->empty() ? '\0' : type_argument->front();
        if (letter == ' ') letter = 'U';
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    }
    if (find_string_type(letter) == nullptr) fail(no_valid_type);
    state.type_letter = letter;

    if (state.type_letter == 'H') {
        // The pattern "h%2X,%2X": only the lower-case form carries values, and a value that is
        // not read stays 0.
        const std::string_view argument = *type_argument;
        std::size_t pos = 0;
        if (argument.starts_with('h')) {
            ++pos;
            if (const auto first_header_value = scan_hex(argument, pos, 2)) {
                state.first_header_value = static_cast<std::uint16_t>(*first_header_value);
                if (pos < argument.size() && argument[pos] == ',') {
                    ++pos;
                    if (const auto second_header_value = scan_hex(argument, pos, 2))
                        state.second_header_value = static_cast<std::uint16_t>(*second_header_value);
                }
            }
        }
    }
}

std::string_view last_component(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void derive_names(RunState& state, std::string_view code_argument) {
    const std::string_view component = last_component(code_argument);
    const std::string name(code_argument);
    state.code_argument = name;
    state.code_file.path = name;
    if (component.find('.') == std::string_view::npos) {
        state.string_file_name = name + ".85S";
        state.listing_name = name + ".LST";
        // On DOS the trailing dot names the same file; messages keep that form.
        state.code_file_label = name + ".";
        return;
    }
    // The part from the component's last dot is the extension that is replaced.
    const std::size_t extension = component.size() - component.rfind('.');
    const std::string stem(code_argument.substr(0, code_argument.size() - extension));
    state.string_file_name = stem + ".85S";
    state.listing_name = stem + ".LST";
    state.code_file_label = name;
}

std::string variable_name(std::string_view code_argument) {
    const std::string_view component = last_component(code_argument);
    const std::size_t length = std::min<std::size_t>({component.find('.'), component.size(), 8});
    return std::string(component.substr(0, length));
}

}  // namespace zelmor
