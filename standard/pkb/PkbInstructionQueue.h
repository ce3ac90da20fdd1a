#pragma once
// Component 26, the instruction queue: the one entry point for instructions from outside the
// simulation. Its executors are not in place yet: a posted instruction is kept as the last one
// and counted, and the first one that nothing carries out is said once on the error output.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "standard/pkb/core/PkbComponent.h"

struct PkbInstruction {
    int32_t side;
    int32_t kind;  // 0, 8, 11, 12, 13 or 14
    uint8_t send;
    uint8_t reserved[3];
    int32_t value;  // kind 11: its first byte is the catalogue entry
    int32_t words[6];
};
static_assert(sizeof(PkbInstruction) == 40);
static_assert(offsetof(PkbInstruction, value) == 12);
static_assert(offsetof(PkbInstruction, words) == 16);

class PkbInstructionQueue : public PkbComponent {
  public:
    static constexpr int32_t kId = 26;
    virtual void Post(const PkbInstruction& instruction) {
        last_ = instruction;
        ++posted_;
        if (!warned_) {
            warned_ = true;
            std::fprintf(stderr, "[host] match instruction of kind %d is not carried out yet\n",
                         static_cast<int>(instruction.kind));
        }
    }
    int32_t GetPostedCount() const { return posted_; }
    const PkbInstruction& GetLastPosted() const { return last_; }

  private:
    PkbInstruction last_{};
    int32_t posted_ = 0;
    bool warned_ = false;
};
