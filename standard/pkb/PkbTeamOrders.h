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

// The match coach's working copy of a side's line-up while it decides.
struct PkbCoachRow {
    int32_t member;    // squad slot, -1 none
    int32_t state;     // match state, 0 none
    int32_t location;  // formation location, -1 on the bench
    int32_t code;      // the location's position code; 13 none
    uint8_t grid[4];   // the location's grid point, then its two further bytes
    uint8_t ratings[8];
    float condition;
    int32_t ability;
};
struct PkbCoachLineup {
    int32_t active;  // starters in match state 2
    int32_t bench;   // bench entries in match state 1
    PkbCoachRow starters[11];
    PkbCoachRow benchRows[7];
    float coverage[13];
    uint8_t covered[13];
};

bool team_order_kind_valid(int32_t kind);
bool command_table_index_valid(int32_t index);
void team_order_clear(PkbTeamOrder& order);
// All zero, then every starter row without a member, location or position (code 13).
void lineup_plan_clear(PkbCoachLineup& plan);
