// The encoders of every instruction form and data directive, called by encode_statement.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/options.hpp"
#include "source/statement.hpp"

namespace tarnel {

struct Run;

void encode_fixed(Run& run, const Statement& statement, std::uint16_t word, std::optional<Option> option);
void encode_value(Run& run, const Statement& statement, std::uint16_t base, std::int32_t mask,
                  std::optional<Option> option);
void encode_register(Run& run, const Statement& statement, std::uint16_t base);
void encode_register_value(Run& run, const Statement& statement, std::uint16_t base);
void encode_register_pair(Run& run, const Statement& statement, std::uint16_t base, std::uint16_t minimum);
void encode_skip_compare(Run& run, const Statement& statement, std::uint16_t register_base,
                         std::uint16_t value_base);
void encode_draw(Run& run, const Statement& statement);

void encode_add(Run& run, const Statement& statement);
void encode_jump(Run& run, const Statement& statement);
void encode_load(Run& run, const Statement& statement);

void encode_string(Run& run, const Statement& statement);
void encode_bytes(Run& run, const Statement& statement);
void encode_words(Run& run, const Statement& statement);

// An instruction word: base OR register x in the third hex digit OR register y in the second OR low.
constexpr std::uint16_t compose_word(std::uint16_t base, int x, int y = 0, std::int32_t low = 0) {
    return static_cast<std::uint16_t>(base | x << 8 | y << 4 | low);
}

// Stores word high byte first at the statement's address and lists the two bytes.
void write_word(Run& run, const Statement& statement, std::uint16_t word);

}  // namespace tarnel
