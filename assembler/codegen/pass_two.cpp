/*
 * Runs every queued statement in queue order through encode_statement, copies its bytes into the
 * image at the statement's location and lists them. The image is zeroed first, so any address no
 * statement fills stays 0.
 */
#include "assembler/codegen/pass_two.hpp"

#include "assembler/base/checked_output.hpp"
#include "assembler/codegen/encoders.hpp"
#include "assembler/codegen/listing_entry.hpp"

namespace tarnel {

void run_pass_two(PassTwo& pass, const StatementQueue& queue, MemoryImage& image, std::FILE* listing) {
    checked_print(listing, "%s", "-----   *INSTRUCTIONS*   -----\n\n");
    image.bytes.fill(0);
    Bytes bytes;
    std::string entry;
    for (const Statement& statement : queue.statements) {
        const AssociatedPosition associated(pass.diagnostics, statement.position);
        bytes.clear();
        // When no form can be chosen, the reserved bytes stay zero and the statement gets no
        // listing entry.
        if (!encode_statement(pass, statement, operands_of(queue, statement), bytes)) continue;
        // Pass one reserved exactly these bytes inside the image.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            image.at(statement.position.location + static_cast<std::int32_t>(i)) = bytes[i];
        list_statement(listing, statement, bytes, entry);
    }
}

}  // namespace tarnel
