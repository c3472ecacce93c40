// Code and data told apart by following the flow from 0x200, and the statements and labels the
// source is written in.
//
// Jumps, calls and skips (both ways) lead on, returns and EXIT end the way, a word that no form
// encodes ends it too, and so does a zero word reached by running on (a cleared buffer, not a
// string of SYS #000). JP V0, addr makes addr a jump table: its first entry runs to its first JP
// or RET, and the next entries at that stride are code while they keep its shape and stay within
// the values V0 can hold there. A byte the flow never reaches is data. Where two instructions the
// flow reaches overlap, the lower one is kept, and the other is reached as its second byte.
//
// Guidance overrides the flow: addresses the user or a run says are code start more ways, and
// addresses said to be data (read by a run and never executed) end them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chip8/coverage.hpp"

namespace tarnel::dis {

struct Statement {
    std::uint16_t address = 0;
    std::uint8_t size = 0;  // an instruction word 2, a lone last byte reached as code 1, data 1 to 8
    bool code = false;
    bool picture = false;      // data drawn as a sprite, its bytes side by side in one row
    bool frame_start = false;  // a sprite's next frame begins here
    std::string note;          // a comment line above the statement
    std::string comment;       // a comment at the end of an instruction's line
};

// A label's kind, which is also the first letter of its name: S for a subroutine (a CALL target),
// L for other code, D for data.
enum class LabelKind : char { subroutine = 'S', code = 'L', data = 'D' };

struct Layout {
    std::vector<Statement> statements;  // in address order, together the whole program
    // By program offset: the kind of the label that names the statement starting there, if any.
    // A reference to the second byte of an instruction is to the instruction's label plus 1.
    std::vector<std::optional<LabelKind>> labels;
    std::map<std::uint16_t, LabelKind> outside;                   // referenced addresses outside the program
    std::map<std::uint16_t, std::vector<std::uint16_t>> callers;  // by subroutine: the CALLs to it
};

struct Guidance {
    std::vector<std::uint16_t> code;                            // addresses of instructions
    std::vector<std::pair<std::uint16_t, std::uint16_t>> data;  // first and last addresses
    const chip8::Coverage* coverage = nullptr;                  // what a run did
};

// Data that an LD I refers to and no draw or load is seen reading is written a byte a line for up
// to this many bytes.
inline constexpr std::size_t sprite_rows = 32;
inline constexpr std::size_t data_line_bytes = 8;

Layout lay_out(std::span<const std::uint8_t> program, const Guidance& guidance = {});

}  // namespace tarnel::dis
