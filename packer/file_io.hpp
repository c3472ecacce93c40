// Whole-file reads and checked writes on the C streams. The packer's files are
// small, so each is read at once; every write reports whether it reached the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zelmor {

using Bytes = std::vector<std::uint8_t>;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

FileHandle open_file(const std::string& path, const char* mode);

// Every byte up to the end of the file; nullopt when it cannot be opened or read.
std::optional<Bytes> read_binary_file(const std::string& path);
std::optional<std::string> read_text_file(const std::string& path);

// Writes all bytes and closes the file; false when any of it failed.
bool write_and_close(FileHandle file, std::span<const std::uint8_t> bytes);

// Console output of plain text, which may hold any characters.
void say(std::FILE* console, std::string_view text);

}  // namespace zelmor
