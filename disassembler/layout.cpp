#include "layout.hpp"

#include <algorithm>

#include "chip8/address_space.hpp"
#include "chip8/instruction_forms.hpp"
#include "word_forms.hpp"

namespace tarnel::dis {
namespace {

// How execution goes on after an instruction word.
enum class Step : std::uint8_t { next, skip, jump, call, table, load_index, stop };

// The word's own form decides, whatever the dialect.
Step step_of(std::uint16_t word) {
    const WordForms forms = forms_of_word(word);
    if (forms.count == 0) return Step::stop;
    const chip8::InstructionForm& own = *forms.forms.front().form->machine;
    switch (own.flow) {
        case chip8::Flow::falls_through:
            return own.operation == chip8::Operation::load_index ? Step::load_index : Step::next;
        case chip8::Flow::skip: return Step::skip;
        case chip8::Flow::jump: return Step::jump;
        case chip8::Flow::call: return Step::call;
        case chip8::Flow::indexed_jump: return Step::table;
        case chip8::Flow::return_from_call:
        case chip8::Flow::exit: break;
    }
    return Step::stop;
}

// Where a byte stands in the kept instructions.
enum class Role : std::uint8_t { data, start, second };

class Analysis {
public:
    explicit Analysis(std::span<const std::uint8_t> program)
        : program_(program), reached_(program.size()), table_base_(program.size()), roles_(program.size()) {}

    Layout run() {
        follow_flow();
        keep_instructions();
        layout_.labels.resize(program_.size());
        for (std::size_t offset = 0; offset < program_.size(); ++offset)
            if (roles_[offset] == Role::start && offset + 1 < program_.size()) refer_from(offset);
        write_statements();
        return std::move(layout_);
    }

private:
    bool inside(std::uint32_t address) const {
        return address >= chip8::program_start && address - chip8::program_start < program_.size();
    }
    bool holds_word(std::uint32_t address) const { return inside(address) && inside(address + 1); }
    std::uint16_t word_at(std::uint32_t address) const {
        const std::size_t offset = address - chip8::program_start;
        return static_cast<std::uint16_t>(program_[offset] << 8 | program_[offset + 1]);
    }

    void follow_flow() {
        if (!program_.empty()) pending_.push_back(chip8::program_start);
        while (!pending_.empty()) {
            const std::uint32_t address = pending_.back();
            pending_.pop_back();
            if (!inside(address) || reached_[address - chip8::program_start]) continue;
            reached_[address - chip8::program_start] = true;
            if (holds_word(address)) take_step(address);
        }
    }

    void take_step(std::uint32_t address) {
        const std::uint16_t word = word_at(address);
        const std::uint32_t target = word & chip8::field::address;
        switch (step_of(word)) {
            case Step::next:
            case Step::load_index: pending_.push_back(address + 2); break;
            case Step::skip:
                pending_.push_back(address + 2);
                pending_.push_back(address + 4);
                break;
            case Step::jump: pending_.push_back(target); break;
            case Step::call:
                pending_.push_back(target);
                pending_.push_back(address + 2);
                break;
            case Step::table: follow_table(target); break;
            case Step::stop: break;
        }
    }

    void follow_table(std::uint32_t base) {
        if (!inside(base) || table_base_[base - chip8::program_start]) return;
        table_base_[base - chip8::program_start] = true;
        pending_.push_back(base);
        for (std::uint32_t entry = base + 2; holds_word(entry) && step_of(word_at(entry)) == Step::jump; entry += 2)
            pending_.push_back(entry);
    }

    void keep_instructions() {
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
        if (step != Step::jump && step != Step::call && step != Step::table && step != Step::load_index) return;
        const std::uint16_t target = word & chip8::field::address;
        if (!inside(target)) {
            const LabelKind kind = step == Step::load_index ? LabelKind::data : LabelKind::code;
            const auto [entry, added] = layout_.outside.try_emplace(target, kind);
            if (kind == LabelKind::code) entry->second = kind;
            return;
        }
        const std::size_t target_offset = target - chip8::program_start;
        const std::size_t named = roles_[target_offset] == Role::second ? target_offset - 1 : target_offset;
        layout_.labels[named] = roles_[named] == Role::start ? LabelKind::code : LabelKind::data;
    }

    void add(std::size_t offset, std::size_t size, bool code) {
        layout_.statements.push_back(
            {static_cast<std::uint16_t>(chip8::program_start + offset), static_cast<std::uint8_t>(size), code});
    }

    void write_statements() {
        for (std::size_t offset = 0; offset < program_.size();) {
            if (roles_[offset] == Role::start) {
                const std::size_t size = std::min<std::size_t>(2, program_.size() - offset);
                add(offset, size, true);
                offset += size;
                continue;
            }
            std::size_t end = offset;
            while (end < program_.size() && roles_[end] != Role::start) ++end;
            write_data(offset, end);
            offset = end;
        }
    }

    // Data from begin to end, cut at every label: sprite rows after a label, then lines of eight.
    void write_data(std::size_t begin, std::size_t end) {
        for (std::size_t offset = begin; offset < end;) {
            std::size_t part_end = offset + 1;
            while (part_end < end && !layout_.labels[part_end]) ++part_end;
            const std::size_t rows = layout_.labels[offset] ? std::min(sprite_rows, part_end - offset) : 0;
            for (std::size_t row = 0; row < rows; ++row) add(offset + row, 1, false);
            for (std::size_t line = offset + rows; line < part_end; line += data_line_bytes)
                add(line, std::min(data_line_bytes, part_end - line), false);
            offset = part_end;
        }
    }

    std::span<const std::uint8_t> program_;
    std::vector<bool> reached_;
    std::vector<bool> table_base_;
    std::vector<Role> roles_;
    std::vector<std::uint32_t> pending_;
    Layout layout_;
};

}  // namespace

Layout lay_out(std::span<const std::uint8_t> program) { return Analysis(program).run(); }

}  // namespace tarnel::dis
