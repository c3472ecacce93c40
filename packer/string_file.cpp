#include "string_file.hpp"

#include <algorithm>

namespace zelmor {
namespace {

constexpr std::string_view signature = "**TI85**";
constexpr std::uint8_t signature_tail[] = {0x1A, 0x0C, 0x00};
constexpr std::string_view comment = "Tolvar Z80 code stored as a string     U16";
static_assert(comment.size() == 42, "the comment field has a fixed width");
constexpr std::uint8_t string_type_id = 0x0C;
constexpr std::uint64_t max_word = 0xFFFF;

void put_word_and_sum(std::uint64_t word, SummedOutput& out) {
  fputc_and_sum(static_cast<std::uint8_t>(word & 0xFF), out);
  fputc_and_sum(static_cast<std::uint8_t>((word >> 8) & 0xFF), out);
}

std::uint8_t header_byte(const HeaderByte& byte, std::uint16_t h1, std::uint16_t h2, std::uint8_t t) {
  switch (byte.source) {
    case HeaderSource::literal: return byte.value;
    case HeaderSource::title_length: return t;
    case HeaderSource::h1: return static_cast<std::uint8_t>(h1 & 0xFF);
    case HeaderSource::h2: return static_cast<std::uint8_t>(h2 & 0xFF);
  }
  return 0;
}

}  // namespace

void fputc_and_sum(std::uint8_t byte, SummedOutput& out) {
  out.bytes.push_back(byte);
  out.checksum = static_cast<std::uint16_t>(out.checksum + byte);
}

std::uint8_t title_length(std::span<const std::uint8_t> code) {
  const auto zero = std::find(code.begin(), code.end(), std::uint8_t{0});
  const std::size_t length = static_cast<std::size_t>(zero - code.begin()) + 1;
  return static_cast<std::uint8_t>(length & 0xFF);
}

std::optional<Bytes> build_string_file(const StringType& type, std::uint16_t h1, std::uint16_t h2,
                                       std::string_view name, std::span<const std::uint8_t> code) {
  const std::uint8_t t = title_length(code);
  SummedOutput data;
  if (!type.ti85_file) {
    for (const HeaderByte& byte : type.header) fputc_and_sum(header_byte(byte, h1, h2, t), data);
    for (const std::uint8_t byte : code) fputc_and_sum(byte, data);
    return std::move(data.bytes);
  }

  const std::uint64_t n = name.size();
  const std::uint64_t S = code.size() + type.header.size();
  if (n + S + 10 > max_word) return std::nullopt;

  Bytes file;
  file.reserve(67 + n + S);
  for (const char c : signature) file.push_back(static_cast<std::uint8_t>(c));
  for (const std::uint8_t byte : signature_tail) file.push_back(byte);
  for (const char c : comment) file.push_back(static_cast<std::uint8_t>(c));
  file.push_back(static_cast<std::uint8_t>((n + S + 10) & 0xFF));
  file.push_back(static_cast<std::uint8_t>((n + S + 10) >> 8));

  put_word_and_sum(n + 4, data);
  put_word_and_sum(S + 2, data);
  fputc_and_sum(string_type_id, data);
  fputc_and_sum(static_cast<std::uint8_t>(n), data);
  for (const char c : name) fputc_and_sum(static_cast<std::uint8_t>(c), data);
  put_word_and_sum(S + 2, data);
  put_word_and_sum(S, data);
  for (const HeaderByte& byte : type.header) fputc_and_sum(header_byte(byte, h1, h2, t), data);
  for (const std::uint8_t byte : code) fputc_and_sum(byte, data);

  file.insert(file.end(), data.bytes.begin(), data.bytes.end());
  file.push_back(static_cast<std::uint8_t>(data.checksum & 0xFF));
  file.push_back(static_cast<std::uint8_t>(data.checksum >> 8));
  return file;
}

}  // namespace zelmor
