/*
 * Chooses who is featured in a scene of the ending and which line and shirt number go with him.
 * PickPlayer prefers the stored pick and otherwise asks RuleSlot, which mostly looks for the own
 * squad slot with the largest value of one statistic. Both paths fill the same result, and a few
 * scenes then override the line.
 */
#include "standard/menu/event/MenuCtrl_EndingScene.h"

#include "standard/sim/sim_ending_picks.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

const SquadMember& Member(int32_t slot) {
    return sim_state().own.squad.members[slot];
}

bool Filled(int32_t slot) {
    return sim_is_valid_player_id(Member(slot).player_id);
}

// The filled slot with the largest value; the later slot wins a tie.
template <typename F>
int32_t Largest(F value) {
    int32_t best = -1;
    int32_t bestValue = 0;
    for (int32_t slot = 0; slot < kSimSquadSlots; ++slot) {
        if (!Filled(slot)) {
            continue;
        }
        const int32_t v = value(slot);
        // The first filled slot is taken whatever its value, so a squad with only negative values
        // still gives a slot. With values 5, 9, 9 the third slot is chosen.
        if (best < 0 || v >= bestValue) {
            best = slot;
            bestValue = v;
        }
    }
    return best;
}

int32_t LargestCounter(int32_t k) {
    return Largest([k](int32_t slot) { return sim_ending_season_counter(slot, k); });
}

int32_t Line(int32_t position) {
    const int32_t line = sim_position_line(position);
    // Keeps the line within 0..3. Anything else counts as 0.
    return line < 0 || line > 3 ? 0 : line;
}

int32_t OwnSlotOf(int32_t player) {
    for (int32_t slot = 0; slot < kSimSquadSlots; ++slot) {
        if (Member(slot).player_id == player) {
            return slot;
        }
    }
    return -1;
}

}  // namespace

int32_t EndingScene::RuleSlot(int32_t scene) {
    switch (scene) {
        case 0:
            return LargestCounter(8);
        case 1:
            return LargestCounter(11);
        case 2:
            return Largest([](int32_t slot) { return Member(slot).salary; });
        case 3:
            return LargestCounter(4);
        case 4:
            return LargestCounter(5);
        case 5:
            return Largest([](int32_t slot) { return sim_ending_season_byte(slot, 24); });
        case 6:
            return LargestCounter(9);
        case 7:
            return LargestCounter(7);
        case 8:
            return sim_ending_choice_slot();
        case 9:
            return sim_ending_last_starter_slot();
        default:
            return -1;
    }
}

EndingFeatured EndingScene::PickPlayer(int32_t scene) {
    // This stays the result, apart from from_rule and the line set at the end, when no player can
    // be found.
    EndingFeatured out{-1, 0, 0, 0, {0, 0}};
    const EndingStoredPick stored = sim_ending_stored_pick(scene);
    // Edited players are refused even when the stored id is valid, and the scene's rule decides
    // instead.
    const bool usable = scene < kSimEndingStoredPicks && sim_is_valid_player_id(stored.player_id) &&
                        !sim_is_edit_player_id(stored.player_id) &&
                        !sim_is_edit_player_with_face_id(stored.player_id);
    if (usable) {
        out.player_id = stored.player_id;
        out.line = Line(stored.position);
        const int32_t slot = OwnSlotOf(stored.player_id);
        // A player still in the own squad shows his number there. One who has left shows the
        // number of his master record, or 0 without one.
        if (slot >= 0) {
            out.figure = Member(slot).shirt_number;
        } else if (const PlayerMaster* m = sim_player_master(stored.player_id)) {
            out.figure = m->shirt_number;
        }
    } else {
        const int32_t slot = RuleSlot(scene);
        if (slot >= 0) {
            const SquadMember& m = Member(slot);
            out.player_id = m.player_id;
            out.line = Line(m.natural_position);
            out.figure = m.shirt_number;
        }
        // Set even when the rule found nobody, so from_rule alone does not prove that player_id is
        // valid.
        out.from_rule = 1;
    }
    if (scene == 0 || scene == 1 || scene == 6) {
        out.line = 3;
    } else if (scene == 7) {
        out.line = 0;
    }
    return out;
}
