#include "packer/address_table.hpp"

#include <optional>
#include <utility>

#include "packer/console_texts.hpp"
#include "packer/file_lookup.hpp"

namespace zelmor {
namespace {

constexpr bool is_prefix(std::uint8_t byte) { return byte == 0xED || byte == 0xDD || byte == 0xFD; }

void put_word(Bytes& bytes, std::uint64_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

}  // namespace

void AddressTableBuilder::add(const Label& label) {
    if (!is_patched_label(label.name)) return;
    // The operand follows the opcode, and a prefixed opcode is one byte longer.
    std::uint64_t operand = label.value;
    if (operand < code_.size() && is_prefix(code_[operand])) ++operand;
    ++operand;

    if (operand > previous_operand_ && operand - previous_operand_ <= 255) {
        table_.bytes.push_back(static_cast<std::uint8_t>(operand - previous_operand_));
        ++table_.one_byte_entries;
    } else {
        // Also for a distance of 0 or less: a one-byte entry cannot say it, and 0x00 would
        // start an absolute entry.
        table_.bytes.push_back(0x00);
        put_word(table_.bytes, operand);
        ++table_.three_byte_entries;
    }
    ++table_.entries;
    previous_operand_ = operand;
}

AddressTable AddressTableBuilder::finish() && {
    // Added to its own offset, the first trailer word gives the table's start.
    put_word(table_.bytes, (std::uint64_t{0} - table_.entry_bytes()) & 0xFFFF);
    put_word(table_.bytes, table_.entries);
    return std::move(table_);
}

void print_statistics(std::FILE* console, std::uint64_t code_size_before_table, const AddressTable& table) {
    auto ull = [](std::uint64_t value) { return static_cast<unsigned long long>(value); };
    const std::uint64_t total_size = code_size_before_table + table.bytes.size();
    std::fprintf(console, "Actual code = %llu bytes\n\n", ull(code_size_before_table));
    std::fprintf(console, "%llu relative addrs patched... %llu bytes\n", ull(table.one_byte_entries),
                 ull(table.one_byte_entries));
    std::fprintf(console, "%llu absolute addrs patched... %llu bytes\n", ull(table.three_byte_entries),
                 ull(3 * table.three_byte_entries));
    std::fprintf(console, "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n");
    std::fprintf(console, "Address table: %llu addresses patched = %llu bytes.\n", ull(table.entries),
                 ull(table.bytes.size()));
    std::fprintf(console, "\nTotal string size = %llu\n\n", ull(total_size));
}

void append_address_table(RunState& state, std::FILE* console) {
    // The file itself takes the table only at the end of a successful run; one that could not
    // take it ends the run here, before anything else is read.
    if (!can_append_to(state.code_file.path)) fail_naming(cannot_open_for_list_processing, state.code_file_label);
    const std::optional<InputFile> listing = read_input_file(existing_name(state.listing_name));
    if (!listing) fail_naming(cannot_open_list_file, state.listing_name);
    const std::optional<std::size_t> table_start = find_label_table(listing->text());
    if (!table_start) fail(list_table_missing);

    AddressTableBuilder builder(state.code_file.bytes);
    LabelScanner labels(listing->text(), *table_start);
    while (const std::optional<Label> label = labels.next()) builder.add(*label);
    const AddressTable table = std::move(builder).finish();
    if (console != nullptr) print_statistics(console, state.code_size_before_table, table);
    state.code_file.bytes.insert(state.code_file.bytes.end(), table.bytes.begin(), table.bytes.end());
    state.listing_identity = listing->identity;
}

}  // namespace zelmor
