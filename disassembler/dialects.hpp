// The four dialects tarnel assembles, as the OPTION lines of the generated source select them,
// and whether a form draws tarnel's dialect warning under one of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "symbols/instruction_table.hpp"

namespace tarnel::dis {

enum class Dialect : std::uint8_t { chip8, chip48, schip10, schip11 };

constexpr unsigned option_bit(Option option) { return 1u << static_cast<unsigned>(option); }

// The dialect options that the OPTION word leaves on, as the assembler's table of OPTION words says.
constexpr unsigned options_on(std::string_view option_word) {
    unsigned on = 0;
    for (const OptionWord& row : option_words)
        if (row.word == option_word)
            for (std::size_t i = 0; i < std::size(option_word_slots); ++i) {
                const Option slot = option_word_slots[i];
                if (row.values[i] == -1 && slot >= Option::CHIP8 && slot <= Option::SCHIP11) on |= option_bit(slot);
            }
    return on;
}

struct DialectRow {
    Dialect dialect;
    std::string_view name;         // on the command line
    std::string_view option_word;  // OPTION CHIP8 and so on
    std::string_view title;        // in comments
    unsigned options_on;           // the dialect options that OPTION line leaves on
};

// In the order in which the first dialect that suits a program is looked for.
inline constexpr DialectRow dialect_rows[] = {
    {Dialect::chip8, "chip8", "CHIP8", "CHIP-8", options_on("CHIP8")},
    {Dialect::chip48, "chip48", "CHIP48", "CHIP-48", options_on("CHIP48")},
    {Dialect::schip10, "schip10", "SCHIP10", "Super Chip-48 V1.0", options_on("SCHIP10")},
    {Dialect::schip11, "schip11", "SCHIP11", "Super Chip-48 V1.1", options_on("SCHIP11")},
};

constexpr const DialectRow& dialect_row(Dialect dialect) { return dialect_rows[static_cast<std::size_t>(dialect)]; }

constexpr std::optional<Dialect> dialect_named(std::string_view name) {
    for (const DialectRow& row : dialect_rows)
        if (row.name == name) return row.dialect;
    return std::nullopt;
}

// Whether tarnel warns about this form of this word under the dialect: the form, or its
// height of 0, needs an option the dialect leaves off.
constexpr bool form_warns(const InstructionForm& form, std::uint16_t word, Dialect dialect) {
    const unsigned on = dialect_row(dialect).options_on;
    if (form.dialect && (on & option_bit(*form.dialect)) == 0) return true;
    return form.zero_dialect && (word & shape_field(Shape::nibble)) == 0 && (on & option_bit(*form.zero_dialect)) == 0;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(dialect_rows); ++i)
            if (static_cast<std::size_t>(dialect_rows[i].dialect) != i) return false;
        return true;
    }(),
    "a dialect's value is its row");

}  // namespace tarnel::dis
