// Storing an instruction word in the memory image and listing it.
#include "codegen/encoders.hpp"
#include "codegen/listing_entry.hpp"
#include "driver/run.hpp"

namespace tarnel {

void write_word(Run& run, const Statement& statement, std::uint16_t word) {
    const std::int32_t address = statement.position.location;
    run.image.at(address) = static_cast<std::uint8_t>(word >> 8);
    run.image.at(address + 1) = static_cast<std::uint8_t>(word & 0xFF);
    list_statement(run, address, 2, statement);
}

}  // namespace tarnel
