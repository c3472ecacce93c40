// The dialect a program runs under when none is asked for: schip11 when an instruction its flow
// reaches is a Super Chip one, chip8 otherwise.
#pragma once

#include <cstdint>
#include <span>

#include "chip8/dialects.hpp"

namespace tarnel::run {

struct DialectChoice {
    chip8::Dialect dialect;
    bool super_chip_found;
};

DialectChoice choose_dialect(std::span<const std::uint8_t> program);

}  // namespace tarnel::run
