/*
 * Fills a kick request from a decision and answers look-ups in a fixed catalogue of 40 player
 * instructions. A position code leads to a group, the group to a row of five ids, and an id to its
 * catalogue entry, from which PkbInstructionQueue takes the style and minutes of a new pending
 * instruction. Two further helpers edit tables owned by the caller, closing the gap in a pending
 * list and stamping serial marks. The look-up tables are constant and nothing is kept between
 * calls.
 */
#include "standard/pkb/PkbKickBuilder.h"

#include <cstring>

#include "standard/pkb/PkbMatchCore.h"

namespace {

// {id, kind, attitude, group, minutes, trigger class, count, reactions, value, style, caption}
constexpr PkbInstructionEntry E(uint8_t id, uint8_t kind, uint8_t attitude, uint8_t group,
                                uint16_t minutes, uint8_t trigger, int16_t reaction, int16_t value,
                                int32_t style, int32_t caption) {
    // A row has a single reaction, so the count is fixed at 1 and the two unused reaction places
    // hold -1.
    return {id,    kind,  attitude, group, minutes, trigger, 1, {reaction, -1, -1},
            value, style, caption};
}

// Rows must stay in id order, because instruction_entry uses the id as the index. Groups come in
// runs of five, so the group equals the id divided by 5: id 18 is in group 3.
constexpr PkbInstructionEntry kCatalogue[40] = {
    E(0, 0, 0, 0, 15, 0, 17, 20, 1, 24),     E(1, 1, 0, 0, 15, 3, 14, 60, 2, 165),
    E(2, 2, 0, 0, 15, 9, 13, 40, 3, 126),    E(3, 3, 0, 0, 20, 3, 14, 40, 8, 165),
    E(4, 4, 1, 0, 20, 5, 24, 0, 6, 96),      E(5, 5, 0, 1, 15, 4, 15, 20, 4, 18),
    E(6, 6, 0, 1, 15, 2, 16, 20, 9, 42),     E(7, 0, 0, 1, 15, 0, 17, 20, 8, 24),
    E(8, 2, 0, 1, 15, 9, 13, 40, 3, 126),    E(9, 7, 1, 1, 20, 5, 24, 0, 6, 96),
    E(10, 8, 0, 2, 15, 0, 17, 20, 3, 24),    E(11, 9, 0, 2, 15, 6, 18, 20, 5, 30),
    E(12, 10, 0, 2, 15, 10, 20, 40, 3, 126), E(13, 11, 0, 2, 15, 4, 15, 20, 4, 18),
    E(14, 7, 1, 2, 20, 5, 24, 0, 6, 96),     E(15, 12, 0, 3, 15, 11, 23, 20, 4, 18),
    E(16, 6, 0, 3, 15, 2, 16, 20, 9, 42),    E(17, 8, 0, 3, 15, 0, 17, 20, 8, 24),
    E(18, 13, 1, 3, 20, 8, 21, 0, 10, 90),   E(19, 14, 1, 3, 20, 5, 24, 0, 6, 96),
    E(20, 8, 0, 4, 15, 0, 17, 20, 3, 24),    E(21, 15, 0, 4, 15, 2, 16, 20, 13, 36),
    E(22, 16, 0, 4, 15, 4, 15, 0, 3, 18),    E(23, 17, 1, 4, 15, 1, 22, 20, 5, 30),
    E(24, 18, 1, 4, 20, 5, 24, 0, 7, 90),    E(25, 12, 0, 5, 15, 11, 23, 20, 8, 18),
    E(26, 19, 0, 5, 15, 7, 19, 20, 9, 42),   E(27, 20, 0, 5, 15, 2, 16, 20, 9, 36),
    E(28, 14, 1, 5, 20, 5, 24, 0, 10, 96),   E(29, 13, 1, 5, 20, 5, 24, 0, 11, 90),
    E(30, 12, 0, 6, 15, 11, 23, 20, 8, 18),  E(31, 19, 0, 6, 15, 7, 19, 20, 9, 42),
    E(32, 20, 0, 6, 15, 2, 16, 20, 10, 36),  E(33, 13, 1, 6, 20, 5, 24, 0, 10, 90),
    E(34, 14, 1, 6, 20, 5, 24, 0, 11, 96),   E(35, 21, 0, 7, 20, 0, 17, 20, 12, 48),
    E(36, 20, 0, 7, 15, 2, 16, 20, 5, 36),   E(37, 22, 1, 7, 20, 5, 24, 0, 11, 90),
    E(38, 18, 1, 7, 20, 5, 24, 0, 7, 90),    E(39, 23, 1, 7, 20, 5, 24, 0, 12, 6),
};

// Row 0 of the group table: {group, five ids} for groups 0..7.
struct GroupRow {
    // PkbRoleOptions hands a row out as plain bytes, so the group must stay first with the ids
    // directly after it.
    uint8_t group;
    uint8_t ids[5];
};
// The ids repeat the group column of the catalogue, so moving an instruction to another group
// means changing both tables.
constexpr GroupRow kGroups[8] = {
    {0, {0, 1, 2, 3, 4}},      {1, {5, 6, 7, 8, 9}},      {2, {10, 11, 12, 13, 14}},
    {3, {15, 16, 17, 18, 19}}, {4, {20, 21, 22, 23, 24}}, {5, {25, 26, 27, 28, 29}},
    {6, {30, 31, 32, 33, 34}}, {7, {35, 36, 37, 38, 39}},
};

}  // namespace

void PkbKickBuilder::Build(const PkbKickDecision& decision, PkbKickRequest& request) {
    request.side = decision.side;
    request.slot = decision.slot;
    auto* core = dynamic_cast<PkbMatchCore*>(GetComponent(PkbMatchCore::kId));
    const PkbBallRecord* ball = core != nullptr ? core->GetBall()->GetRecord() : nullptr;
    // Without a ball record the start position and the curve roll keep whatever the caller had in
    // the request.
    if (ball != nullptr)
        std::memcpy(request.start, ball->position, sizeof request.start);
    request.actionKind = decision.actionKind;
    request.spare[0] = -1;
    request.spare[1] = -1;
    std::memcpy(request.target, decision.target, sizeof request.target);
    // A shorter flight is raised to the minimum; longer ones pass unchanged.
    request.flightFrames =
        decision.flightFrames < kMinFlightFrames ? kMinFlightFrames : decision.flightFrames;
    if (ball != nullptr)
        request.curveRoll = decision.curveRoll;
}

const PkbInstructionEntry& instruction_entry(int32_t id) {
    const int8_t byte = static_cast<int8_t>(id);
    // An id outside 0-39 yields entry 0, so the reference is valid for every input, including the
    // -1 that a byte of 0xff turns into in AddPlayerInstruction.
    return (id >= 0 && id < 40 && byte == id) ? kCatalogue[id] : kCatalogue[0];
}

// Codes 0-11 lead to groups 1-7; negative codes and those from 12 up fall to group 0.
int32_t instruction_group_of_position(int32_t code) {
    switch (code) {
        case 0:
        case 3:
            return 7;
        case 1:
        case 2:
            return 6;
        case 4:
        case 5:
            return 5;
        case 6:
            return 4;
        case 7:
        case 8:
            return 3;
        case 9:
            return 2;
        case 10:
        case 11:
            return 1;
        default:
            return 0;
    }
}

const uint8_t* PkbRoleOptions(int32_t group) {
    static_assert(sizeof(GroupRow) == 6);
    // An unknown group gets row 0. The result points at six bytes in static storage, the group and
    // then its five ids.
    return reinterpret_cast<const uint8_t*>(&kGroups[group >= 0 && group < 8 ? group : 0]);
}

const uint8_t* instruction_group_ids(int32_t code) {
    // Steps over the group byte, leaving exactly five ids to read: code 6 gives group 4 and so ids
    // 20-24.
    return PkbRoleOptions(instruction_group_of_position(code)) + 1;
}

void remove_pending_instruction(PkbPendingInstructions& list, int32_t slot) {
    // Entries whose slot is -1 can therefore not be removed through this function.
    if (slot == -1)
        return;
    const int32_t count = list.count < 0 ? 0 : (list.count > 3 ? 3 : list.count);
    for (int32_t i = 0; i < count; ++i) {
        if (list.entries[i].slot != slot)
            continue;
        // Later entries move down one place and their order drops with them. Removing slot 7 from
        // slots 4, 7, 9 with orders 0, 1, 2 leaves 4 and 9 with orders 0 and 1, clears the third
        // entry and lowers both the count and the counter by one.
        for (int32_t k = i + 1; k < count; ++k) {
            list.entries[k - 1] = list.entries[k];
            --list.entries[k - 1].order;
        }
        list.entries[count - 1] = PkbPendingInstructions::Entry{};
        --list.count;
        --list.orderCounter;
        // Stops at the first match, so a second entry for the same slot would stay.
        return;
    }
}

void fill_serial_marks(PkbSerialMark table[23], int32_t mode, int32_t serial) {
    // All 23 marks get the same pair, and whatever the table held before is lost.
    for (int32_t i = 0; i < 23; ++i)
        table[i] = {mode, serial};
}
