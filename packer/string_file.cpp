#include "string_file.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "code_file.hpp"
#include "command_line.hpp"
#include "common/file_identity.hpp"
#include "console_texts.hpp"
#include "file_io.hpp"

namespace zelmor {
namespace {

constexpr std::string_view signature = "**TI85**";
constexpr std::uint8_t signature_tail[] = {0x1A, 0x0C, 0x00};
constexpr std::string_view comment = "Tolvar Z80 code stored as a string     U16";
static_assert(comment.size() == 42, "the comment field has a fixed width");
constexpr std::uint8_t string_type_id = 0x0C;
constexpr std::uint64_t max_word = 0xFFFF;

void put_byte(std::uint8_t byte, std::FILE* file) { std::fputc(byte, file); }

void put_word(std::uint64_t word, std::FILE* file) {
    put_byte(static_cast<std::uint8_t>(word & 0xFF), file);
    put_byte(static_cast<std::uint8_t>((word >> 8) & 0xFF), file);
}

void put_word_and_sum(std::uint64_t word, std::FILE* file, std::uint16_t& checksum) {
    fputc_and_sum(static_cast<std::uint8_t>(word & 0xFF), file, checksum);
    fputc_and_sum(static_cast<std::uint8_t>((word >> 8) & 0xFF), file, checksum);
}

std::uint8_t header_byte(const HeaderByte& byte, std::uint16_t h1, std::uint16_t h2, std::uint8_t t) {
    switch (byte.source) {
        case HeaderSource::literal: return byte.value;
        case HeaderSource::title_length: return t;
        case HeaderSource::h1: return static_cast<std::uint8_t>(h1 & 0xFF);
        case HeaderSource::h2: return static_cast<std::uint8_t>(h2 & 0xFF);
    }
    return 0;
}

bool same_file(const std::optional<toolchain::FileIdentity>& output,
               const std::optional<toolchain::FileIdentity>& input) {
    return output && output == input;
}

}  // namespace

void fputc_and_sum(std::uint8_t byte, std::FILE* file, std::uint16_t& checksum) {
    put_byte(byte, file);
    checksum = static_cast<std::uint16_t>(checksum + byte);
}

std::uint8_t title_length(std::span<const std::uint8_t> code) {
    const auto zero = std::find(code.begin(), code.end(), std::uint8_t{0});
    const std::size_t length = static_cast<std::size_t>(zero - code.begin()) + 1;
    return static_cast<std::uint8_t>(length & 0xFF);
}

bool fits_length_fields(const StringType& type, std::size_t name_length, std::size_t code_size) {
    return !type.ti85_file || std::uint64_t{name_length} + code_size + type.header.size() + 10 <= max_word;
}

void put_string_file(std::FILE* file, const StringType& type, std::uint16_t h1, std::uint16_t h2, std::string_view name,
                     std::span<const std::uint8_t> code) {
    const std::uint8_t t = title_length(code);
    std::uint16_t checksum = 0;
    if (!type.ti85_file) {
        for (const HeaderByte& byte : type.header) fputc_and_sum(header_byte(byte, h1, h2, t), file, checksum);
        for (const std::uint8_t byte : code) fputc_and_sum(byte, file, checksum);
        return;
    }

    const std::uint64_t n = name.size();
    const std::uint64_t S = code.size() + type.header.size();
    for (const char c : signature) put_byte(static_cast<std::uint8_t>(c), file);
    for (const std::uint8_t byte : signature_tail) put_byte(byte, file);
    for (const char c : comment) put_byte(static_cast<std::uint8_t>(c), file);
    put_word(n + S + 10, file);

    put_word_and_sum(n + 4, file, checksum);
    put_word_and_sum(S + 2, file, checksum);
    fputc_and_sum(string_type_id, file, checksum);
    fputc_and_sum(static_cast<std::uint8_t>(n), file, checksum);
    for (const char c : name) fputc_and_sum(static_cast<std::uint8_t>(c), file, checksum);
    put_word_and_sum(S + 2, file, checksum);
    put_word_and_sum(S, file, checksum);
    for (const HeaderByte& byte : type.header) fputc_and_sum(header_byte(byte, h1, h2, t), file, checksum);
    for (const std::uint8_t byte : code) fputc_and_sum(byte, file, checksum);
    put_word(checksum, file);
}

void write_string_file(RunState& state) {
    const StringType& type = *find_string_type(state.makew);
    // The messages about the code file still name it as before.
    const std::string code_file_name = std::exchange(state.stringname, variable_name(state.inputfile));
    const Bytes& code = state.codefile.bytes;
    if (!fits_length_fields(type, state.stringname.size(), code.size())) fail_naming(code_too_large, code_file_name);
    const std::optional<toolchain::FileIdentity> output_identity = toolchain::identity_of(state.filename);
    if (same_file(output_identity, state.codefile.identity) || same_file(output_identity, state.listing_identity)) {
        fail_naming(output_is_input, state.filename);
    }

    toolchain::ReplacingOutput output = open_replacing(state.filename);
    if (!output) fail_naming(cannot_open_output_file, state.filename);
    // A failed write leaves the stream's error flag set, which commit() reports.
    put_string_file(output.stream(), type, state.h1, state.h2, state.stringname, code);
    if (!output.commit()) fail_naming(cannot_write_output_file, state.filename);
    if (type.address_table) replace_code_file(state.codefile, code_file_name);
}

}  // namespace zelmor
