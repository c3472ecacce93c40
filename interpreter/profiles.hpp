// The behaviours in which the interpreters of the four dialects differ, each a named switch, and
// the profile of each dialect: its switches, frame rate, instructions per frame and stack depth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chip8/dialects.hpp"

namespace tarnel::run {

// How Fx55 and Fx65 leave I: advanced by x + 1 (COSMAC VIP), by x (CHIP-48, SCHIP 1.0), unchanged.
enum class IndexAdvance : std::uint8_t { x_plus_1, x, none };
// When a draw ends the frame: always, never, or in low resolution only (Super Chip).
enum class DisplayWait : std::uint8_t { always, never, low_resolution };

struct Quirks {
    bool shift_in_place = false;  // 8xy6/8xyE shift Vx, else Vy into Vx
    IndexAdvance load_store = IndexAdvance::x_plus_1;
    bool jump_by_x = false;        // Bxnn jumps to xnn + Vx, else nnn + V0
    bool logic_resets_vf = false;  // 8xy1/2/3 clear VF
    bool clip = true;              // sprites clip at the edges, else wrap round
    DisplayWait wait = DisplayWait::always;
    bool count_rows = false;         // extended mode: VF = sprite rows that collided or were clipped
    bool half_pixel_scroll = false;  // low resolution scrolls by half its pixels
};

struct Profile {
    chip8::Dialect dialect;
    Quirks quirks;
    unsigned frame_rate;  // frames (timer ticks) a second
    unsigned instructions_per_frame;
    std::uint8_t stack_depth;
    bool extended_screen;     // the dialect has the 128 x 64 mode
    std::string_view source;  // whose behaviour the profile follows
};

const Profile& profile_of(chip8::Dialect dialect);

// Applies "shift=on,jump=off,memory=x" to the quirks; the error says which item is wrong.
struct QuirksError {
    std::string message;
};
std::optional<QuirksError> apply_quirks(std::string_view list, Quirks& quirks);

// "shift=on,memory=x+1,...": every switch as --quirks takes it.
std::string quirks_text(const Quirks& quirks);

}  // namespace tarnel::run
