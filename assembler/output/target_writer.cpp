// The target file: picks the form from HPHEAD and HPASC; the two binary forms live here.
#include "output/target_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/checked_output.hpp"
#include "output/target_forms.hpp"

namespace tarnel {
namespace {

struct TargetForm {
    bool hphead;
    bool hpasc;
    void (*write)(std::FILE*, const MemoryImage&, std::int32_t, std::int32_t);
};

constexpr TargetForm target_forms[] = {
    {true, false, write_binary_object},
    {true, true, write_ascii_transfer},
    {false, false, write_raw_binary},
    {false, true, write_hex_string},
};

}  // namespace

ObjectHeader object_header(std::int32_t start, std::int32_t end) {
    // Two nibbles per program byte and the five of the length field itself.
    const auto nibbles = static_cast<std::uint32_t>(2 * (end - start) + 5);
    return {0x2C, 0x2A, static_cast<std::uint8_t>((nibbles & 0xF) << 4), static_cast<std::uint8_t>(nibbles >> 4),
            static_cast<std::uint8_t>(nibbles >> 12)};
}

void write_raw_binary(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end) {
    if (end > start)
        checked_write(target, &image.bytes[static_cast<std::size_t>(start - program_start)],
                      static_cast<std::size_t>(end - start));
}

void write_binary_object(std::FILE* target, const MemoryImage& image, std::int32_t start, std::int32_t end) {
    static constexpr char signature[] = "HPHP48-C";
    std::array<std::uint8_t, 13> header{};
    const ObjectHeader object = object_header(start, end);
    std::copy(signature, signature + 8, header.begin());
    std::copy(object.begin(), object.end(), header.begin() + 8);
    checked_write(target, header.data(), header.size());
    write_raw_binary(target, image, start, end);
}

void write_target_file(std::FILE* target, const OptionSymbols& options, const MemoryImage& image, std::int32_t start,
                       std::int32_t end) {
    const bool hphead = options.on(Option::HPHEAD);
    const bool hpasc = options.on(Option::HPASC);
    for (const TargetForm& form : target_forms)
        if (form.hphead == hphead && form.hpasc == hpasc) form.write(target, image, start, end);
}

}  // namespace tarnel
