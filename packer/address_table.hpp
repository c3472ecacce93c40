// The address table that tells a shell where the program's absolute addresses are: one entry
// per "R_" label of TASM's listing, appended behind the code with a trailer, so that the code
// file grows by the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "packer/file_io.hpp"
#include "packer/label_table.hpp"
#include "packer/run_state.hpp"

namespace zelmor {

struct AddressTable {
    Bytes bytes;                           // the entries, then the trailer
    std::uint64_t one_byte_entries = 0;    // one-byte entries: distance 1 to 255 from the previous operand
    std::uint64_t three_byte_entries = 0;  // three-byte entries: 0x00 and the operand offset
    std::uint64_t entries = 0;             // all entries

    std::uint64_t entry_bytes() const { return one_byte_entries + 3 * three_byte_entries; }
};

// The table for the selected labels, given in the listing's order, whose operands are found in
// `code`, the code as it was before anything was appended. Labels are taken one at a time, as
// they are read, so that a long label table is never held whole.
class AddressTableBuilder {
public:
    explicit AddressTableBuilder(std::span<const std::uint8_t> code) : code_(code) {}

    // Adds an entry when the label is selected.
    void add(const Label& label);
    // The entries and the trailer; the builder is used up.
    AddressTable finish() &&;

private:
    std::span<const std::uint8_t> code_;
    AddressTable table_;
    std::uint64_t previous_operand_ = 0;
};

// The statistics the run prints once the table is built.
void print_statistics(std::FILE* console, std::uint64_t code_size_before_table, const AddressTable& table);

// Checks that the code file could be appended to, reads the listing, appends the table to the
// code file's bytes in memory and prints the statistics (unless console is none). The run ends with a message when the
// code file cannot be appended to, the listing cannot be read or has no label table; no file is
// changed here.
void append_address_table(RunState& state, std::FILE* console);

}  // namespace zelmor
