// Code and data told apart by following the flow from 0x200, and the statements and labels the
// source is written in.
//
// Jumps, calls and skips (both ways) lead on, returns and EXIT end the way, a word that no form
// encodes ends it too. JP V0, addr makes addr a jump table: its first entry, and each next entry
// while it is a JP, are code. A byte the flow never reaches is data. Where two instructions the
// flow reaches overlap, the lower one is kept, and the other is reached as its second byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace tarnel::dis {

struct Statement {
    std::uint16_t address = 0;
    std::uint8_t size = 0;  // an instruction word 2, a lone last byte reached as code 1, data 1 to 8
    bool code = false;
};

// A label's kind, which is also the first letter of its name: L for code, D for data.
enum class LabelKind : char { code = 'L', data = 'D' };

struct Layout {
    std::vector<Statement> statements;  // in address order, together the whole program
    // By program offset: the kind of the label that names the statement starting there, if any.
    // A reference to the second byte of an instruction is to the instruction's label plus 1.
    std::vector<std::optional<LabelKind>> labels;
    std::map<std::uint16_t, LabelKind> outside;  // referenced addresses outside the program
};

// Data that an LD I refers to is written a byte a line (sprite rows) for up to this many bytes.
inline constexpr std::size_t sprite_rows = 32;
inline constexpr std::size_t data_line_bytes = 8;

Layout lay_out(std::span<const std::uint8_t> program);

}  // namespace tarnel::dis
