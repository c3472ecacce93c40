#include "code_file.hpp"

#include <cstdio>
#include <optional>
#include <utility>

#include "console_texts.hpp"
#include "file_io.hpp"
#include "file_lookup.hpp"

namespace zelmor {

void read_code_file(RunState& state) {
    state.code_file.path = existing_name(state.code_file.path);
    std::optional<InputFile> code = read_input_file(state.code_file.path);
    if (!code) fail_naming(cannot_open_input_file, state.code_file_label);
    state.code_file.bytes = std::move(code->bytes);
    state.code_file.identity = code->identity;
    state.code_size_before_table = state.code_file.bytes.size();
}

void replace_code_file(const CodeFile& code_file, std::string_view name) {
    toolchain::ReplacingOutput output = open_replacing(code_file.path);
    if (!output) fail_naming(cannot_write_input_file, name);
    const Bytes& bytes = code_file.bytes;
    // A short write leaves the stream's error flag set, which commit() reports.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), output.stream());
    if (!output.commit()) fail_naming(cannot_write_input_file, name);
}

}  // namespace zelmor
