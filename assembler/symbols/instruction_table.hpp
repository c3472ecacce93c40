// The source language in one table: a row per statement keyword says what pass one does with it,
// how many bytes it occupies, how pass two encodes it and, for an instruction, every form it has
// with its instruction word and dialect; a row per register keyword names the register. The
// keyword indexes, both passes' dispatch and the decoding of a word back to its form come from here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "assembler/base/option_symbols.hpp"
#include "chip8/dialects.hpp"
#include "chip8/instruction_forms.hpp"
#include "chip8/program_files.hpp"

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

// A keyword's instruction form: the shapes of its operands over the machine's form they encode.
struct KeywordForm {
    std::array<Shape, 3> operands{};
    std::uint8_t operand_count = 0;
    const chip8::InstructionForm* machine = nullptr;
    bool last_operand_optional = false;  // SHL Vx and SHR Vx stand for Vx, V0
};

struct KeywordRow {
    std::string_view name;
    PassOneAction pass_one = PassOneAction::queue;
    SizeRule size = SizeRule::none;
    Encoding encoding = Encoding::none;
    std::span<const KeywordForm> forms{};
};

struct RegisterRow {
    std::string_view name;
    Register keyword;
};

// clang-format off
namespace forms {
using enum Shape;
using Op = chip8::Operation;
using chip8::Dialect;
using chip8::form_of;
inline constexpr KeywordForm add[] = {{{I, vx}, 2, form_of(Op::add_index)}, {{vx, vy}, 2, form_of(Op::add_register)}, {{vx, byte}, 2, form_of(Op::add_value)}};
inline constexpr KeywordForm and_[] = {{{vx, vy}, 2, form_of(Op::and_register)}};
inline constexpr KeywordForm call[] = {{{address}, 1, form_of(Op::call)}};
inline constexpr KeywordForm cls[] = {{{}, 0, form_of(Op::clear_screen)}};
inline constexpr KeywordForm drw[] = {{{vx, vy, nibble}, 3, form_of(Op::draw)}};
inline constexpr KeywordForm exit_[] = {{{}, 0, form_of(Op::exit)}};
inline constexpr KeywordForm high[] = {{{}, 0, form_of(Op::high_resolution)}};
inline constexpr KeywordForm jp[] = {{{address}, 1, form_of(Op::jump)}, {{V0, address}, 2, form_of(Op::jump_indexed)}};
inline constexpr KeywordForm ld[] = {
    {{vx, byte}, 2, form_of(Op::load_value)},     {{vx, vy}, 2, form_of(Op::copy_register)},  {{I, address}, 2, form_of(Op::load_index)},
    {{vx, DT}, 2, form_of(Op::read_delay)},       {{vx, K}, 2, form_of(Op::wait_key)},        {{DT, vx}, 2, form_of(Op::set_delay)},
    {{ST, vx}, 2, form_of(Op::set_sound)},
    {{F, vx}, 2, form_of(Op::point_small_digit, Dialect::chip48)},
    {{LF, vx}, 2, form_of(Op::point_small_digit, Dialect::schip10)},
    {{HF, vx}, 2, form_of(Op::point_large_digit)}, {{B, vx}, 2, form_of(Op::store_bcd)},      {{I_INDIRECT, vx}, 2, form_of(Op::store_registers)},
    {{vx, I_INDIRECT}, 2, form_of(Op::load_registers)}, {{R, vx}, 2, form_of(Op::save_flags)}, {{vx, R}, 2, form_of(Op::restore_flags)},
};
inline constexpr KeywordForm low[] = {{{}, 0, form_of(Op::low_resolution)}};
inline constexpr KeywordForm or_[] = {{{vx, vy}, 2, form_of(Op::or_register)}};
inline constexpr KeywordForm ret[] = {{{}, 0, form_of(Op::return_from_call)}};
inline constexpr KeywordForm rnd[] = {{{vx, byte}, 2, form_of(Op::random)}};
inline constexpr KeywordForm scd[] = {{{nibble}, 1, form_of(Op::scroll_down)}};
inline constexpr KeywordForm scl[] = {{{}, 0, form_of(Op::scroll_left)}};
inline constexpr KeywordForm scr[] = {{{}, 0, form_of(Op::scroll_right)}};
inline constexpr KeywordForm se[] = {{{vx, vy}, 2, form_of(Op::skip_if_equal_register)}, {{vx, byte}, 2, form_of(Op::skip_if_equal_value)}};
inline constexpr KeywordForm shl[] = {{{vx, vy}, 2, form_of(Op::shift_left), true}};
inline constexpr KeywordForm shr[] = {{{vx, vy}, 2, form_of(Op::shift_right), true}};
inline constexpr KeywordForm sknp[] = {{{vx}, 1, form_of(Op::skip_unless_key)}};
inline constexpr KeywordForm skp[] = {{{vx}, 1, form_of(Op::skip_if_key)}};
inline constexpr KeywordForm sne[] = {{{vx, vy}, 2, form_of(Op::skip_if_not_equal_register)}, {{vx, byte}, 2, form_of(Op::skip_if_not_equal_value)}};
inline constexpr KeywordForm sub[] = {{{vx, vy}, 2, form_of(Op::subtract_register)}};
inline constexpr KeywordForm subn[] = {{{vx, vy}, 2, form_of(Op::subtract_reversed)}};
inline constexpr KeywordForm sys[] = {{{address}, 1, form_of(Op::machine_call)}};
inline constexpr KeywordForm xor_[] = {{{vx, vy}, 2, form_of(Op::xor_register)}};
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

// The words of OPTION and what each does to the dialect and file-format options: -1 or 0 to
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
// A dialect's word turns on the options of the instruction sets it takes and the others off.
constexpr OptionWord dialect_word(chip8::Dialect dialect, std::int8_t hphead, std::int8_t hpasc) {
    OptionWord row{chip8::dialect_row(dialect).option_word, {}};
    for (const chip8::DialectRow& set : chip8::dialect_rows)
        row.values[static_cast<std::size_t>(set.dialect)] = chip8::takes(dialect, set.dialect) ? -1 : 0;
    row.values[4] = hphead;
    row.values[5] = hpasc;
    return row;
}
constexpr std::string_view format_word(chip8::FileFormat format) { return chip8::file_format_row(format).option_word; }
using chip8::Dialect;
using chip8::FileFormat;
inline constexpr OptionWord rows[] = {
    dialect_word(Dialect::chip8, 0, 0),          dialect_word(Dialect::chip48, -1, K),
    dialect_word(Dialect::schip10, -1, K),       dialect_word(Dialect::schip11, -1, K),
    {format_word(FileFormat::hp48), {K, K, K, K, -1, 0}},  {format_word(FileFormat::ascii), {K, K, K, K, -1, -1}},
    {format_word(FileFormat::binary), {K, K, K, K, 0, 0}}, {format_word(FileFormat::hex), {K, K, K, K, 0, -1}},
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

// The names of a table's rows, for building its keyword index.
template <typename Row, std::size_t count>
constexpr std::array<std::string_view, count> row_names(const Row (&rows)[count]) {
    std::array<std::string_view, count> names{};
    for (std::size_t i = 0; i < count; ++i) names[i] = rows[i].name;
    return names;
}

constexpr bool has_shape(const KeywordForm& form, Shape shape) {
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
        case Shape::vx: return chip8::field::x;
        case Shape::vy: return chip8::field::y;
        case Shape::byte: return chip8::field::byte;
        case Shape::nibble: return chip8::field::nibble;
        case Shape::address: return chip8::field::address;
        default: return 0;
    }
}

// The bits of the word that its operands fill.
constexpr std::uint16_t form_fields(const KeywordForm& form) {
    std::uint16_t fields = 0;
    for (std::uint8_t i = 0; i < form.operand_count; ++i) fields |= shape_field(form.operands[i]);
    return fields;
}

// Every form that encodes exactly this word, in table order (LD F, Vx and LD LF, Vx share one
// word): the reading of the table the other way round.
struct DecodedForm {
    const KeywordRow* keyword = nullptr;
    const KeywordForm* form = nullptr;
};
template <typename Visit>
constexpr void for_each_form_of_word(std::uint16_t word, Visit&& visit) {
    for (const KeywordRow& row : statement_keywords)
        for (const KeywordForm& form : row.forms)
            if (chip8::encodes(*form.machine, word)) visit(DecodedForm{&row, &form});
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

static_assert(
    [] {
        for (const chip8::InstructionForm& machine : chip8::instruction_forms) {
            int uses = 0;
            for (const KeywordRow& row : statement_keywords)
                for (const KeywordForm& form : row.forms)
                    if (form.machine == &machine) {
                        ++uses;
                        if (form_fields(form) != machine.fields) return false;
                    }
            if (uses != 1) return false;
        }
        for (const chip8::DialectRow& row : chip8::dialect_rows)
            if (option_word_slots[static_cast<std::size_t>(row.dialect)] != dialect_option(row.dialect)) return false;
        return true;
    }(),
    "each machine form has one keyword form, whose operands fill its fields; a dialect's option slot is its own");

}  // namespace tarnel
