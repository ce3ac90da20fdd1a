// Story chains: the shared playing time (story 1) and the long injury and comeback (story 3).
#include "standard/sim/sim_distinction.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

SquadRecord& squad() {
    return sim_event_own_squad();
}

int slotOf(int player_id) {
    if (!sim_is_valid_player_id(player_id)) {
        return -1;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (squad().members[s].player_id == player_id) {
            return s;
        }
    }
    return -1;
}

int availableSlot(int player_id) {
    const int s = slotOf(player_id);
    return s >= 0 && sim_member_can_play(squad(), s) ? s : -1;
}

// At step n: step n done and step n + 1 not.
bool atStep(int k, int n) {
    return sim_story_step_done(k, n) && !sim_story_step_done(k, n + 1);
}

// Word w (3..6) of story k.
int32_t& storyWord(int k, int w) {
    return sim_story_record(k)->data[w - 3];
}

const SeasonHistoryEntry* historyEntry(int player_id) {
    const SeasonHistoryRecord* h =
        reinterpret_cast<const SeasonHistoryRecord*>(sim_current_history_record());
    for (const SeasonHistoryEntry& e : h->entries) {
        if (e.player_id == player_id) {
            return &e;
        }
    }
    return nullptr;
}

// Byte 15 over byte 13 of the player's entry; -1 when it has none or byte 13 is 0.
float shareOfMatches(int player_id) {
    const SeasonHistoryEntry* e = historyEntry(player_id);
    if (e == nullptr || e->counts[9] == 0) {
        return -1.0f;
    }
    return static_cast<float>(e->counts[11]) / static_cast<float>(e->counts[9]);
}

int32_t sharedTime(const EventTypeMaster* record) {
    if (!atStep(1, 2) || !sim_event_date_is(3, 3, 1)) {
        return 0;
    }
    const int a = storyWord(1, 4);
    const int b = storyWord(1, 5);
    if (availableSlot(a) >= 0 && availableSlot(b) >= 0) {
        const float ra = shareOfMatches(a);
        const float rb = shareOfMatches(b);
        if (ra >= 0.0f && rb >= 0.0f && ra + rb >= 0.8f && ra <= 0.6f && rb <= 0.6f) {
            SimEvent e = sim_event_make(record->type_id, 0);
            sim_event_word(e, 2) = a;
            sim_event_word(e, 3) = b;
            sim_event_word(e, 4) = storyWord(1, 6);
            sim_post_event(e);
            sim_story_advance(1, 3);
            return 1;
        }
    }
    sim_story_abort(1);
    return 0;
}

void postForPlayer(int type, int player_id, int word5) {
    SimEvent e = sim_event_make(type, 0);
    sim_event_word(e, 2) = player_id;
    sim_event_word(e, 5) = word5;
    sim_post_event(e);
}

int32_t longInjury(const EventTypeMaster* record) {
    if (sim_story_step_done(3, 1)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        const SquadMember& m = squad().members[s];
        if (sim_squad_slot_empty(squad(), s) ||
            (sim_member_event_bit(s, 28) == 0 && sim_member_event_bit(s, 29) == 0) ||
            m.status != 2 || (m.status_weeks & 0xff) <= 23 || m.age >= 30 || m.params[27] < 60) {
            continue;
        }
        sim_story_begin(3, 1);
        storyWord(3, 4) = m.player_id;
        postForPlayer(record->type_id, m.player_id, 0);
        return 1;
    }
    return 0;
}

int32_t injuryGoesOn(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    if (!atStep(3, 1) || slotOf(player) < 0 || sim_story_record(3)->months_since_step <= 2) {
        return 0;
    }
    postForPlayer(record->type_id, player, 0);
    sim_story_advance(3, 2);
    return 1;
}

int32_t backInTraining(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    const int s = availableSlot(player);
    if (!atStep(3, 2) || s < 0 || sim_story_record(3)->months_since_step <= 0 ||
        sim_member_event_bit(s, 30) == 0) {
        return 0;
    }
    postForPlayer(record->type_id, player, 2);
    SquadMember& m = squad().members[s];
    m.params[24] = static_cast<uint8_t>(m.params[24] + 10 > 100 ? 100 : m.params[24] + 10);
    m.base_params[24] =
        static_cast<uint8_t>(m.base_params[24] + 10 > 100 ? 100 : m.base_params[24] + 10);
    m.param_values[24] = sim_param_table63(m.params[24]);
    sim_story_advance(3, 3);
    return 1;
}

int32_t comeback(const EventTypeMaster* record) {
    const int player = storyWord(3, 4);
    const int s = availableSlot(player);
    if (!atStep(3, 3) || s < 0) {
        return 0;
    }
    const int months = sim_story_record(3)->months_since_step;
    if (months > 6) {
        sim_story_abort(3);
        return 0;
    }
    if (months < 1 ||
        (sim_member_event_bit(s, 74) == 0 && (sim_personal(s).match_marks & 0x4u) == 0)) {
        return 0;
    }
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = player;
    sim_event_add_experience_packed(e, s, 2184);
    squad().members[s].flags |= 0x40000000u;
    sim_post_event(e);
    sim_story_finish(3, 4);
    return 1;
}

// Appearances over matches of the player's current-season entry (bytes 15 and 13).
float appearanceRatio(int slot) {
    const uint8_t* e = sim_season_entry(slot, 0);
    return e[13] == 0 ? 0.0f : static_cast<float>(e[15]) / static_cast<float>(e[13]);
}

// Story 1 ends at the year's last step: the player who kept his place is credited.
int32_t sharedTimeEnds(const EventTypeMaster* record) {
    if (!atStep(1, 3) || !sim_event_date_is(11, 3, 1)) {
        return 0;
    }
    if (sim_story_record(1)->months_running >= 13) {
        sim_story_abort(1);
        return 0;
    }
    const int a = storyWord(1, 4);
    const int b = storyWord(1, 5);
    const int sa = availableSlot(a);
    const int sb = availableSlot(b);
    if (sa < 0 || sb < 0) {
        return 0;
    }
    const bool aKept = appearanceRatio(sa) >= 0.7f;
    const bool bKept = appearanceRatio(sb) >= 0.7f;
    if (aKept == bKept) {
        sim_story_abort(1);
        return 0;
    }
    const int first = aKept ? sa : sb;
    const int second = aKept ? sb : sa;
    SimEvent e = sim_event_make(record->type_id, 0);
    sim_event_word(e, 2) = squad().members[first].player_id;
    sim_event_word(e, 3) = squad().members[second].player_id;
    sim_event_word(e, 4) = storyWord(1, 6);
    sim_event_add_experience_packed(e, first, 1310);
    sim_member_add_experience(squad().members[second], 1310, false);
    squad().members[first].flags |= 0x40000000u;
    sim_post_event(e);
    sim_story_finish(1, 4);
    return 1;
}

}  // namespace

void sim_event_handlers_fill_stories(SimEventHandler* table) {
    table[316] = sharedTime;
    table[317] = sharedTimeEnds;
    table[324] = longInjury;
    table[325] = injuryGoesOn;
    table[326] = backInTraining;
    table[327] = comeback;
}
