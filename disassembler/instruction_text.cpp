/*
 * Renders a 16-bit CHIP-8 word as tarnel source text. The form the word takes under the dialect is
 * looked up, each operand is cut from its bit field, and the operands follow the keyword,
 * separated by commas. Addresses go through a naming function the caller supplies, so callers
 * other than instruction_text can put names in their place.
 */
#include "disassembler/instruction_text.hpp"

#include <bit>
#include <cstddef>

#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "disassembler/word_forms.hpp"

namespace tarnel::dis {
namespace {

std::string operand_text(const DecodedForm& decoded, Shape shape, std::uint16_t word,
                         const std::function<std::string(std::uint32_t)>& address_name) {
    // The masked bits shifted down by the mask's trailing zero count give the field, e.g. a mask
    // of 0x0F00 on 0x6A12 gives 0xA.
    const auto field = [&](Shape place) {
        const std::uint16_t mask = shape_field(place);
        return static_cast<unsigned>((word & mask) >> std::countr_zero(mask));
    };
    switch (shape) {
        case Shape::vx:
        case Shape::vy:
            return std::string(register_keywords[static_cast<std::size_t>(Register::V0) + field(shape)].name);
        case Shape::byte: return chip8::hex_text(field(shape), 2);
        case Shape::nibble: return std::to_string(field(shape));
        case Shape::address:
            // A machine-code call's address is always written as three hex digits and never passed
            // to address_name.
            return decoded.form->machine->operation == chip8::Operation::machine_call ? chip8::hex_text(field(shape), 3)
                                                                                      : address_name(field(shape));
        // Any other shape stands for a fixed register; value() throws bad_optional_access if
        // shape_register gives none.
        default: return std::string(register_keywords[static_cast<std::size_t>(shape_register(shape).value())].name);
    }
}

}  // namespace

std::string operands_text(const DecodedForm& decoded, std::uint16_t word,
                          const std::function<std::string(std::uint32_t)>& address_name) {
    std::string text;
    for (std::uint8_t i = 0; i < decoded.form->operand_count; ++i)
        text += (i == 0 ? "" : ", ") + operand_text(decoded, decoded.form->operands[i], word, address_name);
    return text;
}

std::optional<std::string> instruction_text(std::uint16_t word, chip8::Dialect dialect) {
    const std::optional<DecodedForm> form = form_under(forms_of_word(word), word, dialect);
    if (!form) return std::nullopt;
    const std::string operands =
        operands_text(*form, word, [](std::uint32_t address) { return chip8::hex_text(address, 3); });
    return std::string(form->keyword->name) + (operands.empty() ? "" : " ") + operands;
}

}  // namespace tarnel::dis
