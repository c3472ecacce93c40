// DA, DB and DW: fill exactly the bytes that pass one reserved for them.
#include <cstring>

#include "codegen/encoders.hpp"
#include "codegen/listing_entry.hpp"
#include "codegen/operands.hpp"
#include "driver/run.hpp"

namespace tarnel {

void encode_string(Run& run, const Statement& statement) {
    // Pass one has checked the operand count; only the first operand's text counts.
    const char* text = statement.operands != nullptr ? statement.operands->text : "";
    const std::int32_t address = statement.position.location;
    const auto length = static_cast<std::uint16_t>(std::strlen(text));
    for (std::uint16_t i = 0; i < length; ++i) run.image.at(address + i) = static_cast<std::uint8_t>(text[i]);
    list_statement(run, address, length, statement);
}

void encode_bytes(Run& run, const Statement& statement) {
    const std::int32_t address = statement.position.location;
    std::uint16_t count = 0;
    for (const Operand* operand = statement.operands; operand != nullptr; operand = operand->next, ++count)
        run.image.at(address + count) =
            static_cast<std::uint8_t>(decode_value_operand(run, operand, statement, 0xFF));
    list_statement(run, address, count, statement);
}

void encode_words(Run& run, const Statement& statement) {
    const std::int32_t address = statement.position.location;
    std::uint16_t count = 0;
    for (const Operand* operand = statement.operands; operand != nullptr; operand = operand->next, count += 2) {
        const std::int32_t value = decode_value_operand(run, operand, statement, 0xFFFF);
        run.image.at(address + count) = static_cast<std::uint8_t>(value >> 8);
        run.image.at(address + count + 1) = static_cast<std::uint8_t>(value & 0xFF);
    }
    list_statement(run, address, count, statement);
}

}  // namespace tarnel
