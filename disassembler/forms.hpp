// The four forms of a CHIP-8 program file, as tarnel writes them and tarnel-dis reads them, and
// the CHIP-8 addresses a program occupies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnel::dis {

inline constexpr std::uint16_t load_address = 0x200;
// 0xFFE is the last address tarnel can fill: 3,583 bytes.
inline constexpr std::size_t largest_program = 0xFFF - load_address;

enum class Form : std::uint8_t { binary, hp48, ascii, hex };

struct FormRow {
    Form form;
    std::string_view name;         // on the command line
    std::string_view option_word;  // the OPTION that makes tarnel write this form
    std::string_view description;  // in the source's header comment
};

inline constexpr FormRow form_rows[] = {
    {Form::binary, "binary", "BINARY", "raw binary"},
    {Form::hp48, "hp48", "HPBIN", "HP48 binary object"},
    {Form::ascii, "ascii", "HPASC", "HP48 ASCII transfer"},
    {Form::hex, "hex", "STRING", "hex string"},
};

constexpr const FormRow& form_row(Form form) { return form_rows[static_cast<std::size_t>(form)]; }

constexpr std::optional<Form> form_named(std::string_view name) {
    for (const FormRow& row : form_rows)
        if (row.name == name) return row.form;
    return std::nullopt;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(form_rows); ++i)
            if (static_cast<std::size_t>(form_rows[i].form) != i) return false;
        return true;
    }(),
    "a form's value is its row");

}  // namespace tarnel::dis
