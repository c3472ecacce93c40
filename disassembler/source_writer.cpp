/*
 * Builds the text of a tarnel source from a loaded program. Writer lays out the program with the
 * request's guidance in its constructor. run then settles the dialect, either the one asked for or
 * choose_dialect over the layout's two-byte code words, and writes the header and its OPTION
 * lines. Next come equates for addresses outside the program, then one line per statement. Code
 * words become instructions through form_under, or DW when no form fits. Data becomes DB with a
 * text or pixel comment. Every address an operand names comes out as an L or D label.
 */
#include "disassembler/source_writer.hpp"

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>
#include <vector>

#include "chip8/address_space.hpp"
#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "disassembler/instruction_text.hpp"
#include "disassembler/layout.hpp"
#include "disassembler/version.hpp"
#include "disassembler/word_forms.hpp"

namespace tarnel::dis {
namespace {

// Fields start at these columns: label at 0, keyword at 8, operands at 16, comment at 40.
constexpr std::size_t keyword_column = 8;
constexpr std::size_t operand_column = 16;
constexpr std::size_t comment_column = 40;

// Pads to the column, or adds one space when the line already reaches it, so fields never run
// together. "L200" gets 4 spaces to reach column 8; a 10-character label gets 1.
void pad(std::string& line, std::size_t column) { line.append(line.size() < column ? column - line.size() : 1, ' '); }

// An empty operands or comment field adds neither padding nor text.
void put_line(std::string& out, std::string_view label, std::string_view keyword, std::string_view operands = {},
              std::string_view comment = {}) {
    std::string line(label);
    pad(line, keyword_column);
    line += keyword;
    if (!operands.empty()) {
        pad(line, operand_column);
        line += operands;
    }
    if (!comment.empty()) {
        pad(line, comment_column);
        line += "; ";
        line += comment;
    }
    out += line;
    out += '\n';
}

// L or D and the address's three hex digits.
std::string label_name(LabelKind kind, std::uint32_t address) {
    // The kind's value is the letter; appending from index 1 skips hex_text's first character and
    // keeps the three digits.
    std::string name(1, static_cast<char>(kind));
    return name.append(chip8::hex_text(address, 3), 1);
}

// Each byte as a sprite row: # for a set pixel, . for a clear one; the bytes of a wide sprite's
// row side by side.
std::string pixels(std::span<const std::uint8_t> bytes, bool one_row) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty() && !one_row) text += ' ';
        // Bit 7 comes first, so the leftmost pixel is the top bit: 0xF0 reads "####....". In
        // one_row mode the bytes join with no space, as one wide row.
        for (int bit = 7; bit >= 0; --bit) text += (byte >> bit & 1) != 0 ? '#' : '.';
    }
    return text;
}

// The text of a line of printable bytes, mostly letters and spaces, as a string: " ALL GU".
std::optional<std::string> text_of(std::span<const std::uint8_t> bytes) {
    // Rejects a span of fewer than 4 bytes, any byte outside 0x20 to 0x7E, or a span where under
    // three quarters are letters or spaces. " ALL GU" has 7 such bytes of 7 and passes; "AB12" has
    // 2 of 4 (8 < 12) and fails.
    constexpr std::size_t shortest = 4;
    std::size_t wordlike = 0;
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x20 || byte > 0x7E) return std::nullopt;
        if (byte == ' ' || std::isalpha(byte) != 0) ++wordlike;
    }
    if (bytes.size() < shortest || wordlike * 4 < bytes.size() * 3) return std::nullopt;
    return std::string("\"").append(bytes.begin(), bytes.end()).append("\"");
}

// A file name fit for a comment line: control characters would end it or blank it out.
std::string comment_safe(std::string_view name) {
    std::string text(name);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

std::uint16_t word_at(std::span<const std::uint8_t> program, std::uint16_t address) {
    // Big-endian: bytes 12 and 34 at the address give 0x1234. Both bytes must lie in the program.
    const std::size_t offset = address - chip8::program_start;
    return static_cast<std::uint16_t>(program[offset] << 8 | program[offset + 1]);
}

// Only two-byte code statements count; a lone last code byte is not a word.
chip8::Dialect dialect_of_layout(const Layout& layout, std::span<const std::uint8_t> program) {
    std::vector<std::uint16_t> words;
    for (const Statement& statement : layout.statements)
        if (statement.code && statement.size == 2) words.push_back(word_at(program, statement.address));
    return choose_dialect(words);
}

class Writer {
public:
    // The layout is built here, before run. program_ and request_ are references, so both must
    // outlive the Writer.
    Writer(const chip8::LoadedProgram& program, const SourceRequest& request)
        : program_(program), request_(request), layout_(lay_out(program.bytes, request.guidance)) {}

    std::string run() {
        // Settled before the header, which prints its OPTION line, and before the statements,
        // which decode under it.
        dialect_ = request_.dialect.value_or(dialect_of_layout(layout_, program_.bytes));
        write_header();
        write_outside_names();
        write_statements();
        // out_ is moved out, so run serves one call.
        return std::move(out_);
    }

private:
    std::uint16_t word_at(const Statement& statement) const { return dis::word_at(program_.bytes, statement.address); }

    std::span<const std::uint8_t> bytes_of(const Statement& statement) const {
        return std::span(program_.bytes).subspan(statement.address - chip8::program_start, statement.size);
    }

    void write_header() {
        const chip8::FileFormat target = request_.target.value_or(program_.format);
        const std::size_t size = program_.bytes.size();
        out_ += "; " + comment_safe(request_.input_name) + ": " +
                std::string(chip8::file_format_row(program_.format).description) + ", " +
                chip8::count_text(request_.file_size, "bytes") + "\n";
        // The last address is program_start + size - 1; 4 bytes span 0x200 to 0x203. The empty
        // program is handled apart, where that sum would fall below the start.
        out_ += size == 0 ? std::string("; an empty program\n")
                          : "; a program of " + chip8::count_text(size, "bytes") + ", " +
                                chip8::hex_text(chip8::program_start, 3) + " to " +
                                chip8::hex_text(static_cast<std::uint32_t>(chip8::program_start + size - 1), 3) + "\n";
        if (!program_.note.empty()) out_ += "; note: " + program_.note + "\n";
        out_ += std::string("; ") + name_and_version + " wrote this source; tarnel assembles it ";
        // Three claims: another target form gives the same program in that form; the same form
        // with no note gives the file back; a note means only the program matches.
        if (target != program_.format)
            out_ += "into the same program, in the target form below\n";
        else
            out_ += program_.note.empty() ? "back into that file\n" : "into the same program\n";
        if (!request_.run_note.empty()) out_ += "; " + request_.run_note + "\n";
        out_ += '\n';
        const chip8::DialectRow& dialect = chip8::dialect_row(dialect_);
        put_line(out_, "", "OPTION", dialect.option_word, "the dialect: " + std::string(dialect.title));
        put_line(out_, "", "OPTION", chip8::file_format_row(target).option_word,
                 "the target form: " + std::string(chip8::file_format_row(target).description));
    }

    void write_outside_names() {
        if (layout_.outside.empty()) return;
        out_ += '\n';
        // These equates give names to the addresses address_text finds outside the program.
        for (const auto& [address, kind] : layout_.outside)
            put_line(out_, label_name(kind, address), "=", chip8::hex_text(address, 3), "outside the program");
    }

    void write_statements() {
        bool aligned = true;
        const Statement* previous = nullptr;
        for (const Statement& statement : layout_.statements) {
            const std::size_t offset = statement.address - chip8::program_start;
            const std::optional<LabelKind> label = layout_.labels[offset];
            // A blank line goes before the first statement, any labelled one, a switch between
            // code and data, and a frame start.
            if (previous == nullptr || label || previous->code != statement.code || statement.frame_start) out_ += '\n';
            if (label == LabelKind::subroutine) {
                std::string callers;
                // at() requires the layout to hold callers for every subroutine label; they are
                // listed as four-digit hex.
                for (const std::uint16_t caller : layout_.callers.at(statement.address))
                    callers += (callers.empty() ? "" : ", ") + chip8::hex_text(caller, 4);
                out_ += "; called from " + callers + "\n";
            }
            if (!statement.note.empty()) out_ += "; " + statement.note + "\n";
            // Until here every statement had an even size, so word alignment moved nothing.
            if (aligned && statement.size % 2 != 0) {
                put_line(out_, "", "ALIGN", "OFF", "odd sizes and addresses from here on");
                aligned = false;
            }
            write_statement(statement, label ? label_name(*label, statement.address) : std::string());
            previous = &statement;
        }
    }

    void write_statement(const Statement& statement, const std::string& label) {
        const std::span<const std::uint8_t> bytes = bytes_of(statement);
        // Data is written as DB of every byte. Its comment is the quoted text when text_of accepts
        // the bytes and the statement is no picture. Otherwise it is the pixels, and a picture's
        // bytes sit in one row.
        if (!statement.code) {
            std::string operands;
            for (const std::uint8_t byte : bytes) operands += (operands.empty() ? "" : ", ") + chip8::hex_text(byte, 2);
            const std::optional<std::string> text = statement.picture ? std::nullopt : text_of(bytes);
            put_line(out_, label, "DB", operands,
                     with_address(statement, text.value_or(pixels(bytes, statement.picture))));
        } else if (statement.size == 1) {
            // A one-byte code statement cannot hold a word, so it is written as data.
            put_line(out_, label, "DB", chip8::hex_text(bytes[0], 2), with_address(statement, "a lone last byte"));
        } else {
            const std::uint16_t word = word_at(statement);
            const WordForms forms = forms_of_word(word);
            // When no form fits under the dialect, the word is written as DW, and its comment
            // names a dialect where it has a form.
            if (const std::optional<DecodedForm> form = form_under(forms, word, dialect_))
                put_line(out_, label, form->keyword->name, operands_text(*form, word),
                         with_address(statement, statement.comment));
            else
                put_line(out_, label, "DW", chip8::hex_text(word, 4),
                         with_address(statement, joined(why_no_form(forms, word), statement.comment)));
        }
    }

    static std::string joined(const std::string& first, const std::string& second) {
        // "; " goes between the two parts only when both are non-empty.
        return first.empty() || second.empty() ? first + second : first + "; " + second;
    }

    // As a debugger shows the line: its address and bytes, before the comment.
    std::string with_address(const Statement& statement, const std::string& comment) const {
        // The address and each byte take hex_text's text without its first character, with two
        // spaces before any comment.
        if (!request_.addresses) return comment;
        std::string where = chip8::hex_text(statement.address, 3).substr(1) + ":";
        for (const std::uint8_t byte : bytes_of(statement))
            where.append(" ").append(chip8::hex_text(byte, 2).substr(1));
        return comment.empty() ? where : where + "  " + comment;
    }

    // The form a word written as DW has in another dialect, if any.
    std::string why_no_form(const WordForms& forms, std::uint16_t word) const {
        // Takes the first dialect in row order where an own form draws no warning. form_under then
        // finds a form there too, so value() holds one.
        for (const chip8::DialectRow& row : chip8::dialect_rows)
            if (keeps_own_form(forms, word, row.dialect)) {
                const DecodedForm form = form_under(forms, word, row.dialect).value();
                const std::string operands = operands_text(form, word);
                return std::string(form.keyword->name) + (operands.empty() ? "" : " ") + operands + " under OPTION " +
                       std::string(row.option_word);
            }
        return "no tarnel form";
    }

    std::string operands_text(const DecodedForm& decoded, std::uint16_t word) const {
        // Address operands pass through address_text, so they are written as labels, not numbers.
        return tarnel::dis::operands_text(decoded, word,
                                          [this](std::uint32_t address) { return address_text(address); });
    }

    std::string address_text(std::uint32_t address) const {
        // An address beyond the program must have an outside entry in the layout, or at() throws.
        if (address < chip8::program_start || address - chip8::program_start >= program_.bytes.size())
            return label_name(layout_.outside.at(static_cast<std::uint16_t>(address)), address);
        const std::size_t offset = address - chip8::program_start;
        if (layout_.labels[offset]) return label_name(*layout_.labels[offset], address);
        // An address one byte into a statement is written as the label before it plus 1, as in
        // "L204+1". value() requires that byte to carry a label.
        return label_name(layout_.labels[offset - 1].value(), address - 1) + "+1";
    }

    const chip8::LoadedProgram& program_;
    const SourceRequest& request_;
    Layout layout_;
    // run replaces this before anything reads it.
    chip8::Dialect dialect_ = chip8::Dialect::chip8;
    std::string out_;
};

}  // namespace

std::string write_source(const chip8::LoadedProgram& program, const SourceRequest& request) {
    // A temporary Writer; its references to the arguments stay valid for the whole call.
    return Writer(program, request).run();
}

chip8::Dialect dialect_of_code(std::span<const std::uint8_t> program, const Guidance& guidance) {
    // Makes the same layout and dialect choice as run, without writing text.
    return dialect_of_layout(lay_out(program, guidance), program);
}

}  // namespace tarnel::dis
