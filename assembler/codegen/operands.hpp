// Operand decoding, range checks with their substitutes, and the dialect checks of pass two.
#pragma once

#include <cstdint>

#include "driver/options.hpp"
#include "source/statement.hpp"

namespace tarnel {

struct Run;

struct RegisterLookup {
    bool found = false;
    std::int32_t index = 0;  // the row of the register keyword table
};

// Warns with message and answers true when value lies outside low..high.
bool check_range(Run& run, std::int32_t value, std::int32_t low, std::int32_t high, const char* message);

RegisterLookup register_keyword_index(Run& run, const Operand& operand);

// 0 to 15; none gives 0 silently, the failures warn and give 0.
int decode_register_operand(Run& run, const Operand* operand);

// The value in 0..mask; none gives 0 silently, failures warn and go on with the masked value.
std::int32_t decode_value_operand(Run& run, const Operand* operand, const Statement& statement, std::int32_t mask);

// Warns with message when the dialect option is off.
void check_dialect(Run& run, Option option, const char* message);

}  // namespace tarnel
