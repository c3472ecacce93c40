/*
 * Keeps the assembler's options as symbols in the condition tree, so DEFINE, UNDEF and -D/-U
 * change them like any other condition name. define_option_symbols defines each name with its
 * default and stores the new symbol in option_slots at the index of its Option value.
 * option_value, option_on and set_option go through that slot. A null slot reads as 0 and
 * set_option ignores it.
 */
#include "driver/options.hpp"

#include "driver/run.hpp"
#include "symbols/symbol_tree.hpp"

namespace tarnel {
namespace {

struct OptionDefault {
    const char* name;
    Option slot;
    // -1 (all bits set) starts an option on, and 0 starts it off.
    std::int32_t value;
};

// Definition order fixes the shape of the condition tree, and with it the CONDITIONS listing walk.
constexpr OptionDefault option_defaults[] = {
    {"SCHIP10", Option::SCHIP10, 0}, {"CHIP48", Option::CHIP48, -1},   {"USEDYES", Option::USEDYES, 0},
    {"ALIGNON", Option::ALIGNON, -1}, {"HPASC", Option::HPASC, 0},      {"SCHIP11", Option::SCHIP11, 0},
    {"XREFON", Option::XREFON, -1},   {"CHIP8", Option::CHIP8, 0},      {"HPHEAD", Option::HPHEAD, -1},
    {"USEDON", Option::USEDON, 0},    {"XREFYES", Option::XREFYES, -1},
};

}  // namespace

std::int32_t option_value(const Run& run, Option option) {
    const Symbol* symbol = run.option_slots[static_cast<std::size_t>(option)];
    return symbol != nullptr ? symbol->value : 0;
}

bool option_on(const Run& run, Option option) { return option_value(run, option) != 0; }

void set_option(Run& run, Option option, std::int32_t value) {
    if (Symbol* symbol = run.option_slots[static_cast<std::size_t>(option)]) symbol->value = value;
}

void define_option_symbols(Run& run) {
    for (const OptionDefault& option : option_defaults) {
        define_symbol(run, option.name, option.value, run.condition_tree, &blank_position);
        // This relies on define_symbol leaving last_defined_symbol pointing at the symbol it just
        // made.
        run.option_slots[static_cast<std::size_t>(option.slot)] = run.last_defined_symbol;
    }
}

}  // namespace tarnel
