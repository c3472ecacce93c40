#include "code_file.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "console_texts.hpp"
#include "file_io.hpp"
#include "file_lookup.hpp"

namespace zelmor {

void read_code_file(RunState& state) {
    state.codefile.path = existing_name(state.codefile.path);
    std::optional<InputFile> code = read_input_file(state.codefile.path);
    if (!code) fail_naming(cannot_open_input_file, state.stringname);
    state.codefile.bytes = std::move(code->bytes);
    state.codefile.identity = code->identity;
    state.infilebottom = state.codefile.bytes.size();
}

void replace_code_file(const CodeFile& codefile, std::string_view name) {
    toolchain::ReplacingOutput output = open_replacing(codefile.path);
    if (!output) fail_naming(cannot_write_input_file, name);
    const Bytes& bytes = codefile.bytes;
    // A short write leaves the stream's error flag set, which commit() reports.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), output.stream());
    if (!output.commit()) fail_naming(cannot_write_input_file, name);
}

}  // namespace zelmor
