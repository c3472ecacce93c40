// The dispatch from a statement's keyword row to the encoder of its kind.
#include "assembler/codegen/encoders.hpp"

#include <array>

#include "assembler/base/diagnostics.hpp"
#include "assembler/base/messages.hpp"
#include "assembler/codegen/add_jump_load.hpp"
#include "assembler/codegen/data_directives.hpp"
#include "assembler/codegen/encoder_parts.hpp"
#include "assembler/codegen/single_form_encoders.hpp"

namespace tarnel {
namespace {

// One slot for each Encoding value from zero up to words, which this count takes as the highest
// enumerator.
constexpr std::size_t encoding_count = static_cast<std::size_t>(Encoding::words) + 1;

// Built at compile time; any slot not assigned below stays null, and encode_statement reports a
// null slot as an internal mismatch instead of calling it.
constexpr std::array<Encoder, encoding_count> encoders_by_kind = [] {
    std::array<Encoder, encoding_count> table{};
    table[static_cast<std::size_t>(Encoding::fixed)] = encode_fixed;
    table[static_cast<std::size_t>(Encoding::value)] = encode_value;
    table[static_cast<std::size_t>(Encoding::register_only)] = encode_register;
    table[static_cast<std::size_t>(Encoding::register_value)] = encode_register_value;
    table[static_cast<std::size_t>(Encoding::register_pair)] = encode_register_pair;
    table[static_cast<std::size_t>(Encoding::skip_compare)] = encode_skip_compare;
    table[static_cast<std::size_t>(Encoding::draw)] = encode_draw;
    table[static_cast<std::size_t>(Encoding::add)] = encode_add;
    table[static_cast<std::size_t>(Encoding::jump)] = encode_jump;
    table[static_cast<std::size_t>(Encoding::load)] = encode_load;
    table[static_cast<std::size_t>(Encoding::string)] = encode_string;
    table[static_cast<std::size_t>(Encoding::bytes)] = encode_bytes;
    table[static_cast<std::size_t>(Encoding::words)] = encode_words;
    return table;
}();

}  // namespace

// Takes the keyword's row, then indexes the kind table with the row's encoding; a keyword index
// beyond statement_keywords also gives null. The chosen encoder gets the row itself, so it can
// pick among the row's forms.
bool encode_statement(PassTwo& pass, const Statement& statement, Operands operands, Bytes& bytes) {
    const Encoder encoder =
        statement.keyword < std::size(statement_keywords)
            ? encoders_by_kind[static_cast<std::size_t>(statement_keywords[statement.keyword].encoding)]
            : nullptr;
    // A false return gives the statement no bytes, so pass two neither stores nor lists it.
    if (encoder == nullptr) {
        report_error(pass.diagnostics, messages::internal_mismatch);
        return false;
    }
    return encoder(pass, statement, operands, statement_keywords[statement.keyword], bytes);
}

}  // namespace tarnel
