// Building test inputs: byte strings from text and hex bytes, and the files of the assembler's
// end-to-end cases.
#pragma once

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel::dis::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline Bytes operator+(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An HP48 binary object's 13 header bytes with this letter and these last three bytes, which
// hold the prolog's last nibble and the five of the length field.
inline Bytes object_header(char letter, std::initializer_list<std::uint8_t> length_bytes) {
    return bytes_of(std::string("HPHP48-") + letter) + Bytes{0x2C, 0x2A} + Bytes(length_bytes);
}

// The target file an end-to-end case of the assembler expects.
inline Bytes case_target(const std::string& case_name) {
    std::ifstream file(std::string(ASSEMBLER_CASES_DIR) + "/" + case_name + "/expected.target", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace tarnel::dis::testing
