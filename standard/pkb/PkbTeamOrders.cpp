/*
 * Accepts orders for a side of the match and either executes them at once or parks them in a ring.
 * Post checks the kind first, then with runNow hands the order to one of five executors, which
 * look up the match core or the instruction queue by component id on each call and return 0 when
 * it is absent. Both rings share one array, side 0 in the even slots and side 1 in the odd ones. A
 * slot counts as free while its kind is outside 0 to 4.
 */
#include "standard/pkb/PkbTeamOrders.h"

#include "standard/pkb/PkbInstructionQueue.h"
#include "standard/pkb/PkbMatchCore.h"

bool team_order_kind_valid(int32_t kind) {
    return kind >= 0 && kind <= 4;
}

bool command_table_index_valid(int32_t index) {
    return index >= 0 && index <= 3;
}

// The arguments a, b and c keep their old values; the kind of -1 alone is enough to make the order
// read as empty.
void team_order_clear(PkbTeamOrder& order) {
    order.side = -1;
    order.kind = -1;
}

void lineup_plan_clear(PkbCoachLineup& plan) {
    // The bench rows stay all zero, so member 0 there is no sign of an occupied row, whereas a
    // starter row is marked empty by -1.
    plan = PkbCoachLineup{};
    for (PkbCoachRow& row : plan.starters) {
        row.member = -1;
        row.location = -1;
        row.code = 13;
    }
}

PkbTeamOrders::PkbTeamOrders() {
    // Kind 0 is a valid order, so zeroed slots would look occupied and Post would refuse to store
    // into them.
    for (PkbTeamOrder& slot : slots_)
        slot = {-1, -1, 0, 0, 0};
    (void)readIndex_;
    (void)bytes_;
}

int32_t PkbTeamOrders::Post(const PkbTeamOrder& order, bool runNow) {
    if (!team_order_kind_valid(order.kind))
        return 0;
    if (runNow) {
        switch (order.kind) {
            case 0:
                return Substitute(order);
            case 1:
                return ForwardInstruction(order);
            case 2:
                return SetTactic(order);
            case 3:
                return SetFormation(order);
            default:
                return ResetRoles(order);
        }
    }
    if (order.side != 0 && order.side != 1)
        return 0;
    // The k-th order of a side sits at 2 * k + side: write index 3 of side 1 gives slot 7.
    PkbTeamOrder& slot = slots_[2 * writeIndex_[order.side] + order.side];
    // A full ring drops the new order and leaves the index where it is, and the 0 returned is the
    // same as for a stored one.
    if (team_order_kind_valid(slot.kind))
        return 0;
    slot = order;
    writeIndex_[order.side] = (writeIndex_[order.side] + 1) % kRing;
    return 0;
}

namespace {

PkbMatchCore* CoreOf(PkbComponent& c) {
    return dynamic_cast<PkbMatchCore*>(c.GetComponent(PkbMatchCore::kId));
}

}  // namespace

int32_t PkbTeamOrders::Substitute(const PkbTeamOrder& order) {
    PkbMatchCore* core = CoreOf(*this);
    PkbTeam* team = core != nullptr ? core->GetTeam(order.side) : nullptr;
    PkbTeamState* state = core != nullptr ? core->GetTeamState(order.side) : nullptr;
    if (team == nullptr || state == nullptr || !state->IsBound())
        return 0;
    PkbPlayer* off = team->GetPlayerBySlot(order.a);
    PkbPlayer* on = team->GetBenchPlayer(order.b);
    // order.a names the player leaving by team slot, order.b the one entering by bench slot, and
    // order.c must be 0.
    if (off == nullptr || on == nullptr || order.c != 0 || state->GetRemainingSubstitutions() <= 0)
        return 0;
    const int32_t offState = off->GetMatchState();
    if ((offState != 2 && offState != 4) || on->GetMatchState() != 1)
        return 0;
    const int32_t number = state->RequestSubstitution(order.a, order.b);
    if (number == 0)
        return 0;
    // The request's number is both players' waiting count until it is carried out.
    off->SetCounter(number);
    on->SetCounter(number);
    return 1;
}

int32_t PkbTeamOrders::ForwardInstruction(const PkbTeamOrder& order) {
    auto* queue = dynamic_cast<PkbInstructionQueue*>(GetComponent(PkbInstructionQueue::kId));
    if (queue == nullptr)
        return 0;
    PkbInstruction instruction{};
    instruction.side = order.side;
    instruction.kind = 11;
    // Narrowed to a signed byte, so an order.a of 200 arrives as -56; b and c travel at full
    // width.
    instruction.value = static_cast<int8_t>(order.a);
    instruction.words[0] = order.b;
    instruction.words[1] = order.c;
    queue->Post(instruction);
    return 0;
}

int32_t PkbTeamOrders::SetTactic(const PkbTeamOrder& order) {
    PkbMatchCore* core = CoreOf(*this);
    PkbTeamState* state = core != nullptr ? core->GetTeamState(order.side) : nullptr;
    return state != nullptr && state->RequestMentality(order.a) ? 1 : 0;
}

int32_t PkbTeamOrders::SetFormation(const PkbTeamOrder& order) {
    PkbMatchCore* core = CoreOf(*this);
    PkbTeamState* state = core != nullptr ? core->GetTeamState(order.side) : nullptr;
    return state != nullptr && state->RequestFormation(order.a) ? 1 : 0;
}

int32_t PkbTeamOrders::ResetRoles(const PkbTeamOrder& order) {
    PkbMatchCore* core = CoreOf(*this);
    PkbTeamState* state = core != nullptr ? core->GetTeamState(order.side) : nullptr;
    return state != nullptr && state->RequestReassign() ? 1 : 0;
}
