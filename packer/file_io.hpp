// Whole-file reads and checked writes on the C streams. The packer's files are
// small, so each is read at once; every write reports whether it reached the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_identity.hpp"

namespace zelmor {

using Bytes = std::vector<std::uint8_t>;

struct InputFile {
  Bytes bytes;  // every byte up to the end of the file
  std::optional<toolchain::FileIdentity> identity;

  std::string_view text() const {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
  }
};

// Both throw std::bad_alloc when an open fails for want of memory, so that the
// run reports that rather than a file it cannot open.

// Whether the file can be opened for appending; it is neither created nor changed.
bool can_append_to(const std::string& path);
// nullopt when the file cannot be opened or read.
std::optional<InputFile> read_input_file(const std::string& path);

// Writes all bytes and flushes them; false when any of it failed.
bool write_all(std::FILE* file, std::span<const std::uint8_t> bytes);

// Console output of plain text, which may hold any characters.
void say(std::FILE* console, std::string_view text);

// Whether everything said so far has reached the console.
bool console_intact(std::FILE* console);

}  // namespace zelmor
