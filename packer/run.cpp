#include "run.hpp"

#include <optional>

#include "address_table.hpp"
#include "command_line.hpp"
#include "console_texts.hpp"
#include "file_io.hpp"
#include "run_state.hpp"
#include "string_file.hpp"

namespace zelmor {
namespace {

constexpr int status_success = 0;
constexpr int status_failure = 1;

}  // namespace

int run_packer(std::span<const std::string_view> args, std::FILE* console) {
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
  std::optional<Bytes> code = read_binary_file(state.codefile);
  if (!code) {
    say(console, message_with("\nCannot open input file: ", state.stringname));
    return status_failure;
  }
  state.code = std::move(*code);
  state.infilebottom = state.code.size();

  if (state.makew->address_table && !append_address_table(state, console)) return status_failure;
  if (!write_string_file(state, console)) return status_failure;
  return status_success;
}

}  // namespace zelmor
