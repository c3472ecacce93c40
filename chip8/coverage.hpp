// What a run did at each address of memory: executed an instruction starting there, read the byte
// as data through I, wrote it. Kept as text, one line per run of addresses with the same marks:
//
//     tarnel coverage 1
//     200-2A3 x
//     2A4-2AB r
//     2AC-2AD xw 20E 214
//
// The first line names the format; then each line is an address or a range FIRST-LAST in hex, its
// marks (x executed, r read, w written, in any order, at least one) and, for written addresses,
// the addresses of the instructions that wrote them. Blank lines and lines from '#' are skipped.
// Files merge by uniting the marks and the writers, so the runs of several key scripts add up.
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "chip8/address_space.hpp"

namespace chip8 {

namespace mark {
inline constexpr std::uint8_t executed = 1;
inline constexpr std::uint8_t read = 2;
inline constexpr std::uint8_t written = 4;
}  // namespace mark

struct Coverage {
    std::vector<std::uint8_t> marks = std::vector<std::uint8_t>(memory_size);  // by address
    std::vector<std::set<std::uint16_t>> writers = std::vector<std::set<std::uint16_t>>(memory_size);

    void add(std::uint16_t address, std::uint8_t marks_to_add);
    void add_writer(std::uint16_t address, std::uint16_t writer);
    void merge(const Coverage& other);
};

class CoverageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws CoverageError naming the line and what is wrong with it.
Coverage read_coverage(std::string_view text);
std::string coverage_text(const Coverage& coverage);

}  // namespace chip8
