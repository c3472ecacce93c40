#include "run.hpp"

#include <new>
#include <optional>

#include "address_table.hpp"
#include "command_line.hpp"
#include "common/file_identity.hpp"
#include "console_texts.hpp"
#include "file_io.hpp"
#include "file_lookup.hpp"
#include "run_state.hpp"
#include "string_file.hpp"
#include "write_results.hpp"

namespace zelmor {
namespace {

constexpr int status_success = 0;
constexpr int status_failure = 1;

bool same_file(const std::optional<toolchain::FileIdentity>& output,
               const std::optional<toolchain::FileIdentity>& input) {
  return output && output == input;
}

int pack(std::span<const std::string_view> args, std::FILE* console) {
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    say(console, banner());
    say(console, usage_text());
    return status_success;
  }
  if (!args.empty() && args[0] == "--version") {
    say(console, version_text());
    return status_success;
  }

  say(console, banner());
  if (args.size() != 1 && args.size() != 2) {
    say(console, usage_text());
    return status_failure;
  }

  RunState state;
  const std::optional<std::string_view> type_argument =
      args.size() == 2 ? std::optional(args[1]) : std::nullopt;
  if (!choose_type(state, type_argument)) {
    say(console, no_valid_type);
    return status_failure;
  }
  derive_names(state, args[0]);

  // No file is opened before this point: a wrong command line touches nothing.
  state.codefile = existing_name(state.codefile);
  std::optional<InputFile> code = read_input_file(state.codefile);
  if (!code) {
    say(console, message_with("\nCannot open input file: ", state.stringname));
    return status_failure;
  }
  state.code = std::move(code->bytes);

  const bool shell_type = state.makew->address_table;
  std::optional<toolchain::FileIdentity> listing_identity;
  if (shell_type) {
    const std::optional<ListedTable> listed = read_address_table(state, console);
    if (!listed) return status_failure;
    state.code.insert(state.code.end(), listed->table.bytes.begin(), listed->table.bytes.end());
    listing_identity = listed->listing_identity;
  }

  const std::optional<Bytes> file =
      build_string_file(*state.makew, state.h1, state.h2, variable_name(state.inputfile), state.code);
  if (!file) {
    say(console, message_with("\nCode file too large for a TI-85 string: ", state.stringname));
    return status_failure;
  }
  const std::optional<toolchain::FileIdentity> output_identity = toolchain::identity_of(state.filename);
  if (same_file(output_identity, code->identity) || same_file(output_identity, listing_identity)) {
    say(console, message_with("\nOutput file is an input file: ", state.filename));
    return status_failure;
  }

  // A run whose console fails ends with status 1, so it changes no file.
  if (!console_intact(console)) return status_failure;
  if (!write_results(state, *file, shell_type, console)) return status_failure;
  say(console, success);
  return status_success;
}

}  // namespace

int run_packer(std::span<const std::string_view> args, std::FILE* console) {
  int status = status_failure;
  try {
    status = pack(args, console);
  } catch (const std::bad_alloc&) {
    // Whatever was being written is discarded on the way here.
    say(console, not_enough_memory);
  }
  return console_intact(console) ? status : status_failure;
}

}  // namespace zelmor
