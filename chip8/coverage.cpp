/*
 * Holds a bit set of marks and a set of writer addresses for each of the 4,096 memory addresses,
 * and converts them to and from the line-based text format. read_coverage checks the header line
 * first, then parses each later line into a range, its marks and optional writers, and applies
 * them through add and add_writer. coverage_text walks memory once, folding neighbouring addresses
 * with equal marks and equal writer sets into one line. merge unites two coverages address by
 * address, so reading several files and merging them gives their union.
 */
#include "chip8/coverage.hpp"

#include <algorithm>
#include <charconv>

#include "chip8/number_text.hpp"

namespace chip8 {
namespace {

constexpr std::string_view header = "tarnel coverage 1";
// A letter's position here is its bit number, so it matches the mark constants: x is 1, r is 2, w
// is 4, and "xw" reads as 5.
constexpr std::string_view mark_letters = "xrw";

// Skips spaces and tabs, returns the next word and leaves rest just past it; at the end of the
// text it returns an empty word, which callers take as "no more words".
std::string_view next_word(std::string_view& rest) {
    const std::size_t begin = rest.find_first_not_of(" \t");
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(begin);
    const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// Carries the line number so that every parse error names the line it was found on.
class LineReader {
public:
    explicit LineReader(std::size_t number) : number_(number) {}

    [[noreturn]] void fail(const std::string& reason) const {
        throw CoverageError("line " + std::to_string(number_) + ": " + reason);
    }

    std::uint16_t address(std::string_view text) const {
        unsigned value = 0;
        // Base 16 takes digits of either case but no sign or prefix, and the end check rejects
        // trailing characters, so "20G" fails rather than reading as #20.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            fail(std::string("'").append(text).append("' is not a hex address"));
        // Memory is 0x1000 bytes, so FFF is the last address accepted and 1000 fails.
        if (value >= memory_size) fail("address " + std::string(text) + " is beyond #FFF");
        return static_cast<std::uint16_t>(value);
    }

    std::uint8_t marks(std::string_view text) const {
        if (text.empty()) fail("no marks after the address");
        std::uint8_t found = 0;
        for (const char letter : text) {
            const std::size_t bit = mark_letters.find(letter);
            if (bit == std::string_view::npos) fail("unknown mark '" + std::string(1, letter) + "' (x, r or w)");
            // Letters may repeat or come in any order; "xx" just sets bit 1 twice.
            found |= static_cast<std::uint8_t>(1U << bit);
        }
        return found;
    }

private:
    std::size_t number_;
};

}  // namespace

// at() throws std::out_of_range for an address of 0x1000 or more, rather than writing past the
// vector.
void Coverage::add(std::uint16_t address, std::uint8_t marks_to_add) { marks.at(address) |= marks_to_add; }

// A writer always implies the w mark, so a non-empty writer set never sits on an address without
// it.
void Coverage::add_writer(std::uint16_t address, std::uint16_t writer) {
    add(address, mark::written);
    writers.at(address).insert(writer);
}

// Both vectors hold memory_size entries, set by the member initializers, so indexing by every
// address stays in range.
void Coverage::merge(const Coverage& other) {
    for (std::size_t address = 0; address < memory_size; ++address) {
        marks[address] |= other.marks[address];
        writers[address].insert(other.writers[address].begin(), other.writers[address].end());
    }
}

Coverage read_coverage(std::string_view text) {
    Coverage coverage;
    bool named = false;
    for (std::size_t number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // Drops the line and its newline; on a last line without a newline, end equals the size
        // and the min stops at the end.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Accepts CR LF line ends as well as LF.
        if (line.ends_with('\r')) line.remove_suffix(1);
        const LineReader reader(number);
        // The first line must equal the header exactly, with no leading blanks, before any other
        // line is read.
        if (!named) {
            if (line != header)
                reader.fail("not a coverage file: the first line is not \"" + std::string(header) + "\"");
            named = true;
            continue;
        }
        std::string_view rest = line;
        const std::string_view range = next_word(rest);
        // Comment lines are recognised by their first word, so "  # note" is skipped as well.
        if (range.empty() || range.starts_with('#')) continue;
        const std::size_t dash = range.find('-');
        const std::uint16_t first = reader.address(range.substr(0, dash));
        // Without a dash, the word is a single address: "2A4" marks only #2A4.
        const std::uint16_t last = dash == std::string_view::npos ? first : reader.address(range.substr(dash + 1));
        if (last < first) reader.fail("the range " + std::string(range) + " ends before it begins");
        const std::uint8_t marks = reader.marks(next_word(rest));
        std::vector<std::uint16_t> writers;
        for (std::string_view word = next_word(rest); !word.empty(); word = next_word(rest))
            writers.push_back(reader.address(word));
        // Rejected because add_writer would add the w mark that the line itself did not give.
        if (!writers.empty() && (marks & mark::written) == 0) reader.fail("writers given for addresses not written");
        // The counter is 32-bit, so the loop ends after last even when last is #FFF.
        for (std::uint32_t address = first; address <= last; ++address) {
            coverage.add(static_cast<std::uint16_t>(address), marks);
            for (const std::uint16_t writer : writers) coverage.add_writer(static_cast<std::uint16_t>(address), writer);
        }
    }
    // Only empty text reaches here without a header, since the loop body runs for any text at all.
    if (!named) throw CoverageError("not a coverage file: it is empty");
    return coverage;
}

// Addresses with no marks print nothing but still end a run, so a gap splits two runs with equal
// marks into two lines.
std::string coverage_text(const Coverage& coverage) {
    std::string text = std::string(header) + "\n";
    for (std::size_t first = 0; first < memory_size;) {
        std::size_t last = first;
        // Extends the run while the next address has the same marks and the same writer set; for
        // example, #200 to #2A3 all marked x with no writers become one line, "200-2A3 x".
        while (last + 1 < memory_size && coverage.marks[last + 1] == coverage.marks[first] &&
               coverage.writers[last + 1] == coverage.writers[first])
            ++last;
        if (coverage.marks[first] != 0) {
            // Drops the first character of hex_text's result, so the line carries only the three
            // hex digits, which is what read_coverage parses.
            text += hex_text(static_cast<std::uint32_t>(first), 3).substr(1);
            if (last != first) text.append("-").append(hex_text(static_cast<std::uint32_t>(last), 3).substr(1));
            text += ' ';
            // Letters are written in bit order, x then r then w, whatever order the input used.
            for (std::size_t bit = 0; bit < mark_letters.size(); ++bit)
                if ((coverage.marks[first] >> bit & 1) != 0) text += mark_letters[bit];
            for (const std::uint16_t writer : coverage.writers[first])
                text.append(" ").append(hex_text(writer, 3).substr(1));
            text += '\n';
        }
        first = last + 1;
    }
    return text;
}

}  // namespace chip8
