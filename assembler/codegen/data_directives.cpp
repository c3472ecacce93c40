/*
 * Turns the data directives' operands into bytes: the first operand's characters as written, each
 * operand as one byte under mask 0xFF, or each as a word under mask 0xFFFF, high byte first. All
 * three return true, so data statements are always stored and listed.
 */
#include "assembler/codegen/data_directives.hpp"

#include <cstring>

#include "assembler/codegen/operands.hpp"

namespace tarnel {

bool encode_string(PassTwo&, const Statement&, Operands operands, const KeywordRow&, Bytes& bytes) {
    // Pass one has checked the operand count; only the first operand's text counts.
    const char* text = operands.empty() ? "" : operands[0];
    // No terminator is appended, so a three-character operand gives exactly three bytes.
    bytes.insert(bytes.end(), text, text + std::strlen(text));
    return true;
}

bool encode_bytes(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow&, Bytes& bytes) {
    for (const char* operand : operands)
        bytes.push_back(static_cast<std::uint8_t>(decode_value_operand(pass, operand, statement, 0xFF)));
    return true;
}

bool encode_words(PassTwo& pass, const Statement& statement, Operands operands, const KeywordRow&, Bytes& bytes) {
    for (const char* operand : operands)
        put_word(bytes, static_cast<std::uint16_t>(decode_value_operand(pass, operand, statement, 0xFFFF)));
    return true;
}

}  // namespace tarnel
