// Every instruction form and data directive through encode_statement: the bytes it produces and
// the warnings in their order.
#include <gtest/gtest.h>

#include <optional>

#include "assembler/base/messages.hpp"
#include "assembler/codegen/encoders.hpp"
#include "tests/assembler/codegen/codegen_harness.hpp"

namespace tarnel::testing {
namespace {

// warnings() returns the text after "Warning: ", so these must equal the message texts exactly.
constexpr const char* count_wrong = messages::parameter_count;
constexpr const char* no_register = messages::no_register;
constexpr const char* illegal = messages::illegal_register;
constexpr const char* unevaluable = messages::unable_to_evaluate;
constexpr const char* out_of_range = messages::out_of_range;
constexpr const char* chip8_only = messages::chip8_form;
constexpr const char* chip48_only = messages::chip48_form;
constexpr const char* schip10_only = messages::schip10_form;
constexpr const char* schip11_only = messages::schip11_form;
constexpr const char* mismatch = messages::internal_mismatch;

// "?" evaluates to the statement's address: CALL ? gives 23A0, and DB ? gives A0 with out_of_range
// because 0x3A0 exceeds a byte.
constexpr std::int32_t address = 0x3A0;

struct EncodingCase {
    Dialect dialect;
    const char* source;
    // "" and nullopt differ: "" means the statement produced zero bytes (DA and DB with no
    // operands), nullopt means encode_statement returned false.
    std::optional<std::string> bytes;  // in hexadecimal; none: the statement produces nothing
    std::vector<std::string> warnings;
};

// Two upper-case digits per byte, high nibble first.
std::string hex(const Bytes& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) text += {digits[byte >> 4], digits[byte & 0xF]};
    return text;
}

// Each case gets a fresh harness, so warnings and counts never carry over. It checks the warnings
// in order, their count, the produced flag and the bytes.
void check_case(const EncodingCase& c) {
    SCOPED_TRACE(c.source);
    CodegenHarness harness;
    harness.select(c.dialect);
    Bytes bytes;
    const Statement& statement = harness.statement(c.source, address);
    const bool produced = encode_statement(harness.pass, statement, harness.operands(statement), bytes);

    EXPECT_EQ(harness.warnings(), c.warnings);
    EXPECT_EQ(harness.captured.diagnostics.warning_count, c.warnings.size());
    EXPECT_EQ(produced, c.bytes.has_value());
    EXPECT_EQ(hex(bytes), c.bytes.value_or(""));
    EXPECT_EQ(harness.listing_text().find("T.trn(1).."), std::string::npos) << "encoders list nothing";
}

using D = Dialect;

// Bad values are masked to their field and warned about. For example CALL #1234 keeps 234, and SE
// I, 300 puts 0 for the illegal register and 0x12C masked to 2C. A missing DRW height counts as 0
// and so also triggers the schip10 warning.
TEST(Encoders, SingleFormInstructions) {
    const EncodingCase cases[] = {
        {D::start, "CLS", "00E0", {}},
        {D::start, "CLS 1", "00E0", {count_wrong}},
        {D::start, "RET", "00EE", {}},
        {D::start, "CALL #ABC", "2ABC", {}},
        {D::start, "CALL #1234", "2234", {out_of_range}},
        {D::start, "CALL", "2000", {count_wrong}},
        {D::start, "CALL 1, 2", "2001", {count_wrong}},
        {D::start, "CALL NOWHERE", "2000", {unevaluable}},
        {D::start, "CALL ?", "23A0", {}},
        {D::start, "SE V1, #22", "3122", {}},
        {D::start, "SNE V1, #22", "4122", {}},
        {D::start, "SE V1, V2", "5120", {}},
        {D::start, "SNE VA, VB", "9AB0", {}},
        {D::start, "SE V1, LIMIT", "3107", {}},
        {D::start, "SE V1, DT", "5100", {illegal}},
        {D::start, "SE V1, V2, V3", "5120", {count_wrong}},
        {D::start, "SE V1", std::nullopt, {count_wrong}},
        {D::start, "SNE", std::nullopt, {count_wrong}},
        {D::start, "SE COUNT, 1", "3001", {no_register}},
        {D::start, "SE I, 300", "302C", {illegal, out_of_range}},
        {D::start, "OR V1, V2", "8121", {}},
        {D::start, "AND V1, V2", "8122", {}},
        {D::start, "XOR V1, V2", "8123", {}},
        {D::start, "SUB V1, V2", "8125", {}},
        {D::start, "SUBN V1, V2", "8127", {}},
        {D::start, "AND V1", "8002", {count_wrong}},
        {D::start, "SHR V3", "8306", {}},
        {D::start, "SHL V3, V4", "834E", {}},
        {D::start, "SHR", "8006", {count_wrong}},
        {D::start, "SHL V1, V2, V3", "812E", {count_wrong}},
        {D::start, "OR DT, COUNT", "8001", {illegal, no_register}},
        {D::start, "RND V1, #3F", "C13F", {}},
        {D::start, "RND V1, -1", "C1FF", {out_of_range}},
        {D::start, "RND V1, 256", "C100", {out_of_range}},
        {D::start, "RND I", "C000", {illegal, count_wrong}},
        {D::start, "SKP V3", "E39E", {}},
        {D::start, "SKNP VF", "EFA1", {}},
        {D::start, "SKP I", "E09E", {illegal}},
        {D::start, "SKP COUNT", "E09E", {no_register}},
        {D::start, "SKP", "E09E", {count_wrong}},
        {D::start, "SKNP V1, V2", "E1A1", {count_wrong}},
        {D::start, "DRW V1, V2, 5", "D125", {}},
        {D::start, "DRW V1, V2, 0", "D120", {schip10_only}},
        {D::schip10, "DRW V1, V2, 0", "D120", {}},
        {D::start, "DRW V1, V2", "D120", {count_wrong, schip10_only}},
        {D::start, "DRW V1, V2, 16", "D120", {out_of_range, schip10_only}},
        {D::start, "DRW X, [I], 1", "D001", {no_register, illegal}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, DialectChecksFollowTheOptionSetting) {
    // SYS warns unless only CHIP8 is set. LD F warns only when CHIP48 is off, which select() does
    // for schip10 and schip11. SCD 16 masks to 0 in its 4-bit field.
    const EncodingCase cases[] = {
        {D::start, "SYS #123", "0123", {chip8_only}},
        {D::chip8, "SYS #123", "0123", {}},
        {D::schip11, "SYS #123", "0123", {chip8_only}},
        {D::start, "SCD 4", "00C4", {schip11_only}},
        {D::schip11, "SCD 4", "00C4", {}},
        {D::start, "SCD 16", "00C0", {out_of_range, schip11_only}},
        {D::schip10, "SCR", "00FB", {schip11_only}},
        {D::schip11, "SCL", "00FC", {}},
        {D::start, "EXIT", "00FD", {schip10_only}},
        {D::chip8, "LOW", "00FE", {schip10_only}},
        {D::schip10, "HIGH", "00FF", {}},
        {D::schip11, "HIGH 1", "00FF", {count_wrong}},
        {D::start, "LD F, V1", "F129", {}},
        {D::chip8, "LD F, V1", "F129", {}},
        {D::schip10, "LD F, V1", "F129", {chip48_only}},
        {D::start, "LD LF, V1", "F129", {schip10_only}},
        {D::schip10, "LD LF, V1", "F129", {}},
        {D::start, "LD HF, V2", "F230", {schip10_only}},
        {D::schip11, "LD HF, V2", "F230", {}},
        {D::schip10, "LD R, V7", "F775", {}},
        {D::schip10, "LD V7, R", "F785", {}},
        {D::start, "LD R, V8", "F075", {illegal, schip10_only}},
        {D::start, "LD V8, R", "F085", {illegal, schip10_only}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, AddForms) {
    const EncodingCase cases[] = {
        {D::start, "ADD I, V2", "F21E", {}},
        {D::start, "ADD V1, V2", "8124", {}},
        {D::start, "ADD V1, 5", "7105", {}},
        {D::start, "ADD V1, 300", "712C", {out_of_range}},
        {D::start, "ADD V1", std::nullopt, {count_wrong}},
        {D::start, "ADD", std::nullopt, {count_wrong}},
        {D::start, "ADD K", std::nullopt, {illegal, count_wrong}},
        {D::start, "ADD I", "F01E", {count_wrong}},
        {D::start, "ADD V1, I", "8104", {illegal}},
        {D::start, "ADD COUNT, 5", "7005", {no_register}},
        {D::start, "ADD DT, 5", "7005", {illegal}},
        {D::start, "ADD I, V2, V3", "F21E", {count_wrong}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, JumpForms) {
    // V0 as first operand picks the B form, and any other register there still encodes B with an
    // illegal warning. A non-register first operand, as in JP LIMIT, 2, picks the 1 form with the
    // extra operand dropped. -1 masks to FFF.
    const EncodingCase cases[] = {
        {D::start, "JP #300", "1300", {}},
        {D::start, "JP ?", "13A0", {}},
        {D::start, "JP V0, #300", "B300", {}},
        {D::start, "JP V3, #300", "B300", {illegal}},
        {D::start, "JP V0", "B000", {count_wrong}},
        {D::start, "JP V0, -1", "BFFF", {out_of_range}},
        {D::start, "JP DT, NOWHERE", "B000", {illegal, unevaluable}},
        {D::start, "JP V0, #300, 1", "B300", {count_wrong}},
        {D::start, "JP LIMIT, 2", "1007", {count_wrong}},
        {D::start, "JP #2345, 1", "1345", {count_wrong, out_of_range}},
        {D::start, "JP NOWHERE", "1000", {unevaluable}},
        {D::start, "JP", std::nullopt, {count_wrong}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, LoadForms) {
    const EncodingCase cases[] = {
        {D::start, "LD V1, 5", "6105", {}},
        {D::start, "LD V1, #1FF", "61FF", {out_of_range}},
        {D::start, "LD V1, V2", "8120", {}},
        {D::start, "LD I, #ABC", "AABC", {}},
        {D::start, "LD I, #1FFF", "AFFF", {out_of_range}},
        {D::start, "LD V3, DT", "F307", {}},
        {D::start, "LD V3, K", "F30A", {}},
        {D::start, "LD DT, V3", "F315", {}},
        {D::start, "LD ST, V3", "F318", {}},
        {D::start, "LD B, V3", "F333", {}},
        {D::start, "LD [I], V3", "F355", {}},
        {D::start, "LD V3, [I]", "F365", {}},
        {D::start, "LD V1", "8100", {count_wrong}},
        {D::start, "LD", "8000", {count_wrong}},
        {D::start, "LD DT", "F015", {count_wrong}},
        {D::start, "LD I", "A000", {count_wrong}},
        {D::start, "LD DT, V1, V2", "F115", {count_wrong}},
        {D::start, "LD V1, V2, V3", "8120", {count_wrong}},
        {D::start, "LD K, V1", "8010", {illegal}},
        {D::start, "LD V1, B", "8100", {illegal}},
        {D::start, "LD V1, I", "8100", {illegal}},
        {D::start, "LD COUNT, 5", "6005", {no_register}},
        {D::start, "LD B, COUNT", "F033", {no_register}},
        {D::start, "LD ST, I", "F018", {illegal}},
        {D::start, "LD V1, NOWHERE", "6100", {unevaluable}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, DataDirectives) {
    // DA emits the character codes of its first operand only, and ignores the rest without a
    // warning. DB masks each value to a byte, giving 0 for an unevaluable one. DW writes each
    // value as two bytes, high byte first.
    const EncodingCase cases[] = {
        {D::start, "DA Hello", "48656C6C6F", {}},
        {D::start, "DA AB, CD", "4142", {}},
        {D::start, "DA", "", {}},
        {D::start, "DB 1, 2, 255", "0102FF", {}},
        {D::start, "DB 256", "00", {out_of_range}},
        {D::start, "DB -1", "FF", {out_of_range}},
        {D::start, "DB 1, NOWHERE, 3", "010003", {unevaluable}},
        {D::start, "DB NOWHERE, 300", "002C", {unevaluable, out_of_range}},
        {D::start, "DB ?", "A0", {out_of_range}},
        {D::start, "DB", "", {}},
        {D::start, "DW #1234", "1234", {}},
        {D::start, "DW 1, #ABCD", "0001ABCD", {}},
        {D::start, "DW -1", "FFFF", {out_of_range}},
        {D::start, "DW #10000, LIMIT", "00000007", {out_of_range}},
        {D::start, "DW", "", {}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

TEST(Encoders, KeywordsHandledInPassOneHaveNoEncoder) {
    // Statements handled in pass one have no encoder here: nothing is produced, and the internal
    // mismatch is reported under a "Warning:" heading.
    const EncodingCase cases[] = {
        {D::start, ",,,,, 1", std::nullopt, {mismatch}},
        {D::start, "= 5", std::nullopt, {mismatch}},
        {D::start, "ORG #300", std::nullopt, {mismatch}},
        {D::start, "XREF ON", std::nullopt, {mismatch}},
    };
    for (const EncodingCase& c : cases) check_case(c);
}

}  // namespace
}  // namespace tarnel::testing
