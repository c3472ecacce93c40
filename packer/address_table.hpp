// The address table that tells a shell where the program's absolute addresses
// are: one entry per "R_" label of TASM's listing, appended behind the code with
// a trailer, so that the code file grows by the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "file_io.hpp"
#include "label_table.hpp"
#include "run_state.hpp"

namespace zelmor {

struct AddressTable {
  Bytes bytes;  // the entries, then the trailer
  std::uint64_t raddrcounter = 0;  // one-byte entries: distance 1 to 255 from the previous operand
  std::uint64_t laddrcounter = 0;  // three-byte entries: 0x00 and the operand offset
  std::uint64_t addrcounter = 0;   // all entries

  std::uint64_t entry_bytes() const { return raddrcounter + 3 * laddrcounter; }
};

// The table for the selected labels, whose operands are found in `code`, the
// code as it was before anything was appended.
AddressTable build_address_table(std::span<const std::uint8_t> code, std::span<const Label> labels);

// The statistics the run prints after appending the table.
void print_statistics(std::FILE* console, std::uint64_t infilebottom, const AddressTable& table);

// Reads the listing, appends the table to the code file and prints the
// statistics; false after printing the message that ends the run.
bool append_address_table(const RunState& state, std::FILE* console);

}  // namespace zelmor
