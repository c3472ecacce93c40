/*
 * Sorts the instruction-table forms that encode a word and picks among them by dialect.
 * forms_of_word stores up to four forms but counts all of them. It reorders them so that those
 * with the most fixed bits, the own forms, come first, each group in table order. form_under and
 * keeps_own_form search that order. choose_dialect counts, for each dialect, the words that lose
 * every own form, and takes the least.
 */
#include "disassembler/word_forms.hpp"

#include <algorithm>

namespace tarnel::dis {
namespace {

std::span<const DecodedForm> stored(const WordForms& forms) {
    // Clamps count to the array, since count also covers forms that were not stored.
    return {forms.forms.data(), std::min<std::size_t>(forms.count, forms.forms.size())};
}

}  // namespace

WordForms forms_of_word(std::uint16_t word) {
    WordForms found;
    int most_fixed = 0;
    for_each_form_of_word(word, [&](const DecodedForm& decoded) {
        // Only the first four are kept, but count goes on.
        if (found.count < found.forms.size()) found.forms[found.count] = decoded;
        ++found.count;
        most_fixed = std::max(most_fixed, chip8::fixed_bits(*decoded.form->machine));
    });
    // The own forms first, each part in table order.
    WordForms result;
    result.count = found.count;
    std::size_t next = 0;
    // Two passes keep table order within each group: for 00E0, CLS comes first, then SYS #0E0.
    for (const bool own : {true, false})
        for (const DecodedForm& decoded : stored(found))
            if ((chip8::fixed_bits(*decoded.form->machine) == most_fixed) == own) {
                result.forms[next++] = decoded;
                if (own) ++result.own;
            }
    return result;
}

bool keeps_own_form(const WordForms& forms, std::uint16_t word, chip8::Dialect dialect) {
    // The own forms are the first `own` entries.
    return std::any_of(forms.forms.begin(), forms.forms.begin() + forms.own, [&](const DecodedForm& decoded) {
        return !chip8::outside_dialect(*decoded.form->machine, word, dialect);
    });
}

std::optional<DecodedForm> form_under(const WordForms& forms, std::uint16_t word, chip8::Dialect dialect) {
    const std::span<const DecodedForm> all = stored(forms);
    // Own forms are searched first; a form from the whole list is used only when every own form
    // warns.
    for (const std::span<const DecodedForm> choice : {all.first(forms.own), all}) {
        const auto found = std::find_if(choice.begin(), choice.end(), [&](const DecodedForm& decoded) {
            return !chip8::outside_dialect(*decoded.form->machine, word, dialect);
        });
        if (found != choice.end()) return *found;
    }
    return std::nullopt;
}

chip8::Dialect choose_dialect(std::span<const std::uint16_t> words) {
    // Miss counts are indexed by each dialect's value, and the result reads dialect_rows at the
    // winning index, so row order must match those values.
    std::array<std::size_t, std::size(chip8::dialect_rows)> misses{};
    for (const std::uint16_t word : words) {
        const WordForms forms = forms_of_word(word);
        for (const chip8::DialectRow& row : chip8::dialect_rows)
            if (forms.count > 0 && !keeps_own_form(forms, word, row.dialect))
                ++misses[static_cast<std::size_t>(row.dialect)];
    }
    // min_element takes the first of equal counts, so ties go to the earliest row; with no words,
    // all counts are zero and the first row wins.
    return chip8::dialect_rows[std::min_element(misses.begin(), misses.end()) - misses.begin()].dialect;
}

}  // namespace tarnel::dis
