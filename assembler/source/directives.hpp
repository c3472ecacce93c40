// What each keyword does in pass one: directives act at once, everything else is queued.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/options.hpp"
#include "source/statement.hpp"

namespace tarnel {

struct Run;

struct DirectiveAction {
    void (*act)(Run& run, std::uint16_t keyword, std::uint32_t count, const Operand* operands);
    bool is_condition;  // condition directives act also while skipping
};

DirectiveAction pass_one_action(std::uint16_t keyword);

// YES/NO set the yes option, ON/OFF the on option; false for any other word.
bool set_switch(Run& run, std::string_view word, Option yes_option, Option on_option);

// The dialect and target-form words of OPTION; false for any other word.
bool select_option(Run& run, std::string_view word);

}  // namespace tarnel
