/*
 * Writes the packed output in one of two forms. One is a bare header followed by the code. The
 * other, for types marked as TI-85 files, wraps header and code in a fixed signature, comment,
 * length fields and a checksum. write_string_file checks the size and that the output is no input,
 * then writes into a replacing output. For types with an address table it also prepares the
 * rewritten code file, and nothing is in place until move_into_place commits them. The checksum is
 * one 16-bit sum passed by reference through the helpers that add bytes to it.
 */
#include "packer/string_file.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "common/file_identity.hpp"
#include "packer/code_file.hpp"
#include "packer/command_line.hpp"
#include "packer/console_texts.hpp"
#include "packer/file_io.hpp"

namespace zelmor {
namespace {

constexpr std::string_view signature = "**TI85**";
constexpr std::uint8_t signature_tail[] = {0x1A, 0x0C, 0x00};
constexpr std::string_view comment = "Tolvar Z80 code stored as a string     U16";
static_assert(comment.size() == 42, "the comment field has a fixed width");
constexpr std::uint8_t string_type_id = 0x0C;
// The largest value a 16-bit length field holds.
constexpr std::uint64_t max_word = 0xFFFF;

void put_byte(std::uint8_t byte, std::FILE* file) { std::fputc(byte, file); }

// Little-endian, low byte first; bits above 16 are dropped, so sizes are checked beforehand.
void put_word(std::uint64_t word, std::FILE* file) {
    put_byte(static_cast<std::uint8_t>(word & 0xFF), file);
    put_byte(static_cast<std::uint8_t>((word >> 8) & 0xFF), file);
}

void put_word_and_sum(std::uint64_t word, std::FILE* file, std::uint16_t& checksum) {
    put_byte_and_sum(static_cast<std::uint8_t>(word & 0xFF), file, checksum);
    put_byte_and_sum(static_cast<std::uint8_t>((word >> 8) & 0xFF), file, checksum);
}

// The code in one write rather than a call per byte; its bytes count in the checksum all the same.
void put_bytes_and_sum(std::span<const std::uint8_t> bytes, std::FILE* file, std::uint16_t& checksum) {
    if (bytes.empty()) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The sum wraps modulo 65536, as the cast back to 16 bits drops the carry.
    for (const std::uint8_t byte : bytes) checksum = static_cast<std::uint16_t>(checksum + byte);
}

// Only the low byte of a header value is written: 0x1234 puts 0x34.
std::uint8_t header_byte(const HeaderByte& byte, std::uint16_t first_header_value, std::uint16_t second_header_value,
                         std::uint8_t title) {
    switch (byte.source) {
        case HeaderSource::literal: return byte.value;
        case HeaderSource::title_length: return title;
        case HeaderSource::first_header_value: return static_cast<std::uint8_t>(first_header_value & 0xFF);
        case HeaderSource::second_header_value: return static_cast<std::uint8_t>(second_header_value & 0xFF);
    }
    // Reached only for a source outside the four handled cases.
    return 0;
}

bool same_file(const std::optional<toolchain::FileIdentity>& output,
               const std::optional<toolchain::FileIdentity>& input) {
    // An output that does not exist yet has no identity and so never matches an input.
    return output && output == input;
}

}  // namespace

void put_byte_and_sum(std::uint8_t byte, std::FILE* file, std::uint16_t& checksum) {
    put_byte(byte, file);
    checksum = static_cast<std::uint16_t>(checksum + byte);
}

std::uint8_t title_length(std::span<const std::uint8_t> code) {
    const auto zero = std::find(code.begin(), code.end(), std::uint8_t{0});
    // The length includes the zero: code 41 42 00 gives 3. Without a zero it is the code size plus
    // one, of which only the low byte is kept.
    const std::size_t length = static_cast<std::size_t>(zero - code.begin()) + 1;
    return static_cast<std::uint8_t>(length & 0xFF);
}

bool fits_length_fields(const StringType& type, std::size_t name_length, std::size_t code_size) {
    // The largest field is name + string + 10. An 8-character name and a 2-byte header leave room
    // for 65515 code bytes: 8 + 65515 + 2 + 10 = 65535.
    return !type.ti85_file || std::uint64_t{name_length} + code_size + type.header.size() + 10 <= max_word;
}

void put_string_file(std::FILE* file, const StringType& type, std::uint16_t first_header_value,
                     std::uint16_t second_header_value, std::string_view name, std::span<const std::uint8_t> code) {
    const std::uint8_t title = title_length(code);
    std::uint16_t checksum = 0;
    // A bare file gets no length fields and no checksum word.
    if (!type.ti85_file) {
        for (const HeaderByte& byte : type.header)
            put_byte_and_sum(header_byte(byte, first_header_value, second_header_value, title), file, checksum);
        put_bytes_and_sum(code, file, checksum);
        return;
    }

    const std::uint64_t name_length = name.size();
    const std::uint64_t string_size = code.size() + type.header.size();
    for (const char c : signature) put_byte(static_cast<std::uint8_t>(c), file);
    for (const std::uint8_t byte : signature_tail) put_byte(byte, file);
    for (const char c : comment) put_byte(static_cast<std::uint8_t>(c), file);
    // Counts the bytes from the next field up to the checksum: four words, two single bytes, the
    // name and the string.
    put_word(name_length + string_size + 10, file);

    // Only from here on do bytes enter the checksum; the checksum word itself is not summed.
    put_word_and_sum(name_length + 4, file, checksum);
    put_word_and_sum(string_size + 2, file, checksum);
    put_byte_and_sum(string_type_id, file, checksum);
    // Only the low byte of the name length is kept; variable_name limits names to eight
    // characters.
    put_byte_and_sum(static_cast<std::uint8_t>(name_length), file, checksum);
    for (const char c : name) put_byte_and_sum(static_cast<std::uint8_t>(c), file, checksum);
    put_word_and_sum(string_size + 2, file, checksum);
    put_word_and_sum(string_size, file, checksum);
    for (const HeaderByte& byte : type.header)
        put_byte_and_sum(header_byte(byte, first_header_value, second_header_value, title), file, checksum);
    put_bytes_and_sum(code, file, checksum);
    put_word(checksum, file);
}

FinishedFiles write_string_file(RunState& state) {
    const StringType& type = *find_string_type(state.type_letter);
    const std::string name = variable_name(state.code_argument);
    const Bytes& code = state.code_file.bytes;
    // Both checks come before the output is opened, so a failed one changes no file.
    if (!fits_length_fields(type, name.size(), code.size())) fail_naming(code_too_large, state.code_file_label);
    // The identity is taken from the path before opening, so an output that is the code file or
    // the listing is refused.
    const std::optional<toolchain::FileIdentity> output_identity = toolchain::identity_of(state.string_file_name);
    if (same_file(output_identity, state.code_file.identity) || same_file(output_identity, state.listing_identity)) {
        fail_naming(output_is_input, state.string_file_name);
    }

    FinishedFiles files;
    files.output = open_replacing(state.string_file_name);
    if (!files.output) fail_naming(cannot_open_output_file, state.string_file_name);
    // A failed write leaves the stream's error flag set, which finish() reports.
    put_string_file(files.output.stream(), type, state.first_header_value, state.second_header_value, name, code);
    if (!files.output.finish()) fail_naming(cannot_write_output_file, state.string_file_name);
    // Only types with an address table rewrite the code file, whose bytes had the table appended.
    if (type.address_table) files.code_file = write_code_file(state.code_file, state.code_file_label);
    files.output_name = state.string_file_name;
    files.code_file_path = state.code_file.path;
    files.code_file_label = state.code_file_label;
    return files;
}

void move_into_place(FinishedFiles& files) {
    // The string file is committed first, so a failure on the code file leaves the new string file
    // in place.
    if (!files.output.commit()) fail_naming(cannot_write_output_file, files.output_name);
    if (!files.code_file) return;
    if (!files.code_file->commit()) fail_naming(cannot_write_input_file, files.code_file_label);
    // The code file is moved last; with its time the string file is not older than it, so a make
    // rule from the code file to the string file does not run again and append a second table.
    copy_modification_time(files.output_name, files.code_file_path);
}

}  // namespace zelmor
