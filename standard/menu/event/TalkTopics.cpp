/*
 * Chooses what the squad talk is about and which text variant each topic gets. BuildTalkTopics
 * shuffles the kinds and has BuildTalkTopic judge each of the five against the squad record;
 * PickTalkComment serves the kind-18 topic by testing members with TalkCommentMatches. The random
 * choices made here come from stream 5 through Draw, so the number and order of draws decide the
 * result for a given stream state: reordering calls or cutting a shuffle short changes the later
 * picks.
 */
#include "standard/menu/event/TalkTopics.h"

#include <utility>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_event_talk.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_relation.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"

namespace {

constexpr int32_t kStream = 5;
// Bounds the kinds TalkCommentMatches accepts and sizes the match buffer in PickTalkComment. Above
// 15, the index kind - 9 would pass the six ratings.
constexpr int32_t kComments = 15;  // comment kinds 0-14 can match
constexpr uint32_t kUnavailableFlag = 0x20000;

// A count of 0 or less gives 0 and leaves the stream untouched; a count of 1 also gives 0 but uses
// up a draw.
int32_t Draw(int32_t n) {
    return n <= 0 ? 0
                  : static_cast<int32_t>(RandomStreams::Next(kStream) % static_cast<uint32_t>(n));
}

// 0..n-1, each position swapped with a random one.
void Shuffle(int32_t* v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        v[i] = i;
    }
    for (int32_t i = 0; i < n; ++i) {
        std::swap(v[i], v[Draw(n)]);
    }
}

// The first valid member, in a random order, that the test accepts; -1 when none.
template <typename F>
int32_t FirstMember(const SquadRecord& squad, F accept) {
    // The slots are all shuffled up front, so a call takes kSimSquadSlots draws whether the first
    // slot or none is accepted. The result is a slot index, not a player id.
    int32_t order[kSimSquadSlots];
    Shuffle(order, kSimSquadSlots);
    for (int32_t s : order) {
        const SquadMember& m = squad.members[s];
        if (sim_is_valid_player_id(m.player_id) && accept(m)) {
            return s;
        }
    }
    return -1;
}

int32_t PlayStyleOf(const SquadMember& m) {
    return m.play_styles[m.play_style_index < 5 ? m.play_style_index : 0];
}

int32_t ZoneOf(const SquadMember& m, const SquadRecord& squad, uint8_t* nearFlag) {
    const ManagerMaster* manager = sim_manager_master_of(squad.manager);
    // Without a manager record the member counts as in the zone and not near, so neither comment 3
    // nor 4 matches and topic kind 5 ends in variant 18.
    if (manager == nullptr) {
        *nearFlag = 0;
        return 1;
    }
    return sim_member_in_zone(nearFlag, manager, m);
}

}  // namespace

void BuildTalkTopic(TalkTopic& t, const SquadRecord& squad) {
    const int32_t active = sim_active_lineup(squad).active_tactic;
    uint8_t means[6];
    switch (t.kind) {
        case 0: {
            constexpr int32_t kByCondition[3] = {3, 1, 2};
            t.variant = kByCondition[sim_talk_team_condition(squad)];
            break;
        }
        case 1:
            if (sim_talk_tactic_fit(squad, active) >= 60) {
                t.variant = 4;
            } else {
                t.value1 = sim_talk_best_tactic(squad);
                t.variant = t.value1 == active ? 6 : 5;
            }
            break;
        case 2:
            sim_lineup_mean_ratings(means, squad);
            t.variant = means[4] < 60 ? 8 : 7;
            break;
        case 3: {
            sim_lineup_mean_ratings(means, squad);
            const int32_t f = sim_talk_tactic_fit(squad, active);
            const int32_t m = means[4];
            if (f >= 60 && m >= 60) {
                t.variant = 10;
            } else if (f >= 60 && m >= 40) {
                t.variant = 11;
            } else {
                // Fit 30 with mean 70 gives 12; fit 50 with mean 70 gives 13, as does fit 60 with
                // mean 39.
                t.variant = f < 40 && m >= 60 ? 12 : 13;
            }
            break;
        }
        case 4: {
            const int32_t s = FirstMember(squad, [](const SquadMember& m) {
                return sim_player_has_trait(sim_player_master(m.player_id), 3);
            });
            t.variant = s >= 0 ? 14 : 15;
            t.value2 = s >= 0 ? squad.members[s].player_id : 0;
            break;
        }
        case 5: {
            int32_t variant = 18;
            const int32_t s = FirstMember(squad, [&squad, &variant](const SquadMember& m) {
                uint8_t nearFlag = 0;
                if (ZoneOf(m, squad, &nearFlag) != 0) {
                    return false;
                }
                const int32_t style = PlayStyleOf(m);
                // The test writes variant as a side effect. FirstMember stops at the member it
                // accepts, so the last value written belongs to him. Style 1 also writes 17 but is
                // refused, and 18 is used when no one is accepted.
                variant = style == 0 ? 16 : 17;
                return style != 1;
            });
            t.variant = s >= 0 ? variant : 18;
            t.value2 = s >= 0 ? squad.members[s].player_id : 0;
            break;
        }
        case 6:
            t.variant = sim_talk_match_form(squad) != 0 ? 19 : 20;
            break;
        case 7:
            t.variant = sim_state().own.funds <= 1000 ? 21 : 22;
            break;
        case 8: {
            int32_t strongest = 0;
            for (int32_t line = 0; line < 4; ++line) {
                const int32_t v = sim_talk_line_strength(squad, line);
                strongest = v > strongest ? v : strongest;
            }
            t.variant = strongest >= 2 ? 23 : strongest >= 1 ? 24 : 25;
            break;
        }
        case 9: {
            int32_t clubs[10];
            int32_t n = 0;
            // The first ten matching clubs by number are kept, so with more than ten the higher
            // numbers can't be drawn.
            for (int32_t c = 1; c <= 237 && n < 10; ++c) {
                if (sim_club_relation_state(c) > 2) {
                    clubs[n++] = c;
                }
            }
            t.variant = n > 0 ? 26 : 27;
            t.value1 = n > 0 ? clubs[Draw(n)] : 0;
            break;
        }
        case 10: {
            const int32_t s = FirstMember(
                squad, [](const SquadMember& m) { return (m.flags & (1u << 20)) != 0; });
            t.variant = s >= 0 ? 28 : 29;
            t.value2 = s >= 0 ? squad.members[s].player_id : 0;
            break;
        }
        default:
            // Kind 11 gives 30 and kind 17 gives 36; kind 18 gets 0 here.
            t.variant = t.kind >= 11 && t.kind <= 17 ? 30 + (t.kind - 11) : 0;
            break;
    }
}

void BuildTalkTopics(TalkTopic* out, const SquadRecord& squad) {
    int32_t kinds[18];
    Shuffle(kinds, 18);
    // The shuffled kinds are distinct and none is 18, so this leaves exactly one comment topic
    // among the five; the kind it overwrites is dropped from this talk.
    kinds[Draw(kTalkTopics)] = kTalkTopicComment;
    for (int32_t i = 0; i < kTalkTopics; ++i) {
        out[i] = TalkTopic{kinds[i], 0, 0, 0, 0};
        BuildTalkTopic(out[i], squad);
    }
}

bool TalkCommentMatches(int32_t kind, const SquadMember& m, const SquadRecord& squad) {
    if (kind < 0 || kind >= kComments) {
        return false;
    }
    if (kind <= 2) {
        return sim_member_growth_phase(nullptr, m) == kind;
    }
    if (kind <= 4) {
        uint8_t nearFlag = 0;
        const int32_t in = ZoneOf(m, squad, &nearFlag);
        return kind == 3 ? in == 0 : nearFlag != 0;
    }
    if (kind <= 8) {
        return sim_position_line(m.natural_position) == kind - 5;
    }
    uint8_t ratings[6];
    sim_member_ratings(ratings, m, &squad);
    return ratings[kind - 9] >= 60;
}

TalkComment PickTalkComment(const SquadRecord& squad) {
    TalkComment c{-1, 0, 0, 0};
    int32_t matching[kComments];
    int32_t n = 0;
    const int32_t s = FirstMember(squad, [&squad, &matching, &n](const SquadMember& m) {
        if ((m.flags & kUnavailableFlag) != 0) {
            return false;
        }
        // Restarted for each member, so that once FirstMember returns, matching and n describe the
        // accepted member alone.
        n = 0;
        for (int32_t k = 0; k < kComments; ++k) {
            if (TalkCommentMatches(k, m, squad)) {
                matching[n++] = k;
            }
        }
        return n > 0;
    });
    if (s < 0) {
        c.variant = 30 + Draw(7);
        return c;
    }
    const SquadMember& m = squad.members[s];
    c.kind = matching[Draw(n)];
    c.player = m.player_id;
    c.variant = 37 + c.kind;
    c.playStyle = PlayStyleOf(m);
    return c;
}
