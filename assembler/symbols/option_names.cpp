#include "assembler/symbols/option_names.hpp"

#include "assembler/symbols/symbol_table.hpp"

namespace tarnel {
namespace {

struct OptionDefault {
    const char* name;
    Option slot;
    std::int32_t value;
};

// The CONDITIONS listing sorts the names, so the order here is free.
constexpr OptionDefault option_defaults[] = {
    {"SCHIP10", Option::SCHIP10, 0},  {"CHIP48", Option::CHIP48, -1},   {"USEDYES", Option::USEDYES, 0},
    {"ALIGNON", Option::ALIGNON, -1}, {"HPASC", Option::HPASC, 0},      {"SCHIP11", Option::SCHIP11, 0},
    {"XREFON", Option::XREFON, -1},   {"CHIP8", Option::CHIP8, 0},      {"HPHEAD", Option::HPHEAD, -1},
    {"USEDON", Option::USEDON, 0},    {"XREFYES", Option::XREFYES, -1},
};

}  // namespace

void define_option_symbols(StringPool& pool, SymbolTables& tables) {
    for (const OptionDefault& option : option_defaults) {
        // USEDON reads 0 until its own name is defined, as every option does.
        Symbol* symbol = define_symbol(pool, tables.conditions, option.name, option.value, &blank_position,
                                       tables.options.on(Option::USEDON))
                             .symbol;
        tables.options.slots[static_cast<std::size_t>(option.slot)] = &symbol->value;
    }
}

}  // namespace tarnel
