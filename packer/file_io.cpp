#include "file_io.hpp"

#include <array>

namespace zelmor {
namespace {

template <typename Buffer>
bool read_all(std::FILE* file, Buffer& into) {
  std::array<char, 8192> chunk;
  std::size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
    into.insert(into.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  // A directory opens like a file on POSIX and fails only here.
  return std::ferror(file) == 0;
}

}  // namespace

FileHandle open_file(const std::string& path, const char* mode) {
  return FileHandle(std::fopen(path.c_str(), mode));
}

std::optional<Bytes> read_binary_file(const std::string& path) {
  FileHandle file = open_file(path, "rb");
  Bytes bytes;
  if (!file || !read_all(file.get(), bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::string> read_text_file(const std::string& path) {
  FileHandle file = open_file(path, "r");
  std::string text;
  if (!file || !read_all(file.get(), text)) return std::nullopt;
  return text;
}

bool write_and_close(FileHandle file, std::span<const std::uint8_t> bytes) {
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // The buffered tail reaches the file, or fails, only when it is closed.
  const bool closed = std::fclose(file.release()) == 0;
  return written && closed;
}

void say(std::FILE* console, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), console);
}

}  // namespace zelmor
