// The trace of a run: a line per instruction with the frame, the address, the word, the
// instruction as tarnel source and the registers it changed.
#pragma once

#include <cstdint>
#include <cstdio>

#include "interpreter/machine.hpp"

namespace tarnel::run {

class TraceWriter final : public InstructionObserver {
public:
    explicit TraceWriter(std::FILE* stream) : stream_(stream) {}
    void start_frame(unsigned frame) { frame_ = frame; }
    void executed(std::uint16_t address, std::uint16_t word, const Registers& before, const Machine& machine) override;

private:
    std::FILE* stream_;
    unsigned frame_ = 0;
};

}  // namespace tarnel::run
