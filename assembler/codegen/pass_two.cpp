// Pass two: every queued statement through its encoder, then the listing sections and the total.
#include "codegen/pass_two.hpp"

#include <array>
#include <cstdio>
#include <optional>

#include "codegen/encoders.hpp"
#include "driver/checked_output.hpp"
#include "driver/diagnostics.hpp"
#include "driver/run.hpp"
#include "symbols/keyword_tables.hpp"
#include "symbols/symbol_listing.hpp"

namespace tarnel {
namespace {

// The parameters of one dispatch row; each encoder reads the ones it takes.
struct EncoderParameters {
    std::uint16_t base = 0;  // the fixed word, or the base word of the form
    std::uint16_t value_base = 0;
    std::int32_t mask = 0;
    std::uint16_t minimum = 0;
    std::optional<Option> option = std::nullopt;
};

using Encoder = void (*)(Run&, const Statement&, const EncoderParameters&);

constexpr Encoder fixed = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_fixed(run, statement, p.base, p.option);
};
constexpr Encoder value = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_value(run, statement, p.base, p.mask, p.option);
};
constexpr Encoder register_only = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_register(run, statement, p.base);
};
constexpr Encoder register_value = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_register_value(run, statement, p.base);
};
constexpr Encoder register_pair = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_register_pair(run, statement, p.base, p.minimum);
};
constexpr Encoder skip_compare = [](Run& run, const Statement& statement, const EncoderParameters& p) {
    encode_skip_compare(run, statement, p.base, p.value_base);
};

// The encoders that take nothing from the table but the statement.
template <void (*encode)(Run&, const Statement&)>
constexpr Encoder statement_only = [](Run& run, const Statement& statement, const EncoderParameters&) {
    encode(run, statement);
};

struct DispatchRow {
    Mnemonic mnemonic;
    Encoder encoder;
    EncoderParameters parameters;
};

// Every mnemonic that pass one queues; the directives it handles itself have no row.
constexpr DispatchRow dispatch_rows[] = {
    {ADD, statement_only<encode_add>, {}},
    {AND, register_pair, {.base = 0x8002, .minimum = 2}},
    {CALL, value, {.base = 0x2000, .mask = 0xFFF}},
    {CLS, fixed, {.base = 0x00E0}},
    {DA, statement_only<encode_string>, {}},
    {DB, statement_only<encode_bytes>, {}},
    {DRW, statement_only<encode_draw>, {}},
    {DW, statement_only<encode_words>, {}},
    {EXIT, fixed, {.base = 0x00FD, .option = Option::SCHIP10}},
    {HIGH, fixed, {.base = 0x00FF, .option = Option::SCHIP10}},
    {JP, statement_only<encode_jump>, {}},
    {LD, statement_only<encode_load>, {}},
    {LOW, fixed, {.base = 0x00FE, .option = Option::SCHIP10}},
    {OR, register_pair, {.base = 0x8001, .minimum = 2}},
    {RET, fixed, {.base = 0x00EE}},
    {RND, register_value, {.base = 0xC000}},
    {SCD, value, {.base = 0x00C0, .mask = 0xF, .option = Option::SCHIP11}},
    {SCL, fixed, {.base = 0x00FC, .option = Option::SCHIP11}},
    {SCR, fixed, {.base = 0x00FB, .option = Option::SCHIP11}},
    {SE, skip_compare, {.base = 0x5000, .value_base = 0x3000}},
    {SHL, register_pair, {.base = 0x800E, .minimum = 1}},
    {SHR, register_pair, {.base = 0x8006, .minimum = 1}},
    {SKNP, register_only, {.base = 0xE0A1}},
    {SKP, register_only, {.base = 0xE09E}},
    {SNE, skip_compare, {.base = 0x9000, .value_base = 0x4000}},
    {SUB, register_pair, {.base = 0x8005, .minimum = 2}},
    {SUBN, register_pair, {.base = 0x8007, .minimum = 2}},
    {SYS, value, {.base = 0x0000, .mask = 0xFFF, .option = Option::CHIP8}},
    {XOR, register_pair, {.base = 0x8003, .minimum = 2}},
};

using DispatchTable = std::array<const DispatchRow*, MnemonicTable.size()>;

constexpr DispatchTable index_by_mnemonic() {
    DispatchTable table{};
    for (const DispatchRow& row : dispatch_rows) table[row.mnemonic] = &row;
    return table;
}

constexpr DispatchTable dispatch_table = index_by_mnemonic();

void write_section_header(Run& run, const char* header) { checked_print(run.list_file, "%s", header); }

}  // namespace

void encode_statement(Run& run, const Statement& statement) {
    const DispatchRow* row = statement.keyword < dispatch_table.size() ? dispatch_table[statement.keyword] : nullptr;
    if (row == nullptr) {
        report_warning(run, "Internal data structure mismatch");
        return;
    }
    row->encoder(run, statement, row->parameters);
}

void run_pass_two(Run& run, const Statement* statements) {
    write_section_header(run, "-----   *INSTRUCTIONS*   -----\n\n");
    run.image.bytes.fill(0);
    for (const Statement* statement = statements; statement != nullptr; statement = statement->next) {
        run.associated_position = &statement->position;
        encode_statement(run, *statement);
    }
    run.associated_position = nullptr;
    write_section_header(run, "\n-----   *SYMBOLS*   -----\n\n");
    list_symbols(run, run.symbol_tree);
    write_section_header(run, "\n-----   *CONDITIONS*   -----\n\n");
    list_conditions(run, run.condition_tree);
    std::fputc('\n', run.list_file);
    report_warning_total(run);
}

}  // namespace tarnel
