// The encoders of the instructions with one fixed form; the dispatch table gives their words.
#include "codegen/encoders.hpp"
#include "codegen/operands.hpp"
#include "source/scanner.hpp"
#include "symbols/keyword_tables.hpp"

namespace tarnel {

void encode_fixed(Run& run, const Statement& statement, std::uint16_t word, std::optional<Option> option) {
    check_operand_count(run, statement.operand_count, 0, 0);
    if (option) check_dialect(run, *option);
    write_word(run, statement, word);
}

void encode_value(Run& run, const Statement& statement, std::uint16_t base, std::int32_t mask,
                  std::optional<Option> option) {
    const bool decoded = check_operand_count(run, statement.operand_count, 1, 1);
    const std::int32_t value = decode_value_operand(run, operand_if(decoded, statement, 1), statement, mask);
    if (option) check_dialect(run, *option);
    write_word(run, statement, compose_word(base, 0, 0, value));
}

void encode_register(Run& run, const Statement& statement, std::uint16_t base) {
    const bool decoded = check_operand_count(run, statement.operand_count, 1, 1);
    const int x = decode_register_operand(run, operand_if(decoded, statement, 1));
    write_word(run, statement, compose_word(base, x));
}

void encode_register_value(Run& run, const Statement& statement, std::uint16_t base) {
    const int x = decode_register_operand(run, operand_at(statement, 1));
    const bool decoded = check_operand_count(run, statement.operand_count, 2, 2);
    const std::int32_t kk = decode_value_operand(run, operand_if(decoded, statement, 2), statement, 0xFF);
    write_word(run, statement, compose_word(base, x, 0, kk));
}

void encode_register_pair(Run& run, const Statement& statement, std::uint16_t base, std::uint16_t minimum) {
    // Below the minimum not even the first register is decoded: AND V1 encodes V0.
    const bool decoded = check_operand_count(run, statement.operand_count, minimum, 2);
    const int x = decode_register_operand(run, operand_if(decoded, statement, 1));
    const int y = decode_register_operand(run, operand_at(statement, 2));
    write_word(run, statement, compose_word(base, x, y));
}

void encode_skip_compare(Run& run, const Statement& statement, std::uint16_t register_base,
                         std::uint16_t value_base) {
    const int x = decode_register_operand(run, operand_at(statement, 1));
    // Without a comparand the form is unknown, so nothing is written or listed.
    if (!check_operand_count(run, statement.operand_count, 2, 2)) return;
    const Operand& second = *operand_at(statement, 2);
    const RegisterLookup lookup = register_keyword_index(run, second);
    if (lookup.found) {
        std::int32_t y = lookup.index - REG_V0;
        if (check_range(run, y, 0, 15, illegal_register)) y = 0;
        write_word(run, statement, compose_word(register_base, x, y));
        return;
    }
    const std::int32_t kk = decode_value_operand(run, &second, statement, 0xFF);
    write_word(run, statement, compose_word(value_base, x, 0, kk));
}

void encode_draw(Run& run, const Statement& statement) {
    const int x = decode_register_operand(run, operand_at(statement, 1));
    const int y = decode_register_operand(run, operand_at(statement, 2));
    const bool decoded = check_operand_count(run, statement.operand_count, 3, 3);
    const std::int32_t n = decode_value_operand(run, operand_if(decoded, statement, 3), statement, 0xF);
    // A sprite of height 0 is the 16 by 16 sprite of Super Chip-48.
    if (n == 0) check_dialect(run, Option::SCHIP10);
    write_word(run, statement, compose_word(0xD000, x, y, n));
}

}  // namespace tarnel
