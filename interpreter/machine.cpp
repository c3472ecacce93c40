/*
 * Executes CHIP-8 words on a machine of memory, registers, stack, keys and a 128 x 64 pixel
 * buffer. Dispatch goes through a table of 0x10000 handler pointers per dialect, shared by every
 * machine of that dialect and filled on demand by decode, so each word is decoded once per
 * dialect. run fetches a word, moves pc_ past it and calls its handler, optionally reporting to an
 * observer; run_frame runs a frame's instructions and ticks the timers. A machine is running,
 * waiting for a key (ended by set_key), stopped with a reason, or exited; the handlers that stop,
 * wait or exit also end the frame.
 */
#include "interpreter/machine.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>

#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "interpreter/font.hpp"

namespace tarnel::run {
namespace {

using chip8::hex_text;
using chip8::Operation;

// Index-relative accesses are masked with this so that they wrap round memory instead of running
// past it.
constexpr std::uint16_t address_mask = chip8::memory_size - 1;

// Fields of a word, e.g. 8AB4: X is A, Y is B, the byte B4, the address AB4.
constexpr unsigned x_of(std::uint16_t word) { return word >> 8 & 0xF; }
constexpr unsigned y_of(std::uint16_t word) { return word >> 4 & 0xF; }
constexpr std::uint8_t byte_of(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
constexpr std::uint16_t address_of(std::uint16_t word) { return word & 0xFFF; }

std::string at(std::uint16_t address) { return " at " + hex_text(address, 4); }

}  // namespace

// One function per operation, in the order of chip8::Operation; pc_ is already past the word.
struct Machine::Operations {
    // Handlers run after pc_ has moved on, so the word's own address, for messages, is two back.
    static std::uint16_t address_of_word(const Machine& m) { return static_cast<std::uint16_t>(m.pc_ - 2); }
    static std::uint8_t& vx(Machine& m, std::uint16_t word) { return m.registers_.v[x_of(word)]; }
    static std::uint8_t vy(const Machine& m, std::uint16_t word) { return m.registers_.v[y_of(word)]; }
    static void skip_if(Machine& m, bool condition) {
        // A skip steps over one more word on top of the two run already added.
        if (condition) m.pc_ = static_cast<std::uint16_t>(m.pc_ + 2);
    }
    // The result into Vx and then the flag into VF, so that VF as Vx ends up holding the flag.
    static void set_with_flag(Machine& m, std::uint16_t word, unsigned result, bool flag) {
        vx(m, word) = static_cast<std::uint8_t>(result);
        m.registers_.v[0xF] = flag ? 1 : 0;
    }
    static void logic(Machine& m) {
        // Applied after the result, so with X = F the reset overwrites the result.
        if (m.quirks_.logic_resets_vf) m.registers_.v[0xF] = 0;
    }
    static std::uint8_t shift_source(Machine& m, std::uint16_t word) {
        // With the quirk on, VX shifts itself and VY is ignored.
        return m.quirks_.shift_in_place ? vx(m, word) : vy(m, word);
    }
    static void advance_index(Machine& m, std::uint16_t word) {
        switch (m.quirks_.load_store) {
            case IndexAdvance::x_plus_1:
                m.registers_.i = static_cast<std::uint16_t>(m.registers_.i + x_of(word) + 1);
                break;
            case IndexAdvance::x: m.registers_.i = static_cast<std::uint16_t>(m.registers_.i + x_of(word)); break;
            case IndexAdvance::none: break;
        }
    }
    static std::uint8_t& at_index(Machine& m, unsigned offset) {
        return m.memory_[(m.registers_.i + offset) & address_mask];
    }

    static void unknown(Machine& m, std::uint16_t word) {
        m.stop("unknown instruction " + hex_text(word, 4) + at(address_of_word(m)));
    }
    static void clear_screen(Machine& m, std::uint16_t) { m.pixels_.fill(0); }
    static void return_from_call(Machine& m, std::uint16_t) {
        // An empty stack stops the machine; otherwise the saved address is popped into pc_.
        if (m.stack_depth_ == 0) return m.stop("return with an empty stack" + at(address_of_word(m)));
        m.pc_ = m.stack_[--m.stack_depth_];
    }
    static void machine_call(Machine& m, std::uint16_t word) {
        // Machine code cannot run here, so any such call stops the machine.
        m.stop("machine code call " + hex_text(address_of(word), 3) + at(address_of_word(m)) + " cannot run");
    }
    static void jump(Machine& m, std::uint16_t word) { m.pc_ = address_of(word); }
    static void call(Machine& m, std::uint16_t word) {
        // A call at the profile's depth limit stops instead of pushing.
        if (m.stack_depth_ == m.stack_limit_) return m.stop("stack overflow" + at(address_of_word(m)));
        // The pushed pc_ is already past the call, so the return resumes at the next word.
        m.stack_[m.stack_depth_++] = m.pc_;
        m.pc_ = address_of(word);
    }
    static void skip_if_equal_value(Machine& m, std::uint16_t word) { skip_if(m, vx(m, word) == byte_of(word)); }
    static void skip_if_not_equal_value(Machine& m, std::uint16_t word) { skip_if(m, vx(m, word) != byte_of(word)); }
    static void skip_if_equal_register(Machine& m, std::uint16_t word) { skip_if(m, vx(m, word) == vy(m, word)); }
    static void load_value(Machine& m, std::uint16_t word) { vx(m, word) = byte_of(word); }
    static void add_value(Machine& m, std::uint16_t word) {
        // No flag here, and the sum wraps: FF plus 02 leaves 01.
        vx(m, word) = static_cast<std::uint8_t>(vx(m, word) + byte_of(word));
    }
    static void copy_register(Machine& m, std::uint16_t word) { vx(m, word) = vy(m, word); }
    static void or_register(Machine& m, std::uint16_t word) {
        vx(m, word) |= vy(m, word);
        logic(m);
    }
    static void and_register(Machine& m, std::uint16_t word) {
        vx(m, word) &= vy(m, word);
        logic(m);
    }
    static void xor_register(Machine& m, std::uint16_t word) {
        vx(m, word) ^= vy(m, word);
        logic(m);
    }
    static void add_register(Machine& m, std::uint16_t word) {
        const unsigned sum = vx(m, word) + vy(m, word);
        // Carry past 8 bits: F0 plus 20 is 110, so VX gets 10 and VF 1.
        set_with_flag(m, word, sum, sum > 0xFF);
    }
    static void subtract_register(Machine& m, std::uint16_t word) {
        const std::uint8_t x = vx(m, word), y = vy(m, word);
        // VF is 1 when there is no borrow: 5 minus 7 gives FE and VF 0; 7 minus 7 gives 0 and VF
        // 1.
        set_with_flag(m, word, static_cast<unsigned>(x - y), x >= y);
    }
    static void shift_right(Machine& m, std::uint16_t word) {
        const std::uint8_t source = shift_source(m, word);
        set_with_flag(m, word, source >> 1, (source & 1) != 0);
    }
    static void subtract_reversed(Machine& m, std::uint16_t word) {
        const std::uint8_t x = vx(m, word), y = vy(m, word);
        set_with_flag(m, word, static_cast<unsigned>(y - x), y >= x);
    }
    static void shift_left(Machine& m, std::uint16_t word) {
        const std::uint8_t source = shift_source(m, word);
        // The bit shifted out is the flag: 81 gives 02 and VF 1.
        set_with_flag(m, word, static_cast<unsigned>(source << 1), (source & 0x80) != 0);
    }
    static void skip_if_not_equal_register(Machine& m, std::uint16_t word) { skip_if(m, vx(m, word) != vy(m, word)); }
    static void load_index(Machine& m, std::uint16_t word) { m.registers_.i = address_of(word); }
    static void jump_indexed(Machine& m, std::uint16_t word) {
        // The offset register is VX under the quirk, else V0: B300 with the quirk off and V0 = 10
        // jumps to 310.
        const unsigned target = address_of(word) + m.registers_.v[m.quirks_.jump_by_x ? x_of(word) : 0];
        // Address plus register can pass the last address; the machine stops rather than wrapping.
        if (target > address_mask)
            return m.stop("jump outside memory to " + hex_text(target, 4) + at(address_of_word(m)));
        m.pc_ = static_cast<std::uint16_t>(target);
    }
    static void random(Machine& m, std::uint16_t word) {
        // The byte masks the random value: with 0F the result lies in 0 to F.
        vx(m, word) = static_cast<std::uint8_t>(m.random_() & byte_of(word));
    }
    static void draw(Machine& m, std::uint16_t word) {
        m.draw_sprite(vx(m, word), vy(m, word), word & 0xF);
        const DisplayWait wait = m.quirks_.wait;
        // Under the wait quirk a draw ends the frame, either always or in low resolution only.
        if (wait == DisplayWait::always || (wait == DisplayWait::low_resolution && !m.high_resolution_))
            m.frame_ended_ = true;
    }
    // Only the low nibble of VX picks the key.
    static void skip_if_key(Machine& m, std::uint16_t word) { skip_if(m, m.keys_[vx(m, word) & 0xF]); }
    static void skip_unless_key(Machine& m, std::uint16_t word) { skip_if(m, !m.keys_[vx(m, word) & 0xF]); }
    static void read_delay(Machine& m, std::uint16_t word) { vx(m, word) = m.registers_.delay; }
    static void wait_key(Machine& m, std::uint16_t word) {
        // Execution pauses until set_key sees a fresh press; that key then goes into the register
        // saved here.
        m.state_ = MachineState::waiting_for_key;
        m.key_register_ = static_cast<std::uint8_t>(x_of(word));
        m.frame_ended_ = true;
    }
    static void set_delay(Machine& m, std::uint16_t word) { m.registers_.delay = vx(m, word); }
    static void set_sound(Machine& m, std::uint16_t word) { m.registers_.sound = vx(m, word); }
    static void add_index(Machine& m, std::uint16_t word) {
        m.registers_.i = static_cast<std::uint16_t>(m.registers_.i + vx(m, word));
    }
    static void point_small_digit(Machine& m, std::uint16_t word) {
        m.registers_.i = static_cast<std::uint16_t>(small_digits_address + (vx(m, word) & 0xF) * small_digit_size);
    }
    static void point_large_digit(Machine& m, std::uint16_t word) {
        m.registers_.i = static_cast<std::uint16_t>(large_digits_address + (vx(m, word) & 0xF) * large_digit_size);
    }
    static void store_bcd(Machine& m, std::uint16_t word) {
        const std::uint8_t value = vx(m, word);
        // 254 stores 2, 5 and 4 at I, I+1 and I+2, each wrapping round memory.
        at_index(m, 0) = static_cast<std::uint8_t>(value / 100);
        at_index(m, 1) = static_cast<std::uint8_t>(value / 10 % 10);
        at_index(m, 2) = static_cast<std::uint8_t>(value % 10);
    }
    static void store_registers(Machine& m, std::uint16_t word) {
        for (unsigned r = 0; r <= x_of(word); ++r) at_index(m, r) = m.registers_.v[r];
        advance_index(m, word);
    }
    static void load_registers(Machine& m, std::uint16_t word) {
        for (unsigned r = 0; r <= x_of(word); ++r) m.registers_.v[r] = at_index(m, r);
        advance_index(m, word);
    }
    static void save_flags(Machine& m, std::uint16_t word) {
        std::copy_n(m.registers_.v.begin(), x_of(word) + 1, m.flags_.begin());
    }
    static void restore_flags(Machine& m, std::uint16_t word) {
        std::copy_n(m.flags_.begin(), x_of(word) + 1, m.registers_.v.begin());
    }
    // Scrolls move the 128 x 64 screen: in low resolution by as many of its pixels as in extended
    // mode (half a pixel each, as on the calculator), or by twice as many.
    static int low_resolution_factor(const Machine& m) {
        // High resolution moves by screen pixels; low resolution with the half-pixel quirk moves
        // by the same count, half a low-resolution pixel each; without it, by twice as many.
        return m.high_resolution_ || m.quirks_.half_pixel_scroll ? 1 : 2;
    }
    static void scroll_down(Machine& m, std::uint16_t word) {
        // A scroll down by 3 in low resolution without the quirk moves 6 screen rows.
        m.scroll(0, static_cast<int>(word & 0xF) * low_resolution_factor(m));
    }
    static void scroll_right(Machine& m, std::uint16_t) { m.scroll(4 * low_resolution_factor(m), 0); }
    static void scroll_left(Machine& m, std::uint16_t) { m.scroll(-4 * low_resolution_factor(m), 0); }
    static void exit(Machine& m, std::uint16_t) {
        // Once exited, run_frame and step run nothing more and the timers stop.
        m.state_ = MachineState::exited;
        m.frame_ended_ = true;
    }
    // Switching resolution leaves the pixels as they are.
    static void low_resolution(Machine& m, std::uint16_t) { m.high_resolution_ = false; }
    static void high_resolution(Machine& m, std::uint16_t) { m.high_resolution_ = true; }

    // A switch, so that the compiler names an operation without a handler.
    static Handler handler_of(Operation operation) {
        switch (operation) {
            case Operation::clear_screen: return clear_screen;
            case Operation::return_from_call: return return_from_call;
            case Operation::machine_call: return machine_call;
            case Operation::jump: return jump;
            case Operation::call: return call;
            case Operation::skip_if_equal_value: return skip_if_equal_value;
            case Operation::skip_if_not_equal_value: return skip_if_not_equal_value;
            case Operation::skip_if_equal_register: return skip_if_equal_register;
            case Operation::load_value: return load_value;
            case Operation::add_value: return add_value;
            case Operation::copy_register: return copy_register;
            case Operation::or_register: return or_register;
            case Operation::and_register: return and_register;
            case Operation::xor_register: return xor_register;
            case Operation::add_register: return add_register;
            case Operation::subtract_register: return subtract_register;
            case Operation::shift_right: return shift_right;
            case Operation::subtract_reversed: return subtract_reversed;
            case Operation::shift_left: return shift_left;
            case Operation::skip_if_not_equal_register: return skip_if_not_equal_register;
            case Operation::load_index: return load_index;
            case Operation::jump_indexed: return jump_indexed;
            case Operation::random: return random;
            case Operation::draw: return draw;
            case Operation::skip_if_key: return skip_if_key;
            case Operation::skip_unless_key: return skip_unless_key;
            case Operation::read_delay: return read_delay;
            case Operation::wait_key: return wait_key;
            case Operation::set_delay: return set_delay;
            case Operation::set_sound: return set_sound;
            case Operation::add_index: return add_index;
            case Operation::point_small_digit: return point_small_digit;
            case Operation::point_large_digit: return point_large_digit;
            case Operation::store_bcd: return store_bcd;
            case Operation::store_registers: return store_registers;
            case Operation::load_registers: return load_registers;
            case Operation::save_flags: return save_flags;
            case Operation::restore_flags: return restore_flags;
            case Operation::scroll_down: return scroll_down;
            case Operation::scroll_right: return scroll_right;
            case Operation::scroll_left: return scroll_left;
            case Operation::exit: return exit;
            case Operation::low_resolution: return low_resolution;
            case Operation::high_resolution: return high_resolution;
        }
        // Reached only for a value outside the listed operations.
        return unknown;
    }

    using Table = std::array<Handler, 0x10000>;

    // Every word starts out with this handler, which decodes it, puts its operation's handler in
    // its place and runs that: a run decodes only the words it meets, each once.
    static void decode(Machine& m, std::uint16_t word) {
        // Decoded under the machine's dialect; the table belongs to that dialect, so the cached
        // handler holds for every machine sharing it.
        const std::optional<Operation> operation = chip8::operation_under(word, m.dialect_);
        const Handler handler = operation ? handler_of(*operation) : unknown;
        (*m.handlers_)[word] = handler;
        // The handler just stored also runs now, so a word costs a decode only the first time it
        // is met.
        handler(m, word);
    }

    static Table& table_of(chip8::Dialect dialect) {
        // One table per dialect, made on first use and kept for the whole process, indexed by the
        // dialect's value.
        static std::array<std::unique_ptr<Table>, std::size(chip8::dialect_rows)> tables;
        std::unique_ptr<Table>& table = tables[static_cast<std::size_t>(dialect)];
        if (!table) {
            table = std::make_unique<Table>();
            // Every entry starts at decode, so words never met are never decoded.
            table->fill(decode);
        }
        return *table;
    }
};

Machine::Machine(std::span<const std::uint8_t> program, const Profile& profile, const Quirks& quirks,
                 std::uint32_t seed)
    : stack_limit_(profile.stack_depth),
      dialect_(profile.dialect),
      quirks_(quirks),
      random_(seed),
      handlers_(&Operations::table_of(profile.dialect)) {
    // The fonts go to their fixed addresses and the program to program_start, cut at
    // largest_program bytes.
    std::copy(std::begin(small_digits), std::end(small_digits), memory_.begin() + small_digits_address);
    std::copy(std::begin(large_digits), std::end(large_digits), memory_.begin() + large_digits_address);
    std::copy_n(program.begin(), std::min(program.size(), chip8::largest_program),
                memory_.begin() + chip8::program_start);
}

// observed is fixed at compile time, so an unobserved run neither copies the registers nor tests
// the observer on each instruction.
template <bool observed>
void Machine::run(unsigned instructions, InstructionObserver* observer) {
    // Cleared on each call; waiting draws, key waits, exit and stops set it to end the loop early.
    frame_ended_ = false;
    unsigned done = 0;
    for (; done < instructions && !frame_ended_; ++done) {
        const std::uint16_t address = pc_;
        // A word needs two bytes, so pc_ past memory_size - 2 cannot fetch one and stops the
        // machine.
        if (address > chip8::memory_size - 2) {
            stop("instruction outside memory" + at(address));
            break;
        }
        const auto word = static_cast<std::uint16_t>(memory_[address] << 8 | memory_[address + 1]);
        // pc_ moves before the handler runs, so jumps overwrite it, skips add to it and calls push
        // the following address.
        pc_ = static_cast<std::uint16_t>(address + 2);
        if constexpr (observed) {
            // The observer gets the registers as they were before the instruction, and the machine
            // as it is after.
            const Registers before = registers_;
            (*handlers_)[word](*this, word);
            observer->executed(address, word, before, *this);
        } else {
            (*handlers_)[word](*this, word);
        }
    }
    // An instruction that stops the machine is counted; a fetch outside memory is not, as its
    // break skips the increment.
    instructions_run_ += done;
}

void Machine::run_frame(unsigned instructions, InstructionObserver* observer) {
    // A waiting, stopped or exited machine runs nothing here.
    if (state_ == MachineState::running) {
        if (observer != nullptr)
            run<true>(instructions, observer);
        else
            run<false>(instructions, nullptr);
    }
    // Timers tick once per frame while running or waiting; a machine that stopped or exited during
    // this frame's run does not tick.
    if (state_ == MachineState::running || state_ == MachineState::waiting_for_key) {
        if (registers_.delay > 0) --registers_.delay;
        if (registers_.sound > 0) --registers_.sound;
    }
}

void Machine::step(InstructionObserver* observer) {
    // A single instruction; unlike run_frame this leaves the timers alone.
    if (state_ != MachineState::running) return;
    if (observer != nullptr)
        run<true>(1, observer);
    else
        run<false>(1, nullptr);
}

void Machine::set_key(unsigned key, bool down) {
    // Keys wrap to 0 to F: key 17 is key 1.
    key &= 0xF;
    // Only a press of a key not already down ends a wait, so a held key does not satisfy it; the
    // key number goes into the saved register.
    if (down && !keys_[key] && state_ == MachineState::waiting_for_key) {
        registers_.v[key_register_] = static_cast<std::uint8_t>(key);
        state_ = MachineState::running;
    }
    keys_[key] = down;
}

// Ending the frame makes run leave its loop right after the stopping instruction.
void Machine::stop(std::string reason) {
    state_ = MachineState::stopped;
    stop_reason_ = std::move(reason);
    frame_ended_ = true;
}

// Low resolution draws each pixel as a 2 x 2 square. A sprite's start wraps round the screen; its
// pixels beyond an edge are clipped or wrap round. In extended mode with rows counted, VF is the
// number of sprite rows that hit a lit pixel or fell off the bottom, else 1 for any hit.
void Machine::draw_sprite(unsigned x, unsigned y, unsigned height) {
    const bool high = high_resolution_;
    const unsigned scale = high ? 1 : 2;
    // Width and height in the current resolution's pixels: 128 x 64 in high resolution, 64 x 32 in
    // low.
    const unsigned width = display_width / scale, screen_height = display_height / scale;
    const bool large = height == 0;
    const unsigned rows = large ? 16 : height;
    // A height-0 sprite has 16 rows, two bytes wide only in high resolution, one in low.
    const unsigned row_bytes = large && high ? 2 : 1;
    // Only the start wraps here: x = 70 in low resolution starts at column 6.
    const unsigned left = x % width, top = y % screen_height;
    unsigned counted_rows = 0;
    bool hit = false;
    for (unsigned row = 0; row < rows; ++row) {
        unsigned line = top + row;
        // With clip, the rows still to come count as fallen off the bottom and drawing ends: y =
        // 60 with 16 rows in high resolution stops at row 4 and adds 12.
        if (line >= screen_height) {
            if (quirks_.clip) {
                counted_rows += rows - row;
                break;
            }
            line -= screen_height;
        }
        bool row_hit = false;
        for (unsigned byte = 0; byte < row_bytes; ++byte) {
            const std::uint8_t bits = memory_[(registers_.i + row * row_bytes + byte) & address_mask];
            for (unsigned bit = 0; bit < 8; ++bit) {
                if ((bits & (0x80u >> bit)) == 0) continue;
                unsigned column = left + byte * 8 + bit;
                // A lit bit past the right edge is dropped with clip, otherwise it wraps to the
                // left side.
                if (column >= width) {
                    if (quirks_.clip) continue;
                    column -= width;
                }
                // Each sprite pixel flips a scale-by-scale square; a hit is any already-lit pixel
                // in it.
                for (unsigned dy = 0; dy < scale; ++dy)
                    for (unsigned dx = 0; dx < scale; ++dx) {
                        std::uint8_t& pixel = pixels_[(line * scale + dy) * display_width + column * scale + dx];
                        row_hit = row_hit || pixel != 0;
                        pixel ^= 1;
                    }
            }
        }
        if (row_hit) ++counted_rows;
        hit = hit || row_hit;
    }
    // In high resolution with count_rows, VF is the row count; otherwise, and always in low
    // resolution, 1 for any hit.
    registers_.v[0xF] = static_cast<std::uint8_t>(high && quirks_.count_rows ? counted_rows : hit ? 1 : 0);
}

void Machine::scroll(int right, int down) {
    // A fresh buffer, so every pixel whose source lies off screen ends up dark, and reads never
    // see pixels already moved.
    Pixels moved{};
    for (int row = 0; row < display_height; ++row)
        for (int column = 0; column < display_width; ++column) {
            // A negative right moves left; right = 4 sets column 4 from column 0 and leaves
            // columns 0 to 3 dark.
            const int from_row = row - down, from_column = column - right;
            if (from_row >= 0 && from_row < display_height && from_column >= 0 && from_column < display_width)
                moved[static_cast<std::size_t>(row * display_width + column)] =
                    pixels_[static_cast<std::size_t>(from_row * display_width + from_column)];
        }
    pixels_ = moved;
}

}  // namespace tarnel::run
