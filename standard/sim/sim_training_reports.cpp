/*
 * Gives the training reports typed access to the own club's result records and handles the five
 * play-style slots of a squad member. The list functions hand out pointers straight into the
 * season state, so a write through them changes the stored records and no copy has to be written
 * back. The style functions work on the member passed in, with 0 as an empty slot.
 */
#include "standard/sim/sim_training_reports.h"

#include <cstddef>
#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_state.h"

// The report lists are the season data's study and special-training result records, which the
// practice steps fill; the reports read them under their own field names.
static_assert(sizeof(AwakeningEntry) == sizeof(StudyResult));
// The list functions below cast one record type to another, so these fields must share an offset;
// a field moved in only one of the structs would make the reports read the wrong data.
static_assert(offsetof(AwakeningEntry, practice) == offsetof(StudyResult, destination));
static_assert(sizeof(SpecialTrainingEntry) == sizeof(SpecialTrainingResult));
static_assert(offsetof(SpecialTrainingEntry, new_style) ==
              offsetof(SpecialTrainingResult, style_result));
static_assert(offsetof(SpecialTrainingEntry, further_styles) ==
              offsetof(SpecialTrainingResult, styles_after));
static_assert(offsetof(SpecialTrainingEntry, message_kind) ==
              offsetof(SpecialTrainingResult, combination_id));
static_assert(offsetof(SpecialTrainingEntry, practice) ==
              offsetof(SpecialTrainingResult, programme));
static_assert(offsetof(SpecialTrainingEntry, level) ==
              offsetof(SpecialTrainingResult, points_total));
static_assert(offsetof(SpecialTrainingEntry, figure) ==
              offsetof(SpecialTrainingResult, exp_before));
// The stored array must span exactly the list's entries, so that indices 0..2 stay inside it.
static_assert(sizeof(OwnClubBlock::special_training) ==
              sizeof(SpecialTrainingEntry) * kSimSpecialTrainingEntries);

AwakeningEntry* sim_awakening_list() {
    return reinterpret_cast<AwakeningEntry*>(&sim_state().own.study);
}

SpecialTrainingEntry* sim_special_training_list() {
    return reinterpret_cast<SpecialTrainingEntry*>(sim_state().own.special_training);
}

void sim_special_reports_clear() {
    std::memset(&sim_state().own.study, 0, sizeof sim_state().own.study);
    std::memset(sim_state().own.special_training, 0, sizeof sim_state().own.special_training);
}

// Id 0 is turned away first because it would match a member whose player_id is 0. The flag is
// looked up only once the player is found in the own squad.
bool sim_member_flag_test_by_player(int player_id, int bit) {
    if (player_id == 0) {
        return false;
    }
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (m.player_id == player_id) {
            return sim_member_event_bit_of_player(player_id, bit) != 0;
        }
    }
    return false;
}

bool sim_member_styles_full(const SquadMember& member) {
    for (const int32_t s : member.play_styles) {
        if (s == 0) {
            return false;
        }
    }
    return true;
}

bool sim_member_has_style(const SquadMember& member, int style) {
    for (const int32_t s : member.play_styles) {
        if (style != 0 && s == style) {
            return true;
        }
    }
    return false;
}

bool sim_member_add_style(SquadMember& member, int style) {
    if (style < 0 || style >= kSimPlayStyles || sim_member_has_style(member, style)) {
        return false;
    }
    for (int32_t& s : member.play_styles) {
        if (s == 0) {
            s = style;
            return true;
        }
    }
    return false;
}

// Closes the gap so that the later styles keep their order. With slots {5, 9, 12, 0, 0} and index
// 2, removing slot 1 gives {5, 12, 0, 0, 0} and index 1, still style 12. An index equal to the
// slot stays and selects whatever moved in.
int sim_member_remove_style_slot(SquadMember& member, int slot) {
    if (slot < 0 || slot >= 5 || member.play_styles[slot] == 0) {
        return 0;
    }
    for (int i = slot; i < 4; ++i) {
        member.play_styles[i] = member.play_styles[i + 1];
    }
    member.play_styles[4] = 0;
    if (member.play_style_index > slot) {
        --member.play_style_index;
    }
    return 1;
}
