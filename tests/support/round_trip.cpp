/*
 * Runs the assembler in process on a source given as text: the source is read from memory, the
 * console goes to a temporary file and the listing is discarded. The target is then read back from
 * a scratch folder. On top of this it builds sources from raw bytes, checks that a disassembled
 * source reassembles to the same file or the same program, and makes random instruction streams
 * and hex dumps for the tests and their reports.
 */
#include "tests/support/round_trip.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "assembler/driver/run.hpp"
#include "chip8/address_space.hpp"
#include "chip8/instruction_forms.hpp"
#include "chip8/number_text.hpp"
#include "common/file_handle.hpp"
#include "tests/support/captured_file.hpp"

namespace tarnel::dis::testing {

// A console that lacks this closing line counts as not clean, even with status 0.
bool Assembly::clean() const { return status == 0 && console.ends_with("Total number of warnings: 0\n"); }

InProcessTarnel::InProcessTarnel() {
    // mkdtemp fills in the X's in place, so the string's own buffer is passed. Without a folder
    // nothing can run, so the process aborts.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnel-dis-round-trip-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    target_ = folder_ + "/TARGET";
}

InProcessTarnel::~InProcessTarnel() {
    // This overload reports errors through the code instead of throwing from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

Assembly InProcessTarnel::assemble(std::string_view source) {
    // The previous target is removed so that a run which writes none leaves Assembly::target empty
    // rather than holding old bytes.
    std::filesystem::remove(target_);
    // The copy gives fmemopen a buffer it can use. It is declared before input, so it outlives the
    // stream.
    std::string text(source);
    toolchain::FileHandle input(fmemopen(text.data(), text.size(), "r"));
    toolchain::FileHandle console(std::tmpfile());
    toolchain::FileHandle listing(std::fopen("/dev/null", "w"));
    if (!input || !console || !listing) std::abort();
    const std::string_view arguments[] = {target_, "-", "-"};
    Assembly assembly;
    assembly.status = tarnel::run_assembler(arguments, tarnel::Streams{console.get(), input.get(), listing.get()});
    assembly.console = test_support::read_all(console.get());
    // When no target was written, the file does not open and the vector stays empty.
    std::ifstream target(target_, std::ios::binary);
    assembly.target.assign(std::istreambuf_iterator<char>(target), std::istreambuf_iterator<char>());
    return assembly;
}

std::vector<std::uint8_t> InProcessTarnel::program_file(std::span<const std::uint8_t> program,
                                                        chip8::FileFormat format) {
    // Example: 40 bytes make two DB lines, one of 32 bytes and one of 8, after the OPTION and
    // ALIGN OFF lines.
    std::string source =
        "        OPTION  " + std::string(chip8::file_format_row(format).option_word) + "\n        ALIGN   OFF\n";
    for (std::size_t at = 0; at < program.size(); at += 32) {
        source += "        DB      ";
        for (std::size_t i = at; i < program.size() && i < at + 32; ++i) {
            if (i > at) source += ',';
            source += chip8::hex_text(program[i], 2);
        }
        source += '\n';
    }
    const Assembly assembly = assemble(source);
    // A plain list of bytes must assemble without a warning, so anything else aborts.
    if (!assembly.clean()) std::abort();
    return assembly.target;
}

std::string round_trip_failure(std::span<const std::uint8_t> file, const chip8::LoadedProgram& loaded,
                               chip8::FileFormat target, std::string_view source, InProcessTarnel& tarnel) {
    const Assembly assembly = tarnel.assemble(source);
    if (!assembly.clean()) return "tarnel did not assemble the source cleanly:\n" + assembly.console;
    // Same format and no note from the reader: the files must match byte for byte.
    if (target == loaded.format && loaded.note.empty()) {
        if (std::equal(file.begin(), file.end(), assembly.target.begin(), assembly.target.end())) return {};
        return "tarnel wrote another file:\n" + hex_dump(assembly.target);
    }
    // tarnel writes an empty program as an empty file in the raw binary and hex string formats, which is no input.
    if (assembly.target.empty()) return loaded.bytes.empty() ? std::string() : "tarnel wrote an empty file";
    try {
        // Otherwise the written file is read in the target format, and its program must equal the
        // one first read and must carry no note.
        const chip8::LoadedProgram again = chip8::read_program(assembly.target, target);
        if (again.bytes != loaded.bytes) return "tarnel wrote another program:\n" + hex_dump(again.bytes);
        if (!again.note.empty()) return "tarnel's file comes with a note: " + again.note;
    } catch (const chip8::FormatError& error) {
        return std::string("tarnel's file does not read back: ") + error.what();
    }
    return {};
}

std::string hex_dump(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        // Each line is a four-digit offset, a colon and up to 16 bytes; each hex text is taken
        // from its second character on.
        text.append(chip8::hex_text(static_cast<std::uint32_t>(at), 4), 1) += ':';
        for (std::size_t i = at; i < bytes.size() && i < at + 16; ++i)
            (text += ' ').append(chip8::hex_text(bytes[i], 2), 1);
        text += '\n';
    }
    return text;
}

std::vector<std::uint8_t> random_instructions(std::mt19937_64& random, std::size_t length, chip8::Dialect dialect) {
    // The result is uniform in 0 to limit - 1.
    const auto below = [&](std::size_t limit) {
        return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
    };
    std::vector<const chip8::InstructionForm*> forms;
    for (const chip8::InstructionForm& form : chip8::instruction_forms)
        if (!form.dialect || chip8::takes(dialect, *form.dialect)) forms.push_back(&form);
    std::vector<std::uint8_t> bytes;
    // Whole words are added while two more bytes fit. Example: length 7 gives three words, then
    // one random byte.
    while (bytes.size() + 2 <= length) {
        const chip8::InstructionForm& form = *forms[below(forms.size())];
        // The form's fixed bits come from form.word, and random bits fill only its field
        // positions.
        auto word = static_cast<std::uint16_t>(form.word | (below(0x10000) & form.fields));
        if ((form.fields & chip8::field::x) == chip8::field::x)
            word = static_cast<std::uint16_t>((word & ~0x0F00) | below(form.highest_x + 1u) << 8);
        if (form.fields == chip8::field::address && below(4) != 0)
            word = static_cast<std::uint16_t>((word & 0xF000) | (chip8::program_start + below(length)));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word));
    }
    if (bytes.size() < length) bytes.push_back(static_cast<std::uint8_t>(below(256)));
    return bytes;
}

}  // namespace tarnel::dis::testing
