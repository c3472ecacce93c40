#include "codegen/listing_entry.hpp"

#include <array>
#include <cstring>
#include <string>

#include "base/checked_output.hpp"
#include "base/number_format.hpp"

namespace tarnel {
namespace {

// The two hexadecimal digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> hex_pairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (std::size_t byte = 0; byte < pairs.size(); ++byte) pairs[byte] = {digits[byte >> 4], digits[byte & 0xF]};
    return pairs;
}();

void append(std::string& entry, const char* text) { entry.append(text, std::strlen(text)); }

}  // namespace

void list_statement(std::FILE* listing, const Statement& statement, std::span<const std::uint8_t> bytes,
                    std::string& entry) {
    entry.clear();
    const SourcePosition& position = statement.position;
    append(entry, position.line_text);
    entry.push_back('\n');
    append(entry, position.file_name);
    entry.push_back('(');
    append_decimal(entry, position.line_number);
    entry.append(").. ");
    char address[4];
    append(entry, format_number(address, position.location, 16, 3));
    entry.append(": ");
    const std::size_t start = entry.size();
    entry.resize(start + 2 * bytes.size() + 1);
    char* out = entry.data() + start;
    for (const std::uint8_t byte : bytes) {
        std::memcpy(out, hex_pairs[byte].data(), 2);
        out += 2;
    }
    *out = '\n';
    checked_write(listing, entry.data(), entry.size());
}

}  // namespace tarnel
