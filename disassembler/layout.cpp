#include "disassembler/layout.hpp"

#include <algorithm>

#include "chip8/address_space.hpp"
#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "disassembler/word_forms.hpp"

namespace tarnel::dis {
namespace {

// How execution goes on after an instruction word.
enum class Step : std::uint8_t { next, skip, jump, call, table, load_index, stop };

// The first of the word's forms is taken as its own machine form; a word that no form encodes
// gives null, which step_of turns into a stop.
const chip8::InstructionForm* own_form(std::uint16_t word) {
    const WordForms forms = forms_of_word(word);
    return forms.count == 0 ? nullptr : forms.forms.front().form->machine;
}

// The word's own form decides, whatever the dialect.
Step step_of(std::uint16_t word) {
    const chip8::InstructionForm* own = own_form(word);
    if (own == nullptr) return Step::stop;
    switch (own->flow) {
        case chip8::Flow::falls_through:
            return own->operation == chip8::Operation::load_index ? Step::load_index : Step::next;
        case chip8::Flow::skip: return Step::skip;
        case chip8::Flow::jump: return Step::jump;
        case chip8::Flow::call: return Step::call;
        case chip8::Flow::indexed_jump: return Step::table;
        // Return and exit flows fall through the switch to stop, which ends that path.
        case chip8::Flow::return_from_call:
        case chip8::Flow::exit: break;
    }
    return Step::stop;
}

// Instructions after which control always reaches the next word; v0_bound and entry_shape walk
// only across these and calls.
bool straight(Step step) { return step == Step::next || step == Step::load_index; }

// The most a table entry runs to, and the most words looked back for V0's values or on for a draw.
constexpr std::size_t longest_entry = 8;
// This also bounds note_use: it looks at addresses below load + 32, that is at most 15 words after
// the LD I.
constexpr std::size_t words_looked_at = 16;

// What the instructions after an LD I do with the bytes there.
enum class Use : std::uint8_t { unknown, drawn, read };

struct DataUse {
    Use use = Use::unknown;
    std::uint8_t height = 0;  // of a draw: its rows, 0 for a 16 by 16 sprite
};

// Where a byte stands in the kept instructions.
enum class Role : std::uint8_t { data, start, second };

// ran_on lets follow_flow stop at a zero word reached by falling through, while a jump or call
// straight to a zero word still counts it as code.
struct Pending {
    std::uint32_t address;
    bool ran_on;  // from the instruction before it, not a jump or a call
};

// Joins hex_text of each address, width 4, with ", " between, in the order given.
std::string address_list(const std::vector<std::uint16_t>& addresses) {
    std::string text;
    for (const std::uint16_t address : addresses) text += (text.empty() ? "" : ", ") + chip8::hex_text(address, 4);
    return text;
}

// Built for one run() call, which moves layout_ out; lay_out creates a fresh one per program.
class Analysis {
public:
    // Each per-byte vector gets one entry per program byte; statically_reached_ is filled later by
    // copying reached_.
    Analysis(std::span<const std::uint8_t> program, const Guidance& guidance)
        : program_(program),
          guidance_(guidance),
          reached_(program.size()),
          table_base_(program.size()),
          data_(program.size()),
          roles_(program.size()),
          uses_(program.size()) {}

    Layout run() {
        mark_data();
        // The start is seeded only when there is at least one byte; pending_ is a stack, so the
        // guidance addresses pushed after it are taken first.
        if (!program_.empty()) pending_.push_back({chip8::program_start, false});
        for (const std::uint16_t address : guidance_.code) pending_.push_back({address, false});
        follow_flow();
        // Snapshot of what the flow reaches from the start and the user's code addresses, before
        // run coverage adds more; run_comment compares against it to flag instructions reached
        // only at run time.
        statically_reached_ = reached_;
        // Every executed offset is seeded, not only entry points; those already reached are
        // skipped at once in follow_flow.
        if (guidance_.coverage != nullptr)
            for (std::size_t offset = 0; offset < program_.size(); ++offset)
                if ((mark_at(offset) & chip8::mark::executed) != 0)
                    pending_.push_back({static_cast<std::uint32_t>(chip8::program_start + offset), false});
        follow_flow();
        keep_instructions();
        layout_.labels.resize(program_.size());
        // A start on the last byte has no second byte to read, so it refers to nothing.
        for (std::size_t offset = 0; offset < program_.size(); ++offset)
            if (roles_[offset] == Role::start && offset + 1 < program_.size()) refer_from(offset);
        write_statements();
        return std::move(layout_);
    }

private:
    // The lower check comes first so the unsigned difference never wraps; any address below
    // program_start is outside.
    bool inside(std::uint32_t address) const {
        return address >= chip8::program_start && address - chip8::program_start < program_.size();
    }
    // An instruction word needs both of its bytes in the program; a start on the last byte is
    // reached but never decoded.
    bool holds_word(std::uint32_t address) const { return inside(address) && inside(address + 1); }
    std::uint16_t word_at(std::uint32_t address) const {
        const std::size_t offset = address - chip8::program_start;
        // Big-endian: the byte at the lower address is the high half, e.g. bytes 0x6A 0x05 give
        // 0x6A05.
        return static_cast<std::uint16_t>(program_[offset] << 8 | program_[offset + 1]);
    }
    std::uint8_t mark_at(std::size_t offset) const {
        // Coverage marks are indexed by machine address, so the offset is shifted by
        // program_start; with no coverage every mark reads 0.
        return guidance_.coverage == nullptr ? 0 : guidance_.coverage->marks[chip8::program_start + offset];
    }

    // Bytes the user says are data, and bytes a run read and never executed.
    void mark_data() {
        for (const auto& [first, last] : guidance_.data)
            for (std::uint32_t address = first; address <= last; ++address)
                if (inside(address)) data_[address - chip8::program_start] = true;
        // Only bytes with the read bit set and the executed bit clear count as data; a byte both
        // read and executed stays open to the flow.
        for (std::size_t offset = 0; offset < program_.size(); ++offset)
            if ((mark_at(offset) & (chip8::mark::read | chip8::mark::executed)) == chip8::mark::read)
                data_[offset] = true;
    }

    void follow_flow() {
        while (!pending_.empty()) {
            const Pending next = pending_.back();
            pending_.pop_back();
            // Targets outside the program are dropped here; refer_from still records them in
            // outside.
            if (!inside(next.address)) continue;
            const std::size_t offset = next.address - chip8::program_start;
            // Each offset is taken once, which ends loops; a data byte blocks the flow, even at an
            // address the guidance names as code.
            if (reached_[offset] || data_[offset]) continue;
            // An instruction the run never executed is none when its second byte is data.
            const bool ran = (mark_at(offset) & chip8::mark::executed) != 0;
            // A byte the run executed passes even when the byte after it is data.
            if (!ran && offset + 1 < program_.size() && data_[offset + 1]) continue;
            // Only an arrival by falling through or skipping stops at 0x0000; a jump or call to a
            // zero word still reaches it.
            if (next.ran_on && holds_word(next.address) && word_at(next.address) == 0) continue;
            reached_[offset] = true;
            // A lone last byte is marked reached without a step, so write_statements gives it a
            // one-byte code statement.
            if (holds_word(next.address)) take_step(next.address);
        }
    }

    void take_step(std::uint32_t address) {
        const std::uint16_t word = word_at(address);
        // The word's address field; only the jump, call and table cases use it.
        const std::uint32_t target = word & chip8::field::address;
        switch (step_of(word)) {
            case Step::next:
            case Step::load_index: pending_.push_back({address + 2, true}); break;
            // Both outcomes of a skip are followed: the next word and the one after it, both as
            // ran-on.
            case Step::skip:
                pending_.push_back({address + 2, true});
                pending_.push_back({address + 4, true});
                break;
            case Step::jump: pending_.push_back({target, false}); break;
            case Step::call:
                pending_.push_back({target, false});
                // The word after a CALL is followed as ran-on, so a zero word there ends that
                // path.
                pending_.push_back({address + 2, true});
                break;
            case Step::table: follow_table(address, target); break;
            case Step::stop: break;
        }
    }

    // The own forms of a table entry's instructions, through its JP or RET; none when it takes
    // another shape (a skip, a word no form encodes, a zero word, too long).
    std::vector<const chip8::InstructionForm*> entry_shape(std::uint32_t entry) const {
        std::vector<const chip8::InstructionForm*> shape;
        // At most longest_entry words; an entry with no JP, RET or EXIT within them, or one
        // running off the program, gives an empty shape.
        for (std::uint32_t address = entry; holds_word(address) && shape.size() < longest_entry; address += 2) {
            const std::uint16_t word = word_at(address);
            const Step step = step_of(word);
            if (word == 0 || own_form(word) == nullptr) return {};
            shape.push_back(own_form(word));
            // Here a stop can only be a return or exit, since words with no form were refused
            // above; the closing JP or RET is part of the shape.
            if (step == Step::jump || step == Step::stop) return shape;
            // A skip or a JP V0 inside an entry makes it unusable as a template; CALL and straight
            // steps continue.
            if (!straight(step) && step != Step::call) return {};
        }
        return {};
    }

    // Compares forms only, not operands, so entries such as JP 300 and JP 310 match each other.
    bool has_shape(std::uint32_t entry, const std::vector<const chip8::InstructionForm*>& shape) const {
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const std::uint32_t address = entry + 2 * static_cast<std::uint32_t>(i);
            if (!holds_word(address) || word_at(address) == 0 || own_form(word_at(address)) != shape[i]) return false;
        }
        return true;
    }

    // The most V0 can hold at the JP V0, from the straight run of instructions before it that
    // set it in simple ways; none when it could be anything.
    std::optional<unsigned> v0_bound(std::uint32_t jump) const {
        // Walks back over at most 16 straight words before the JP V0 to find where the straight
        // run begins; the bound is then computed forward from there.
        std::uint32_t first = jump;
        for (std::size_t looked = 0; looked < words_looked_at && first >= chip8::program_start + 2 &&
                                     holds_word(first - 2) && straight(step_of(word_at(first - 2)));
             ++looked)
            first -= 2;
        // Starts unknown: if nothing in the run sets V0 to a constant, V0 could be anything and
        // the table is walked by shape alone.
        std::optional<unsigned> bound;
        for (std::uint32_t address = first; address < jump; address += 2) {
            const std::uint16_t word = word_at(address);
            const unsigned x = word >> 8 & 0xF;
            const unsigned y = word >> 4 & 0xF;
            const unsigned kk = word & 0xFF;
            switch (word >> 12) {
                // LD V0, kk and RND V0, kk both leave V0 at most kk.
                case 0x6:
                case 0xC:
                    if (x == 0) bound = kk;
                    break;
                case 0x7:
                    // ADD V0, kk raises the bound; a sum past 0xFF could wrap, so the bound is
                    // dropped, e.g. 0xF0 + 0x20 = 0x110 resets it.
                    if (x == 0 && bound) bound = *bound + kk <= 0xFF ? std::optional(*bound + kk) : std::nullopt;
                    break;
                case 0x8:
                    if (x != 0) break;
                    if ((word & 0xF) == 0x2) break;  // AND only clears bits
                    // SHR V0 with y 0 halves the bound and SHL V0 with y 0 doubles it while it
                    // stays within a byte, e.g. 0x30 gives 0x18 or 0x60; any other 8xy operation
                    // on V0 makes it unknown.
                    if ((word & 0xF) == 0x6 && y == 0 && bound)
                        bound = *bound / 2;
                    else if ((word & 0xF) == 0xE && y == 0 && bound && *bound * 2 <= 0xFF)
                        bound = *bound * 2;
                    else
                        bound.reset();
                    break;
                case 0xF:
                    // LD V0, DT and LD V0, K give unknown values; Fx65 and Fx85 load registers
                    // from V0 up, so they make V0 unknown for any x.
                    if (kk == 0x07 || kk == 0x0A) {
                        if (x == 0) bound.reset();
                    } else if (kk == 0x65 || kk == 0x85) {
                        bound.reset();
                    }
                    break;
                default: break;
            }
        }
        return bound;
    }

    void follow_table(std::uint32_t jump, std::uint32_t base) {
        // Each base is followed once, however many JP V0 words use it.
        if (!inside(base) || table_base_[base - chip8::program_start]) return;
        table_base_[base - chip8::program_start] = true;
        // The base itself is pushed as code even when no entry shape is found.
        pending_.push_back({base, false});
        const std::vector<const chip8::InstructionForm*> shape = entry_shape(base);
        if (shape.empty()) return;
        const auto stride = static_cast<std::uint32_t>(2 * shape.size());
        const std::optional<unsigned> bound = v0_bound(jump);
        // Entries after the first are taken while they match the shape and their distance from
        // base stays within the bound, since JP V0 adds V0 to the base; e.g. with 4-byte entries
        // and V0 at most 8, base+4 and base+8 are taken but base+12 is not.
        for (std::uint32_t entry = base + stride; (!bound || entry - base <= *bound) && has_shape(entry, shape);
             entry += stride)
            pending_.push_back({entry, false});
    }

    void keep_instructions() {
        // free is the first offset past the last kept instruction; a reached offset below it is
        // that instruction's second byte and is dropped, so of two overlapping instructions the
        // lower wins, e.g. starts reached at 0 and 1 keep 0 and make 1 its second byte.
        std::size_t free = 0;
        for (std::size_t offset = 0; offset < program_.size(); ++offset) {
            if (!reached_[offset] || offset < free) continue;
            roles_[offset] = Role::start;
            if (offset + 1 < program_.size()) roles_[offset + 1] = Role::second;
            free = offset + 2;
        }
    }

    void refer_from(std::size_t offset) {
        const auto address = static_cast<std::uint32_t>(chip8::program_start + offset);
        const std::uint16_t word = word_at(address);
        const Step step = step_of(word);
        // Only these four steps carry an address operand that gets a label; the others are
        // ignored.
        if (step != Step::jump && step != Step::call && step != Step::table && step != Step::load_index) return;
        const std::uint16_t target = word & chip8::field::address;
        if (!inside(target)) {
            const LabelKind kind = step == Step::load_index ? LabelKind::data : LabelKind::code;
            const auto [entry, added] = layout_.outside.try_emplace(target, kind);
            if (kind == LabelKind::code) entry->second = kind;
            return;
        }
        const std::size_t target_offset = target - chip8::program_start;
        // A target on an instruction's second byte is named by that instruction's label, and the
        // reference is written as the label plus 1.
        const std::size_t named = roles_[target_offset] == Role::second ? target_offset - 1 : target_offset;
        std::optional<LabelKind>& label = layout_.labels[named];
        // A target that is not an instruction start is data, whichever step refers to it.
        if (roles_[named] != Role::start) {
            label = LabelKind::data;
        } else if (step == Step::call && named == target_offset) {
            label = LabelKind::subroutine;
            // Each CALL word adds its own address to the list for its target.
            layout_.callers[target].push_back(static_cast<std::uint16_t>(address));
        } else if (label != LabelKind::subroutine) {
            label = LabelKind::code;
        }
        // Uses are noted only for data targets; a target on an instruction's second byte names
        // that instruction, so it never reaches here.
        if (step == Step::load_index && roles_[named] != Role::start) note_use(address, target_offset);
    }

    // A draw or a load after the LD I, in the straight run of instructions that follows it.
    void note_use(std::uint32_t load, std::size_t target_offset) {
        DataUse& use = uses_[target_offset];
        for (std::uint32_t address = load + 2;
             use.use != Use::drawn && address < load + 2 * words_looked_at && holds_word(address) &&
             roles_[address - chip8::program_start] == Role::start;
             address += 2) {
            const std::uint16_t word = word_at(address);
            const chip8::InstructionForm* own = own_form(word);
            if (own == nullptr || step_of(word) == Step::load_index) return;
            if (own->operation == chip8::Operation::draw) {
                // The DRW's low nibble is the row count; 0 means the 16 by 16 sprite that
                // write_picture lays out two bytes a row.
                use = {Use::drawn, static_cast<std::uint8_t>(word & 0xF)};
                return;
            }
            if (own->operation == chip8::Operation::load_registers || own->operation == chip8::Operation::store_bcd ||
                own->operation == chip8::Operation::store_registers || own->operation == chip8::Operation::add_index)
                use.use = Use::read;
            if (use.use == Use::read) return;
            const Step step = step_of(word);
            // Jumps, calls and tables end the straight run; skips are walked through.
            if (step != Step::next && step != Step::skip) return;
        }
    }

    // Statements are appended in address order; the braced values follow Statement's members:
    // address, size, code, picture, frame_start, note, comment.
    Statement& add(std::size_t offset, std::size_t size, bool code) {
        return layout_.statements.emplace_back(Statement{static_cast<std::uint16_t>(chip8::program_start + offset),
                                                         static_cast<std::uint8_t>(size),
                                                         code,
                                                         false,
                                                         false,
                                                         {},
                                                         {}});
    }

    void write_statements() {
        for (std::size_t offset = 0; offset < program_.size();) {
            if (roles_[offset] == Role::start) {
                // A start on the last byte gives a one-byte code statement.
                const std::size_t size = std::min<std::size_t>(2, program_.size() - offset);
                add(offset, size, true).comment = run_comment(offset, size);
                offset += size;
                continue;
            }
            // A data run extends to the next instruction start, so write_data sees each stretch
            // between instructions whole.
            std::size_t end = offset;
            while (end < program_.size() && roles_[end] != Role::start) ++end;
            write_data(offset, end);
            offset = end;
        }
    }

    // Where the run and the flow disagree about an instruction: it ran though the flow never
    // reaches it, or the program wrote its bytes.
    std::string run_comment(std::size_t offset, std::size_t size) const {
        std::string text;
        // Run-only reachability is judged against the snapshot taken before the coverage seeding.
        if (!statically_reached_[offset] && (mark_at(offset) & chip8::mark::executed) != 0)
            text = "reached only at run time";
        std::vector<std::uint16_t> writers;
        // Collects the distinct writers of all the statement's bytes, then sorts them, e.g.
        // {0x3A0} and {0x3A0, 0x210} give the list 0x210, 0x3A0.
        for (std::size_t byte = offset; guidance_.coverage != nullptr && byte < offset + size; ++byte)
            for (const std::uint16_t writer : guidance_.coverage->writers[chip8::program_start + byte])
                if (std::find(writers.begin(), writers.end(), writer) == writers.end()) writers.push_back(writer);
        std::sort(writers.begin(), writers.end());
        if (!writers.empty())
            text += (text.empty() ? "" : "; ") + std::string("written by the program at ") + address_list(writers);
        return text;
    }

    // Data from begin to end, cut at every label: a drawn sprite in the draw's width, frame by
    // frame; bytes an LD I points at with no use seen a row a line; the rest in lines of eight.
    void write_data(std::size_t begin, std::size_t end) {
        for (std::size_t offset = begin; offset < end;) {
            std::size_t part_end = offset + 1;
            while (part_end < end && !layout_.labels[part_end]) ++part_end;
            const std::size_t first_statement = layout_.statements.size();
            const DataUse use = uses_[offset];
            if (layout_.labels[offset] && use.use == Use::drawn) {
                write_picture(offset, part_end, use.height);
            } else {
                // Only a labelled part with unknown use gets single-byte rows, up to sprite_rows
                // of them, and the rest goes in lines of data_line_bytes, e.g. a 40-byte part
                // gives 32 rows and one line of 8; other parts go straight to lines.
                const std::size_t rows =
                    layout_.labels[offset] && use.use == Use::unknown ? std::min(sprite_rows, part_end - offset) : 0;
                for (std::size_t row = 0; row < rows; ++row) add(offset + row, 1, false);
                for (std::size_t line = offset + rows; line < part_end; line += data_line_bytes)
                    add(line, std::min(data_line_bytes, part_end - line), false);
            }
            // Only unlabelled parts are checked, since a label means something refers to the
            // bytes; the note goes on the part's first statement.
            if (!layout_.labels[offset] && possible_code(offset, part_end))
                layout_.statements[first_statement].note = "possibly code never reached";
            offset = part_end;
        }
    }

    void write_picture(std::size_t begin, std::size_t end, std::uint8_t height) {
        // Height 0 is the 16 by 16 sprite, two bytes a row and 32 bytes a frame; otherwise one
        // byte a row and height bytes a frame, e.g. height 5 over 15 bytes marks frame starts at
        // the 6th and 11th rows.
        const std::size_t width = height == 0 ? 2 : 1;
        const std::size_t frame = height == 0 ? 32 : height;
        for (std::size_t line = begin; line < end; line += width) {
            Statement& row = add(line, std::min(width, end - line), false);
            row.picture = true;
            // The frame > 1 test keeps a one-row sprite from marking every row.
            row.frame_start = frame > 1 && line != begin && (line - begin) % frame == 0;
        }
    }

    // Bytes no flow reaches that read as a few instructions ending in a JP or RET.
    bool possible_code(std::size_t begin, std::size_t end) const {
        std::size_t words = 0;
        // Reads in word steps from the part's first byte; a trailing odd byte is never read.
        for (std::size_t offset = begin; offset + 1 < end; offset += 2) {
            const std::uint16_t word = word_at(static_cast<std::uint32_t>(chip8::program_start + offset));
            const chip8::InstructionForm* own = own_form(word);
            // A word with no form, or a SYS word, rules out code.
            if (own == nullptr || own->operation == chip8::Operation::machine_call) return false;
            ++words;
            const Step step = step_of(word);
            const bool refers =
                step == Step::jump || step == Step::call || step == Step::table || step == Step::load_index;
            // A referring word whose address lies outside the program also rules out code.
            if (refers && !inside(word & chip8::field::address)) return false;
            // A JP or RET after at least one other word counts as code; a lone JP or RET does not,
            // and reaching the part's end without one gives false.
            if (step == Step::jump || own->operation == chip8::Operation::return_from_call) return words >= 2;
        }
        return false;
    }

    std::span<const std::uint8_t> program_;
    const Guidance& guidance_;
    // Every instruction start the flow found, overlapping ones included; roles_ settles the
    // overlaps.
    std::vector<bool> reached_;
    std::vector<bool> statically_reached_;
    // Bases of jump tables already followed, by offset.
    std::vector<bool> table_base_;
    std::vector<bool> data_;
    std::vector<Role> roles_;
    std::vector<DataUse> uses_;
    std::vector<Pending> pending_;
    Layout layout_;
};

}  // namespace

// The analysis keeps a reference to guidance, which lives for the whole call.
Layout lay_out(std::span<const std::uint8_t> program, const Guidance& guidance) {
    return Analysis(program, guidance).run();
}

}  // namespace tarnel::dis
