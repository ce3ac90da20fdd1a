/*
 * Turns an effect code into changes on match players. A code is looked up as a table row, the
 * row's selector and side mode fill a Grid of players, and ApplyRow writes the row's boost,
 * adjustment and grade entries to each non-null player there. The public Apply methods differ in
 * how they fill the Grid and in whether boosts go to an effect slot or to the instruction levels.
 * Team indexes come in through sides and are resolved by views_, so BindMatch has to supply the
 * views before an effect can reach a player.
 */
#include "standard/pkb/effect/PkbEffectService.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

// Selector rows: eight participant-role flags, then a flag per position code 0..12.
struct SelectorRow {
    uint8_t roles[8] = {};
    uint8_t codes[13] = {};
};

constexpr int32_t kSelectors = 33;

struct SelectorTable {
    // Row 0 stays all zero, so selector 0 picks nobody.
    SelectorRow rows[kSelectors];
    constexpr SelectorTable() : rows() {
        auto codes = [this](int32_t row, std::initializer_list<int32_t> list) {
            for (int32_t c : list) {
                rows[row].codes[c] = 1;
            }
        };
        for (int32_t r = 1; r <= 8; ++r) {
            // Rows 1 to 8 flag one role each: row 1 sets roles[0], row 8 sets roles[7]. Their
            // position codes stay zero, so SelectPositions finds no one for them.
            rows[r].roles[r - 1] = 1;
        }
        for (int32_t r = 9; r <= 21; ++r) {
            // Rows 9 to 21 flag one position code each: row 9 sets code 0, row 21 sets code 12.
            rows[r].codes[r - 9] = 1;
        }
        codes(22, {10, 11, 12});
        codes(23, {6, 7, 8, 9});
        codes(24, {0, 1, 2, 3, 4, 5});
        codes(25, {1, 4, 7, 10});
        codes(26, {2, 5, 8, 11});
        codes(27, {3, 6, 9, 12});
        codes(28, {1, 2, 4, 5});
        codes(29, {7, 8});
        codes(30, {10, 11});
        codes(31, {1, 2, 7, 8, 10, 11});
        codes(32, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    }
};
constexpr SelectorTable kSelectorTable;

// Classes of the 52 cue codes: 0 the player takes a mood (codes 0-5), 1 a team lift or warning
// (6-9), 2 no effect on the player.
constexpr uint8_t kCueClasses[PkbEffectService::kCues] = {
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Modifier values with a meaning of their own.
constexpr int32_t kCapAtNeutral = -65535;
constexpr int32_t kRaiseToNeutral = -65534;
constexpr int32_t kNoChange = -65536;
// A modifier index that stands for every index, of which an amount sets 3, 4 and 6.
constexpr int32_t kGroupIndex = 9;

bool InGroup(int32_t i) {
    return i == 3 || i == 4 || i == 6;
}

// Gates the callers that reach SelectPositions through an effect row. It is narrower than the
// table: 13 and 14 give false here, while SelectPositions itself takes any selector from 0 to 32.
bool PositionSelector(int32_t kind) {
    return (kind >= 9 && kind <= 12) || (kind >= 15 && kind <= 32);
}

// ApplyRow does no slot check of its own, so its callers pass the slot through here first. Slot 13
// stays 13; 14 and -1 both become 0.
int32_t ClampSlot(int32_t slot) {
    return (slot >= 0 && slot <= 13) ? slot : 0;
}

void ClearGrid(PkbEffectService::Grid* grid) {
    std::memset(grid, 0, sizeof *grid);
}

// A null cell means free, which is why a Grid must be cleared before the first Put. The first
// player placed in a cell stays, and count rises only when a cell is filled. Side and slot are not
// checked, so callers must keep them within 0..1 and 0..10.
void Put(PkbEffectService::Grid* grid, int32_t side, int32_t slot, PkbPlayer* player) {
    if (player != nullptr && grid->players[side][slot] == nullptr) {
        grid->players[side][slot] = player;
        ++grid->count;
    }
}

}  // namespace

const PkbEffectRow& PkbEffectService::Row(int32_t code) {
    const PkbTableHeader<PkbEffectRow> table = PkbEffectTable::Shipped();
    const PkbEffectRow* row = table.At(code);
    // An unknown code falls back to row 0, so callers can use the reference without a check.
    return row != nullptr ? *row : *table.At(0);
}

void PkbEffectService::SelectPositions(Grid* out, int32_t selector, int32_t sideMode,
                                       int32_t actingSide, const int32_t sides[2]) const {
    ClearGrid(out);
    if (selector < 0 || selector >= kSelectors) {
        return;
    }
    const int32_t other = actingSide == 0 ? 1 : 0;
    bool chosen[2] = {true, true};
    // Side mode 0 keeps the acting side, 1 the opposite side, and other values keep both. With
    // acting side 1, mode 0 gives {false, true} and mode 1 gives {true, false}.
    if (sideMode == 0 || sideMode == 1) {
        const int32_t side = sideMode == 0 ? actingSide : other;
        chosen[0] = side == 0;
        chosen[1] = side == 1;
    }
    const SelectorRow& row = kSelectorTable.rows[selector];
    for (int32_t code = 0; code < 13; ++code) {
        if (row.codes[code] == 0) {
            continue;
        }
        for (int32_t side = 0; side < 2; ++side) {
            PkbTeam* team = chosen[side] ? views_.Team(sides[side]) : nullptr;
            if (team == nullptr || !team->IsBound()) {
                continue;
            }
            for (int32_t slot = 0; slot < 11; ++slot) {
                PkbPlayer* player = team->GetPlayerBySlot(slot);
                // A player has one position code and is stored by side and line-up slot, so the
                // order in which codes are visited does not affect the resulting Grid.
                if (player != nullptr && player->GetPositionCode() == code) {
                    Put(out, side, slot, player);
                }
            }
        }
    }
}

// The three parts are independent: a missing boost row does not stop the adjustment or grade
// entry. The instructions flag changes only where a kind 0 boost goes; adjustments and grades use
// the effect slot either way. A null player is accepted, which lets callers walk whole Grids with
// empty cells.
void PkbEffectService::ApplyRow(const PkbEffectRow& row, int32_t slot, PkbPlayer* player,
                                bool instructions) {
    if (player == nullptr) {
        return;
    }
    const PkbBoostRow* boost = PkbBoostTable::Shipped().At(row.boostRow);
    if (boost != nullptr && boost->kind == 2) {
        // A boost value of 3 adds 300 stamina, whatever the effect slot or the instructions flag.
        player->AddStamina(static_cast<float>(boost->value * 100));
    } else if (boost != nullptr && boost->kind == 0) {
        // Slot modifiers cover the 17 instruction indexes; instruction levels the first nine.
        const int32_t count = instructions ? 9 : 17;
        for (int32_t i = 0; i < count; ++i) {
            // A single index matches one pass of the loop, the group index matches all of them.
            // With instructions set, a row for index 10 to 16 therefore changes nothing, since the
            // loop ends at 8.
            if (boost->modifierIndex != kGroupIndex && boost->modifierIndex != i) {
                continue;
            }
            const int32_t v = boost->value;
            // The marker values are large negative numbers, so they must be sorted out before v is
            // used as an amount.
            if (v == kNoChange) {
                continue;
            }
            if (instructions) {
                if (v == kCapAtNeutral) {
                    player->CapInstruction(i);
                } else if (v == kRaiseToNeutral) {
                    player->FloorInstruction(i);
                } else if (boost->modifierIndex != kGroupIndex || InGroup(i)) {
                    player->AddInstruction(i, v);
                }
            } else if (v == kCapAtNeutral) {
                player->CapSlotModifier(slot, i);
            } else if (v == kRaiseToNeutral) {
                player->FloorSlotModifier(slot, i);
            } else if (boost->modifierIndex != kGroupIndex || InGroup(i)) {
                // Group rows treat markers and amounts differently. Index 9 with value 2 sets only
                // modifiers 3, 4 and 6 to 2, while index 9 with the cap marker caps all 17.
                player->SetSlotModifier(slot, i, v, 0);
            }
        }
    }
    if (const PkbAdjustRow* adjust = PkbAdjustTable::Shipped().At(row.adjustRow)) {
        player->SetSlotAdjust(slot, adjust->bytes);
    }
    if (const PkbGradeRow* grade = PkbGradeTable::Shipped().At(row.gradeRow)) {
        player->SetSlotGrades(slot, *grade);
    }
}

// The row's selector and side mode are ignored here, because the caller has already chosen the
// player.
void PkbEffectService::ApplyToPlayer(int32_t code, int32_t slot, PkbPlayer* player) {
    ApplyRow(Row(code), ClampSlot(slot), player, false);
}

void PkbEffectService::ApplyToPositions(int32_t code, int32_t slot, int32_t actingSide,
                                        const int32_t sides[2]) {
    const PkbEffectRow& row = Row(code);
    if (!PositionSelector(row.selector)) {
        return;
    }
    Grid grid;
    SelectPositions(&grid, row.selector, row.sideMode, actingSide, sides);
    for (auto& side : grid.players) {
        for (PkbPlayer* player : side) {
            ApplyRow(row, ClampSlot(slot), player, false);
        }
    }
}

void PkbEffectService::ApplyToSelection(int32_t code, int32_t slot, int32_t side,
                                        const int32_t sides[2], int32_t lineupSlot) {
    const PkbEffectRow& row = Row(code);
    Grid grid;
    // Grid has no default values and neither branch below may run, so without this the final loop
    // would read indeterminate pointers.
    ClearGrid(&grid);
    if (row.selector == 1) {
        PkbTeam* team = (side == 0 || side == 1) ? views_.Team(sides[side]) : nullptr;
        // The line-up slot is also the Grid column, so the range test protects the array as well
        // as the player lookup.
        if (team != nullptr && team->IsBound() && lineupSlot >= 0 && lineupSlot <= 10) {
            Put(&grid, side, lineupSlot, team->GetPlayerBySlot(lineupSlot));
        }
    } else if (PositionSelector(row.selector)) {
        SelectPositions(&grid, row.selector, row.sideMode, side, sides);
    }
    for (auto& players : grid.players) {
        for (PkbPlayer* player : players) {
            ApplyRow(row, ClampSlot(slot), player, false);
        }
    }
}

// Leaves the Grid empty whenever the request or row cannot be resolved, so the caller then applies
// nothing. Selectors 1, 6 and 8 are handled here, position selectors go on to SelectPositions, and
// the rest select nobody.
void PkbEffectService::SelectForAction(Grid* out, const PkbEffectRow& row, const int32_t sides[2],
                                       const PkbActionRequest& request) const {
    ClearGrid(out);
    // The participants are read as pairs of side and line-up slot. The acting index may be 0 to 7,
    // so the array must hold an entry at that index.
    const auto* list = static_cast<const int32_t(*)[2]>(request.participants);
    const int32_t acting = request.actingIndex;
    if (list == nullptr || acting < 0 || acting > 7 || sides[0] == -1 || sides[1] == -1) {
        return;
    }
    const int32_t side = list[acting][0];
    const int32_t slot = list[acting][1];
    if (side != 0 && side != 1) {
        return;
    }
    if (row.conditionMode == 1) {
        // The motion data carries no condition rows: a conditional effect is not served.
        static bool logged = false;
        // The flag is static and shared by all instances: only the first conditional effect is
        // reported, later ones return silently.
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "[host] match: effect %d has a condition the motion data lacks\n",
                         static_cast<int>(row.code));
        }
        return;
    }
    PkbTeam* team = views_.Team(sides[side]);
    if (team == nullptr || !team->IsBound()) {
        return;
    }
    PkbPlayer* actor = (slot >= 0 && slot <= 10) ? team->GetPlayerBySlot(slot) : nullptr;
    const int32_t kind = row.selector;
    if (kind == 1) {
        if (actor == nullptr) {
            // The acting slot may be out of range or hold no player; the effect then goes to
            // another player of the same team.
            actor = team->GetAnyPlayer();
        }
        if (actor != nullptr) {
            // The column only has to be a valid cell, since ApplyRow receives the player pointer
            // and not its line-up slot. An out-of-range slot is stored in column 0.
            Put(out, side, (slot >= 0 && slot <= 10) ? slot : 0, actor);
        }
        return;
    }
    const int32_t other = side == 0 ? 1 : 0;
    const bool both = row.sideMode != 0 && row.sideMode != 1;
    // Lists the sides to visit, with -1 for an unused entry. For side 1, mode 0 gives {1, -1},
    // mode 1 gives {0, -1} and mode 2 gives {0, 1}.
    const int32_t order[2] = {both ? 0 : (row.sideMode == 0 ? side : other), both ? 1 : -1};
    if (kind == 6) {
        for (int32_t s : order) {
            PkbTeam* t = s >= 0 ? views_.Team(sides[s]) : nullptr;
            PkbTeamState* state = s >= 0 ? views_.TeamState(sides[s]) : nullptr;
            if (t == nullptr || state == nullptr || !t->IsBound()) {
                continue;
            }
            const int32_t roleSlot = state->GetFirstRoleSlot();
            PkbPlayer* player =
                (roleSlot >= 0 && roleSlot <= 10) ? t->GetPlayerBySlot(roleSlot) : nullptr;
            if (player != nullptr) {
                Put(out, s, roleSlot, player);
                // Stops at the first side that yields a player, so even a mode covering both sides
                // selects one player, with side 0 tried first.
                return;
            }
        }
        return;
    }
    if (kind == 8) {
        // The actor's position code is the value compared below, so this selector has no fallback
        // player.
        if (actor == nullptr) {
            return;
        }
        for (int32_t s : order) {
            PkbTeam* t = s >= 0 ? views_.Team(sides[s]) : nullptr;
            if (t == nullptr || !t->IsBound()) {
                continue;
            }
            for (int32_t n = 0; n < 11; ++n) {
                PkbPlayer* player = t->GetPlayerBySlot(n);
                if (n != slot && player != nullptr &&
                    player->GetPositionCode() == actor->GetPositionCode()) {
                    Put(out, s, n, player);
                }
            }
        }
        return;
    }
    if (PositionSelector(kind)) {
        SelectPositions(out, kind, row.sideMode, side, sides);
    }
}

void PkbEffectService::ApplyForAction(int32_t code, int32_t slot, const int32_t sides[2],
                                      const PkbActionRequest& request) {
    const PkbEffectRow& row = Row(code);
    Grid grid;
    SelectForAction(&grid, row, sides, request);
    for (auto& side : grid.players) {
        for (PkbPlayer* player : side) {
            // Passing true sends kind 0 boosts to the instruction levels instead of the slot
            // modifiers.
            ApplyRow(row, ClampSlot(slot), player, true);
        }
    }
}

// Clears the slot for players of both sides, whichever side or selector the effect was applied
// with. An out-of-range slot clears slot 0, matching where the Apply methods would have written.
void PkbEffectService::ClearSlot(int32_t slot, const int32_t sides[2]) {
    for (int32_t side = 0; side < 2; ++side) {
        PkbTeam* team = views_.Team(sides[side]);
        if (team == nullptr || !team->IsBound()) {
            continue;
        }
        for (int32_t n = 0; n < 11; ++n) {
            if (PkbPlayer* player = team->GetPlayerBySlot(n)) {
                player->ClearEffectSlot(ClampSlot(slot));
            }
        }
    }
}

int32_t PkbEffectService::GetSkillField(int32_t skill) {
    const PkbSkillRow* row = PkbSkillTable::Shipped().At(skill);
    return row != nullptr ? row->flags[1] : 0;
}

int32_t PkbEffectService::CueClass(int32_t code) {
    // The range test runs before the array read. Code 5 gives 0, code 9 gives 1, and 52 or -1
    // gives 2.
    return (code >= 0 && code < kCues) ? kCueClasses[code] : 2;
}
