// The target file: picks the form from HPHEAD and HPASC; the two binary forms live here.
#include "output/target_writer.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "driver/checked_output.hpp"
#include "driver/options.hpp"
#include "driver/run.hpp"
#include "output/target_forms.hpp"

namespace tarnel {
namespace {

struct TargetForm {
    bool hphead;
    bool hpasc;
    void (*write)(Run&, std::int32_t, std::int32_t);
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

void write_raw_binary(Run& run, std::int32_t start, std::int32_t end) {
    if (end > start)
        checked_write(run.target_output.stream(), &run.image.at(start), static_cast<std::size_t>(end - start));
}

void write_binary_object(Run& run, std::int32_t start, std::int32_t end) {
    static constexpr char signature[] = "HPHP48-C";
    std::array<std::uint8_t, 13> header{};
    const ObjectHeader object = object_header(start, end);
    std::copy(signature, signature + 8, header.begin());
    std::copy(object.begin(), object.end(), header.begin() + 8);
    checked_write(run.target_output.stream(), header.data(), header.size());
    write_raw_binary(run, start, end);
}

void write_target_file(Run& run, std::int32_t start, std::int32_t end) {
    const bool hphead = option_on(run, Option::HPHEAD);
    const bool hpasc = option_on(run, Option::HPASC);
    for (const TargetForm& form : target_forms)
        if (form.hphead == hphead && form.hpasc == hpasc) form.write(run, start, end);
}

}  // namespace tarnel
