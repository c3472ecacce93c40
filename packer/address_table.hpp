// The address table that tells a shell where the program's absolute addresses
// are: one entry per "R_" label of TASM's listing, appended behind the code with
// a trailer, so that the code file grows by the table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

#include "common/file_identity.hpp"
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

// The statistics the run prints once the table is built.
void print_statistics(std::FILE* console, std::uint64_t infilebottom, const AddressTable& table);

struct ListedTable {
  AddressTable table;
  std::optional<toolchain::FileIdentity> listing_identity;  // the listing it was read from
};

// Checks that the code file could be appended to, reads the listing, builds
// the table for state.code and prints the statistics; nullopt after printing
// the message that ends the run. No file is changed.
std::optional<ListedTable> read_address_table(const RunState& state, std::FILE* console);

}  // namespace zelmor
