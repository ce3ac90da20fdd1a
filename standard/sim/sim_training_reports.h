#pragma once
// What the awakening and special training reports read and write of the season data: the
// awakening list (one 20-byte entry), the special-training list (three 72-byte entries), the
// member flag set by player and the squad member's five play-style slots.
// Module of the season data; it uses the squads and the member event flags. The two lists are
// the season data's study and special-training result records (saved with it), which the
// practice steps fill as a study or a programme begins and ends.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_types.h"

struct AwakeningEntry {
    int32_t player;
    uint8_t ratings[6];  // when the practice began
    uint8_t pad[2];
    int32_t practice;
    int32_t spare;
};
static_assert(sizeof(AwakeningEntry) == 20);
constexpr int kSimAwakeningEntries = 1;

struct SpecialTrainingEntry {
    int32_t player;  // 0 empty
    uint8_t old_ratings[6];
    uint8_t pad[2];
    int32_t new_style;  // 0 none
    int32_t spare[5];
    int32_t further_styles[5];
    int32_t message_kind;
    int32_t practice;
    int32_t level;
    uint16_t figure;
    uint8_t pad2[2];
};
static_assert(sizeof(SpecialTrainingEntry) == 72);
static_assert(offsetof(SpecialTrainingEntry, further_styles) == 36);
constexpr int kSimSpecialTrainingEntries = 3;

AwakeningEntry* sim_awakening_list();
SpecialTrainingEntry* sim_special_training_list();
// Clears both lists (the result records).
void sim_special_reports_clear();

// Bit n of the 224-bit flag set of the own squad's member with that player id (false when he
// is not in the squad): 36 marks a finished special training, 37 an awakening.
bool sim_member_flag_test_by_player(int player_id, int bit);

// Play-style slots: five ids (0 empty) and the selected index.
constexpr int kSimPlayStyles = 76;  // ids 0..75
bool sim_member_styles_full(const SquadMember& member);
// Whether a slot holds the (non-zero) style.
bool sim_member_has_style(const SquadMember& member, int style);
// For an id in 0..75 that no slot holds: the first empty slot takes it; false when nothing was
// added.
bool sim_member_add_style(SquadMember& member, int style);
// For a filled slot 0..4: the later slots move down, the last becomes 0 and the selected index
// goes down by one when it was above the slot; 1, else 0.
int sim_member_remove_style_slot(SquadMember& member, int slot);
