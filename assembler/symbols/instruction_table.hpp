// The source language in one table: a row per statement keyword says what pass one does with it,
// how many bytes it occupies, how pass two encodes it and, for an instruction, every form it has
// with its instruction word and dialect; a row per register keyword names the register. The
// keyword trees, both passes' dispatch and the decoding of a word back to its form come from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/option_symbols.hpp"

namespace tarnel {

// The tables below keep one row to a line, as their columns read best.
// clang-format off

// What pass one does with a keyword: queue it for pass two, or act at once.
enum class PassOneAction : std::uint8_t {
    queue, filler, equate, align, define, undefine, reserve, end, include, option, origin, used, xref,
    if_defined, if_undefined, else_condition, end_condition
};

// The bytes a queued statement occupies: an instruction word, or by its operands.
enum class SizeRule : std::uint8_t { none, word, string, bytes, words };

// How pass two turns a statement into bytes.
enum class Encoding : std::uint8_t {
    none, fixed, value, register_only, register_value, register_pair, skip_compare, draw, add, jump, load,
    string, bytes, words
};

// Register keywords; the value of each is its row in register_keywords.
enum class Register : std::uint8_t {
    filler, B, DT, F, HF, I, K, LF, R, ST, V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, VA, VB, VC, VD, VE, VF, I_INDIRECT
};

// What an instruction form takes at one operand place: a field of the word, or a register keyword.
enum class Shape : std::uint8_t { vx, vy, byte, nibble, address, V0, I, DT, ST, K, F, LF, HF, B, R, I_INDIRECT };

// clang-format on

struct InstructionForm {
    std::array<Shape, 3> operands{};
    std::uint8_t operand_count = 0;
    std::uint16_t word = 0;                // the fixed bits; the fields fill the rest
    std::optional<Option> dialect{};       // the option without which the form warns
    std::uint8_t highest_x = 15;           // the last register the vx field takes
    bool last_operand_optional = false;    // SHL Vx and SHR Vx stand for Vx, V0
    std::optional<Option> zero_dialect{};  // DRW with a height of 0 is the 16 x 16 sprite
};

struct KeywordRow {
    std::string_view name;
    PassOneAction pass_one = PassOneAction::queue;
    SizeRule size = SizeRule::none;
    Encoding encoding = Encoding::none;
    std::span<const InstructionForm> forms{};
};

struct RegisterRow {
    std::string_view name;
    Register keyword;
};

// clang-format off
namespace forms {
using enum Shape;
using O = Option;
inline constexpr InstructionForm add[] = {{{I, vx}, 2, 0xF01E}, {{vx, vy}, 2, 0x8004}, {{vx, byte}, 2, 0x7000}};
inline constexpr InstructionForm and_[] = {{{vx, vy}, 2, 0x8002}};
inline constexpr InstructionForm call[] = {{{address}, 1, 0x2000}};
inline constexpr InstructionForm cls[] = {{{}, 0, 0x00E0}};
inline constexpr InstructionForm drw[] = {{{vx, vy, nibble}, 3, 0xD000, {}, 15, false, O::SCHIP10}};
inline constexpr InstructionForm exit_[] = {{{}, 0, 0x00FD, O::SCHIP10}};
inline constexpr InstructionForm high[] = {{{}, 0, 0x00FF, O::SCHIP10}};
inline constexpr InstructionForm jp[] = {{{address}, 1, 0x1000}, {{V0, address}, 2, 0xB000}};
inline constexpr InstructionForm ld[] = {
    {{vx, byte}, 2, 0x6000},       {{vx, vy}, 2, 0x8000},        {{I, address}, 2, 0xA000},
    {{vx, DT}, 2, 0xF007},         {{vx, K}, 2, 0xF00A},         {{DT, vx}, 2, 0xF015},
    {{ST, vx}, 2, 0xF018},         {{F, vx}, 2, 0xF029, O::CHIP48}, {{LF, vx}, 2, 0xF029, O::SCHIP10},
    {{HF, vx}, 2, 0xF030, O::SCHIP10}, {{B, vx}, 2, 0xF033},     {{I_INDIRECT, vx}, 2, 0xF055},
    {{vx, I_INDIRECT}, 2, 0xF065}, {{R, vx}, 2, 0xF075, O::SCHIP10, 7}, {{vx, R}, 2, 0xF085, O::SCHIP10, 7},
};
inline constexpr InstructionForm low[] = {{{}, 0, 0x00FE, O::SCHIP10}};
inline constexpr InstructionForm or_[] = {{{vx, vy}, 2, 0x8001}};
inline constexpr InstructionForm ret[] = {{{}, 0, 0x00EE}};
inline constexpr InstructionForm rnd[] = {{{vx, byte}, 2, 0xC000}};
inline constexpr InstructionForm scd[] = {{{nibble}, 1, 0x00C0, O::SCHIP11}};
inline constexpr InstructionForm scl[] = {{{}, 0, 0x00FC, O::SCHIP11}};
inline constexpr InstructionForm scr[] = {{{}, 0, 0x00FB, O::SCHIP11}};
inline constexpr InstructionForm se[] = {{{vx, vy}, 2, 0x5000}, {{vx, byte}, 2, 0x3000}};
inline constexpr InstructionForm shl[] = {{{vx, vy}, 2, 0x800E, {}, 15, true}};
inline constexpr InstructionForm shr[] = {{{vx, vy}, 2, 0x8006, {}, 15, true}};
inline constexpr InstructionForm sknp[] = {{{vx}, 1, 0xE0A1}};
inline constexpr InstructionForm skp[] = {{{vx}, 1, 0xE09E}};
inline constexpr InstructionForm sne[] = {{{vx, vy}, 2, 0x9000}, {{vx, byte}, 2, 0x4000}};
inline constexpr InstructionForm sub[] = {{{vx, vy}, 2, 0x8005}};
inline constexpr InstructionForm subn[] = {{{vx, vy}, 2, 0x8007}};
inline constexpr InstructionForm sys[] = {{{address}, 1, 0x0000, O::CHIP8}};
inline constexpr InstructionForm xor_[] = {{{vx, vy}, 2, 0x8003}};
}  // namespace forms

// In key order: the filler of commas sorts first, so every real keyword has a row of 1 or more.
inline constexpr KeywordRow statement_keywords[] = {
    {",,,,,", PassOneAction::filler},
    {"=", PassOneAction::equate},
    {"ADD", PassOneAction::queue, SizeRule::word, Encoding::add, forms::add},
    {"ALIGN", PassOneAction::align},
    {"AND", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::and_},
    {"CALL", PassOneAction::queue, SizeRule::word, Encoding::value, forms::call},
    {"CLS", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::cls},
    {"DA", PassOneAction::queue, SizeRule::string, Encoding::string},
    {"DB", PassOneAction::queue, SizeRule::bytes, Encoding::bytes},
    {"DEFINE", PassOneAction::define},
    {"DRW", PassOneAction::queue, SizeRule::word, Encoding::draw, forms::drw},
    {"DS", PassOneAction::reserve},
    {"DW", PassOneAction::queue, SizeRule::words, Encoding::words},
    {"ELSE", PassOneAction::else_condition},
    {"END", PassOneAction::end},
    {"ENDIF", PassOneAction::end_condition},
    {"EQU", PassOneAction::equate},
    {"EXIT", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::exit_},
    {"HIGH", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::high},
    {"IFDEF", PassOneAction::if_defined},
    {"IFUND", PassOneAction::if_undefined},
    {"INCLUDE", PassOneAction::include},
    {"JP", PassOneAction::queue, SizeRule::word, Encoding::jump, forms::jp},
    {"LD", PassOneAction::queue, SizeRule::word, Encoding::load, forms::ld},
    {"LOW", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::low},
    {"OPTION", PassOneAction::option},
    {"OR", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::or_},
    {"ORG", PassOneAction::origin},
    {"RET", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::ret},
    {"RND", PassOneAction::queue, SizeRule::word, Encoding::register_value, forms::rnd},
    {"SCD", PassOneAction::queue, SizeRule::word, Encoding::value, forms::scd},
    {"SCL", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::scl},
    {"SCR", PassOneAction::queue, SizeRule::word, Encoding::fixed, forms::scr},
    {"SE", PassOneAction::queue, SizeRule::word, Encoding::skip_compare, forms::se},
    {"SHL", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::shl},
    {"SHR", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::shr},
    {"SKNP", PassOneAction::queue, SizeRule::word, Encoding::register_only, forms::sknp},
    {"SKP", PassOneAction::queue, SizeRule::word, Encoding::register_only, forms::skp},
    {"SNE", PassOneAction::queue, SizeRule::word, Encoding::skip_compare, forms::sne},
    {"SUB", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::sub},
    {"SUBN", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::subn},
    {"SYS", PassOneAction::queue, SizeRule::word, Encoding::value, forms::sys},
    {"UNDEF", PassOneAction::undefine},
    {"USED", PassOneAction::used},
    {"XOR", PassOneAction::queue, SizeRule::word, Encoding::register_pair, forms::xor_},
    {"XREF", PassOneAction::xref},
};

inline constexpr RegisterRow register_keywords[] = {
    {",,,", Register::filler}, {"B", Register::B},   {"DT", Register::DT}, {"F", Register::F},
    {"HF", Register::HF},      {"I", Register::I},   {"K", Register::K},   {"LF", Register::LF},
    {"R", Register::R},        {"ST", Register::ST}, {"V0", Register::V0}, {"V1", Register::V1},
    {"V2", Register::V2},      {"V3", Register::V3}, {"V4", Register::V4}, {"V5", Register::V5},
    {"V6", Register::V6},      {"V7", Register::V7}, {"V8", Register::V8}, {"V9", Register::V9},
    {"VA", Register::VA},      {"VB", Register::VB}, {"VC", Register::VC}, {"VD", Register::VD},
    {"VE", Register::VE},      {"VF", Register::VF}, {"[I]", Register::I_INDIRECT},
};

// The words of OPTION and what each does to the dialect and target-form options: -1 or 0 to
// store, keep to leave the option as it is.
inline constexpr Option option_word_slots[] = {Option::CHIP8,   Option::CHIP48, Option::SCHIP10,
                                               Option::SCHIP11, Option::HPHEAD, Option::HPASC};
struct OptionWord {
    static constexpr std::int8_t keep = 1;
    std::string_view word;
    std::array<std::int8_t, std::size(option_word_slots)> values;
};
namespace option_values {
inline constexpr std::int8_t K = OptionWord::keep;
inline constexpr OptionWord rows[] = {
    {"CHIP8", {-1, -1, 0, 0, 0, 0}},   {"CHIP48", {0, -1, 0, 0, -1, K}},  {"SCHIP10", {0, 0, -1, 0, -1, K}},
    {"SCHIP11", {0, 0, -1, -1, -1, K}}, {"HPBIN", {K, K, K, K, -1, 0}},   {"HPASC", {K, K, K, K, -1, -1}},
    {"BINARY", {K, K, K, K, 0, 0}},     {"STRING", {K, K, K, K, 0, -1}},
};
}  // namespace option_values
inline constexpr auto& option_words = option_values::rows;

// clang-format on

// The row of a statement keyword, found while compiling.
consteval std::uint16_t keyword_row(std::string_view name) {
    for (std::uint16_t row = 0; row < std::size(statement_keywords); ++row)
        if (statement_keywords[row].name == name) return row;
    throw "not a statement keyword";
}

// The names of a table's rows, for building its keyword tree.
template <typename Row, std::size_t count>
constexpr std::array<std::string_view, count> row_names(const Row (&rows)[count]) {
    std::array<std::string_view, count> names{};
    for (std::size_t i = 0; i < count; ++i) names[i] = rows[i].name;
    return names;
}

constexpr bool has_shape(const InstructionForm& form, Shape shape) {
    for (std::uint8_t i = 0; i < form.operand_count; ++i)
        if (form.operands[i] == shape) return true;
    return false;
}

// The register keyword a shape names, if it names one.
constexpr std::optional<Register> shape_register(Shape shape) {
    switch (shape) {
        case Shape::V0: return Register::V0;
        case Shape::I: return Register::I;
        case Shape::DT: return Register::DT;
        case Shape::ST: return Register::ST;
        case Shape::K: return Register::K;
        case Shape::F: return Register::F;
        case Shape::LF: return Register::LF;
        case Shape::HF: return Register::HF;
        case Shape::B: return Register::B;
        case Shape::R: return Register::R;
        case Shape::I_INDIRECT: return Register::I_INDIRECT;
        default: return std::nullopt;
    }
}

// The bits of the word a shape fills.
constexpr std::uint16_t shape_field(Shape shape) {
    switch (shape) {
        case Shape::vx: return 0x0F00;
        case Shape::vy: return 0x00F0;
        case Shape::byte: return 0x00FF;
        case Shape::nibble: return 0x000F;
        case Shape::address: return 0x0FFF;
        default: return 0;
    }
}

// The bits of the word that its operands fill.
constexpr std::uint16_t form_fields(const InstructionForm& form) {
    std::uint16_t fields = 0;
    for (std::uint8_t i = 0; i < form.operand_count; ++i) fields |= shape_field(form.operands[i]);
    return fields;
}

// Every form that encodes exactly this word, in table order (LD F, Vx and LD LF, Vx share one
// word): the reading of the table the other way round.
struct DecodedForm {
    const KeywordRow* keyword = nullptr;
    const InstructionForm* form = nullptr;
};
template <typename Visit>
constexpr void for_each_form_of_word(std::uint16_t word, Visit&& visit) {
    for (const KeywordRow& row : statement_keywords)
        for (const InstructionForm& form : row.forms) {
            const auto fixed = static_cast<std::uint16_t>(~form_fields(form));
            if ((word & fixed) != form.word) continue;
            if (has_shape(form, Shape::vx) && ((word >> 8) & 0xF) > form.highest_x) continue;
            visit(DecodedForm{&row, &form});
        }
}

static_assert(
    [] {
        for (std::size_t i = 1; i < std::size(statement_keywords); ++i)
            if (!(statement_keywords[i - 1].name < statement_keywords[i].name)) return false;
        for (std::size_t i = 0; i < std::size(register_keywords); ++i)
            if (static_cast<std::size_t>(register_keywords[i].keyword) != i ||
                (i > 0 && !(register_keywords[i - 1].name < register_keywords[i].name)))
                return false;
        return true;
    }(),
    "the keyword tables are in key order, and a register's value is its row");

}  // namespace tarnel
