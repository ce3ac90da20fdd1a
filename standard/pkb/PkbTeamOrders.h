#pragma once
// Component 19, the team order executor: substitutions, individual instructions, tactic and
// formation changes and role resets carried out on a side of the running match, with a ring of
// 16 deferred orders per side; and the small helpers of the match coach's line-up copy.
#include <cstdint>

#include "standard/pkb/core/PkbComponent.h"

struct PkbTeamOrder {
    int32_t side;
    int32_t kind;  // 0 substitution, 1 instruction, 2 tactic, 3 formation, 4 role reset; -1 empty
    int32_t a, b, c;
};

class PkbTeamOrders : public PkbComponent {
  public:
    static constexpr int32_t kId = 19;
    static constexpr int32_t kRing = 16;

    PkbTeamOrders();
    // Run now: the executor's result; deferred: 0, the order kept in the side's ring when its
    // slot is free.
    int32_t Post(const PkbTeamOrder& order, bool runNow);
    const PkbTeamOrder& GetSlot(int32_t side, int32_t k) const { return slots_[2 * k + side]; }
    int32_t GetWriteIndex(int32_t side) const { return writeIndex_[side]; }

    virtual int32_t Substitute(const PkbTeamOrder& order);
    virtual int32_t ForwardInstruction(const PkbTeamOrder& order);
    virtual int32_t SetTactic(const PkbTeamOrder& order);
    virtual int32_t SetFormation(const PkbTeamOrder& order);
    virtual int32_t ResetRoles(const PkbTeamOrder& order);

  private:
    int32_t readIndex_[2] = {0, 0};
    int32_t writeIndex_[2] = {0, 0};
    PkbTeamOrder slots_[2 * kRing];
    uint8_t bytes_[2] = {0, 0};
};

bool team_order_kind_valid(int32_t kind);
bool command_table_index_valid(int32_t index);
void team_order_clear(PkbTeamOrder& order);
