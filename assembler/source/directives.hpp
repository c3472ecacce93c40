// What each keyword does in pass one: directives act at once, everything else is queued.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/base/option_symbols.hpp"
#include "assembler/source/pass_one.hpp"
#include "assembler/source/statement.hpp"
#include "assembler/symbols/instruction_table.hpp"

namespace tarnel {

// A keyword line as a directive sees it; label is the line's label, if it has one.
struct DirectiveLine {
    const KeywordRow& row;
    Operands operands;
    Symbol* label;
};

// What pass one does with a statement keyword (a row of the instruction table): a directive acts at
// once, anything else is queued for pass two. While the assembler skips, only the condition
// directives act.
void act_in_pass_one(PassOne& pass, std::uint16_t keyword, Operands operands, Symbol* label = nullptr);

// YES/NO set the yes option, ON/OFF the on option; false for any other word.
bool set_switch(OptionSymbols& options, std::string_view word, Option yes_option, Option on_option);

// The dialect and file-format words of OPTION; false for any other word.
bool select_option(OptionSymbols& options, std::string_view word);

}  // namespace tarnel
