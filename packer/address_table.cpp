#include "address_table.hpp"

#include <optional>

#include "console_texts.hpp"
#include "file_lookup.hpp"

namespace zelmor {
namespace {

constexpr bool is_prefix(std::uint8_t byte) { return byte == 0xED || byte == 0xDD || byte == 0xFD; }

void put_word(Bytes& bytes, std::uint64_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

}  // namespace

AddressTable build_address_table(std::span<const std::uint8_t> code, std::span<const Label> labels) {
    AddressTable table;
    std::uint64_t laddr = 0;
    for (const Label& label : labels) {
        if (!is_addr(label.name)) continue;
        // The operand follows the opcode, and a prefixed opcode is one byte longer.
        std::uint64_t addr = label.value;
        if (addr < code.size() && is_prefix(code[addr])) ++addr;
        ++addr;

        if (addr > laddr && addr - laddr <= 255) {
            table.bytes.push_back(static_cast<std::uint8_t>(addr - laddr));
            ++table.raddrcounter;
        } else {
            // Also for a distance of 0 or less: a one-byte entry cannot say it, and 0x00 would
            // start an absolute entry.
            table.bytes.push_back(0x00);
            put_word(table.bytes, addr);
            ++table.laddrcounter;
        }
        ++table.addrcounter;
        laddr = addr;
    }
    // Added to its own offset, the first trailer word gives the table's start.
    put_word(table.bytes, (std::uint64_t{0} - table.entry_bytes()) & 0xFFFF);
    put_word(table.bytes, table.addrcounter);
    return table;
}

void print_statistics(std::FILE* console, std::uint64_t infilebottom, const AddressTable& table) {
    auto n = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
    const std::uint64_t endaddr = infilebottom + table.bytes.size();
    std::fprintf(console, "Actual code = %llu bytes\n\n", n(infilebottom));
    std::fprintf(console, "%llu relative addrs patched... %llu bytes\n", n(table.raddrcounter), n(table.raddrcounter));
    std::fprintf(console, "%llu absolute addrs patched... %llu bytes\n", n(table.laddrcounter),
                 n(3 * table.laddrcounter));
    std::fprintf(console, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
    std::fprintf(console, "Address table: %llu addresses patched = %llu bytes.\n", n(table.addrcounter),
                 n(table.bytes.size()));
    std::fprintf(console, "\nTotal string size = %llu\n\n", n(endaddr));
}

void append_address_table(RunState& state, std::FILE* console) {
    // The file itself takes the table only at the end of a successful run; one that could not
    // take it ends the run here, before anything else is read.
    if (!can_append_to(state.codefile.path)) fail_naming(cannot_open_for_list_processing, state.stringname);
    const std::optional<InputFile> listing = read_input_file(existing_name(state.lstname));
    if (!listing) fail_naming(cannot_open_list_file, state.lstname);
    const std::optional<std::size_t> table_start = find_label_table(listing->text());
    if (!table_start) fail(list_table_missing);

    const AddressTable table = build_address_table(state.codefile.bytes, scan_labels(listing->text(), *table_start));
    print_statistics(console, state.infilebottom, table);
    state.codefile.bytes.insert(state.codefile.bytes.end(), table.bytes.begin(), table.bytes.end());
    state.listing_identity = listing->identity;
}

}  // namespace zelmor
