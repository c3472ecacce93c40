// What a run did at each address, gathered instruction by instruction: executed, read through I
// (draws, loads), written (stores, BCD) with the address of the instruction that wrote it; then
// the next observer, if any (the trace), is told too.
#pragma once

#include <cstdint>

#include "chip8/coverage.hpp"
#include "interpreter/machine.hpp"

namespace tarnel::run {

class CoverageRecorder final : public InstructionObserver {
public:
    explicit CoverageRecorder(InstructionObserver* next = nullptr) : next_(next) {}
    void executed(std::uint16_t address, std::uint16_t word, const Registers& before, const Machine& machine) override;
    const chip8::Coverage& coverage() const { return coverage_; }

private:
    InstructionObserver* next_;
    chip8::Coverage coverage_;
};

}  // namespace tarnel::run
