/*
 * Writes a run's results through ReplacingOutput: first the string output, then the code file, but
 * only when asked to. Each file is opened for replacing, written in full and committed. The first
 * failure prints a single console message and returns false, while an out-of-memory failure at
 * open becomes std::bad_alloc instead of a file message.
 */
#include "write_results.hpp"

#include <cerrno>
#include <new>

#include "common/replacing_output.hpp"
#include "console_texts.hpp"
#include "file_io.hpp"

namespace zelmor {
namespace {

// The destination opened for replacing; none when that failed for a reason
// other than memory, which the run reports as such.
toolchain::ReplacingOutput open_replacing(const std::string& path) {
  toolchain::ReplacingOutput output(path, "wb");
  // Turns ENOMEM into bad_alloc so that running out of memory is never reported as "Cannot open
  // output file".
  if (!output && output.error() == ENOMEM) throw std::bad_alloc();
  return output;
}

bool write_and_commit(toolchain::ReplacingOutput& output, std::span<const std::uint8_t> bytes) {
  // The && means commit runs only after every byte has been written, so a short write leaves the
  // destination untouched.
  return write_all(output.stream(), bytes) && output.commit();
}

}  // namespace

bool write_results(const RunState& state, std::span<const std::uint8_t> output, bool rewrite_code,
                   std::FILE* console) {
  toolchain::ReplacingOutput string_file = open_replacing(state.filename);
  if (!string_file) {
    say(console, message_with("\nCannot open output file: ", state.filename));
    return false;
  }
  if (!write_and_commit(string_file, output)) {
    say(console, message_with("\nCannot write output file: ", state.filename));
    return false;
  }
  // Without a code file to rewrite, the committed output is the whole result.
  if (!rewrite_code) return true;

  toolchain::ReplacingOutput code_file = open_replacing(state.codefile);
  if (!code_file || !write_and_commit(code_file, state.code)) {
    say(console, message_with("\nCannot write input file: ", state.stringname));
    return false;
  }
  return true;
}

}  // namespace zelmor
