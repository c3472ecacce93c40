// The four dialects: CHIP-8, CHIP-48 and the two Super Chip-48 versions, each with the instruction
// sets it takes, its command-line name, the word of the OPTION line that selects it and its title.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace chip8 {

enum class Dialect : std::uint8_t { chip8, chip48, schip10, schip11 };

// A set of dialects' instruction sets, one bit per dialect.
constexpr unsigned set_of(Dialect dialect) { return 1u << static_cast<unsigned>(dialect); }

struct DialectRow {
    Dialect dialect;
    std::string_view name;         // on the command line
    std::string_view option_word;  // OPTION CHIP8 and so on
    std::string_view title;        // in comments
    // Whose instruction forms it takes without a warning: CHIP-8 takes CHIP-48's too (and keeps
    // SYS for itself), Super Chip-48 V1.1 takes V1.0's.
    unsigned instruction_sets;
};

// In the order in which the first dialect that suits a program is looked for.
inline constexpr DialectRow dialect_rows[] = {
    {Dialect::chip8, "chip8", "CHIP8", "CHIP-8", set_of(Dialect::chip8) | set_of(Dialect::chip48)},
    {Dialect::chip48, "chip48", "CHIP48", "CHIP-48", set_of(Dialect::chip48)},
    {Dialect::schip10, "schip10", "SCHIP10", "Super Chip-48 V1.0", set_of(Dialect::schip10)},
    {Dialect::schip11, "schip11", "SCHIP11", "Super Chip-48 V1.1", set_of(Dialect::schip10) | set_of(Dialect::schip11)},
};

constexpr const DialectRow& dialect_row(Dialect dialect) { return dialect_rows[static_cast<std::size_t>(dialect)]; }

constexpr std::optional<Dialect> dialect_named(std::string_view name) {
    for (const DialectRow& row : dialect_rows)
        if (row.name == name) return row.dialect;
    return std::nullopt;
}

// Whether the dialect takes the forms of that instruction set without a warning.
constexpr bool takes(Dialect dialect, Dialect instruction_set) {
    return (dialect_row(dialect).instruction_sets & set_of(instruction_set)) != 0;
}

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(dialect_rows); ++i)
            if (static_cast<std::size_t>(dialect_rows[i].dialect) != i) return false;
        return true;
    }(),
    "a dialect's value is its row");

}  // namespace chip8
