// Events that report the member event bits set during the step.
#include <cstring>

#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_own_record.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_state.h"

namespace {

// Needs only a player in the slot, whereas available also asks whether he can play. Handlers
// choose between the two, so swapping them changes who gets reported.
bool filled(int slot) {
    return !sim_squad_slot_empty(sim_event_own_squad(), slot);
}

bool available(int slot) {
    return sim_member_can_play(sim_event_own_squad(), slot);
}

bool bit(int slot, int n) {
    return sim_member_event_bit(slot, n) != 0;
}

const SquadMember& member(int slot) {
    return sim_event_own_squad().members[slot];
}

bool youngest_class(int slot) {
    return sim_age_class(member(slot).age) == 0;
}

// Experience, mood and the follow-up of one member: the event, then the follow-up.
void serve(int type, int slot, int exp, int step, int duration, int followup) {
    SimEvent e = sim_event_make(type, member(slot).player_id);
    if (exp > 0) {
        sim_event_add_experience(e, slot, exp);
    }
    if (step != 0) {
        sim_own_member_add_mood(slot, step, duration);
    }
    sim_post_event(e);
    if (followup != 0) {
        sim_event_post(followup, member(slot).player_id);
    }
}

// A member with a stale bit on an empty slot has no player to report: skipped.
struct FirstRule {
    // The rule pairs an event type with the member bit that triggers it. step and duration go to
    // the mood change, and followup is the type of the second event.
    int type, bit, exp, step, duration, followup;
};
constexpr FirstRule kFirstRules[] = {
    {2, 1, 1310, 3, 8, 168}, {3, 2, 1310, 3, 8, 169},  {4, 3, 1310, 3, 8, 170},
    {5, 4, 1310, 3, 8, 171}, {6, 5, 2184, 3, 24, 172},
};

// Serves only the first member in slot order who has the bit. Others with the same bit get nothing
// from this call.
int32_t firstWithBit(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const FirstRule& r : kFirstRules) {
        if (r.type != type) {
            continue;
        }
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (filled(s) && bit(s, r.bit)) {
                serve(type, s, r.exp, r.step, r.duration, r.followup);
                return 1;
            }
        }
        return 0;
    }
    return 0;
}

// Every qualifying member, the first five served.
struct CappedRule {
    int type;
    // A plain function pointer, so the lambdas in the table must stay without captures. It is
    // called only after the slot is known to be filled.
    bool (*qualifies)(int slot);
    int step, duration, followup;
};
// All five rules ask for the youngest age class. Types 7, 8 and 10 also need a match day, and
// types 9 to 11 need bit 22 beside their own.
constexpr CappedRule kCappedRules[] = {
    {7, [](int s) { return sim_event_match_day() && bit(s, 8) && youngest_class(s); }, 3, 9, 173},
    {8,
     [](int s) {
         return sim_event_match_day() && bit(s, 13) && (member(s).flags2 & 0x300u) == 0 &&
                youngest_class(s);
     },
     3, 9, 174},
    {9, [](int s) { return bit(s, 14) && bit(s, 22) && youngest_class(s); }, 3, 9, 175},
    {10,
     [](int s) {
         return sim_event_match_day() && (bit(s, 18) || bit(s, 16)) && bit(s, 22) &&
                youngest_class(s);
     },
     3, 5, 176},
    {11, [](int s) { return (bit(s, 20) || bit(s, 10)) && bit(s, 22) && youngest_class(s); }, 3, 5,
     177},
};

int32_t everyWithBitCapped(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const CappedRule& r : kCappedRules) {
        if (r.type != type) {
            continue;
        }
        int counted = 0;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (!filled(s) || !r.qualifies(s)) {
                continue;
            }
            // Members after the fifth are counted but not served. With seven qualifying, five get
            // the event, the 873 experience and the mood change, and the handler returns 1.
            if (counted < 5) {
                serve(type, s, 873, r.step, r.duration, r.followup);
            }
            ++counted;
        }
        return counted > 0 ? 1 : 0;
    }
    return 0;
}

// One member at most is served, the first with bit 96, and only when competition 4 has ended with
// the own club in it. There is no follow-up event.
int32_t competition4Ended(const EventTypeMaster* record) {
    if (!sim_event_competition_ended_with_own_club(4)) {
        return 0;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (filled(s) && bit(s, 96)) {
            serve(record->type_id, s, 873, 3, 9, 0);
            return 1;
        }
    }
    return 0;
}

// Has no limit: each filled slot with bit 6 gets the experience, and the mood stays unchanged.
int32_t newDistinctionSix(const EventTypeMaster* record) {
    int32_t fired = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (filled(s) && bit(s, 6)) {
            serve(record->type_id, s, 2184, 0, 0, 0);
            fired = 1;
        }
    }
    return fired;
}

int seasonCounter(int slot) {
    uint16_t v;
    // Copies the two bytes because the address need not be aligned for a uint16_t. The value is
    // read in the host's byte order.
    std::memcpy(&v, sim_own_member_stats(slot) + 30, 2);
    return v;
}

int32_t counterReachedSix(const EventTypeMaster* record) {
    const SeasonDate& d = sim_state().date;
    // Restricts the check to the first half of week 0, so a counter that stays at 6 isn't reported
    // at every step of the month.
    if (d.week != 0 || d.half != 0) {
        return 0;
    }
    int served = 0;
    for (int s = 0; s < kSimSquadSlots && served < 5; ++s) {
        // Flag 0x20000000 must be set and 0x800000 clear, and the counter must be exactly 6; a 7
        // no longer counts. No experience is given, only mood and follow-up 238.
        const uint32_t flags = member(s).flags;
        if (available(s) && (flags & 0x20000000u) != 0 && (flags & 0x800000u) == 0 &&
            seasonCounter(s) == 6) {
            serve(record->type_id, s, 0, 2, 24, 238);
            ++served;
        }
    }
    return served > 0 ? 1 : 0;
}

int32_t zoneWithCounter(const EventTypeMaster* record) {
    int32_t fired = 0;
    int pairs = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!available(s) || (member(s).flags & 0x20000000u) == 0 || !bit(s, 25)) {
            continue;
        }
        // The handler reports success for any member who gets this far, even when his counter is 1
        // to 4 and nothing is posted for him.
        fired = 1;
        const int counter = seasonCounter(s);
        if (counter == 0) {
            sim_event_post(record->type_id, member(s).player_id);
        } else if (counter >= 5 && pairs < 5) {
            sim_event_post(154, member(s).player_id);
            sim_event_post(239, member(s).player_id);
            ++pairs;
        }
    }
    return fired;
}

// Posts for the first member who can play and has bit n, then stops. It changes neither mood nor
// experience.
int32_t firstAvailableWithBit(int type, int n) {
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (available(s) && bit(s, n)) {
            sim_event_post(type, member(s).player_id);
            return 1;
        }
    }
    return 0;
}

int32_t newConcern(const EventTypeMaster* record) {
    return firstAvailableWithBit(record->type_id, 26);
}

int32_t newMentorLeader(const EventTypeMaster* record) {
    return firstAvailableWithBit(record->type_id, 27);
}

int32_t absence(const EventTypeMaster* record) {
    // Types 158 to 164 become bits 28 to 34. sim_member_bit_event_absence adds the same 130 back
    // when it posts, so both places must keep the same offset.
    return sim_member_bit_event_absence(record->type_id - 130);
}

// The season-start marks of last season: month 1, first step.
struct LastSeasonRule {
    int type;
    int lower_league;  // 0 or 1, or -1 for either
    uint32_t mark;
    // When true, all members with the mark are served; when false, only the first in slot order.
    bool every;
    int step, duration;
};
constexpr LastSeasonRule kLastSeasonRules[] = {
    {215, 0, 1024, true, 3, 8},
    {216, 1, 2048, true, 3, 8},
    {217, -1, 4096, false, 3, 8},
    {218, -1, 8192, false, 3, 24},
};

int32_t lastSeasonMark(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const LastSeasonRule& r : kLastSeasonRules) {
        if (r.type != type) {
            continue;
        }
        if (!sim_event_date_is(1, 0, 0)) {
            return 0;
        }
        // The league answer is reduced to 0 or 1 before the comparison, since it may be any
        // nonzero number. Types 215 and 216 therefore exclude each other, while -1 skips the test.
        if (r.lower_league >= 0 && (sim_own_club_lower_league() != 0 ? 1 : 0) != r.lower_league) {
            return 0;
        }
        int32_t fired = 0;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (available(s) && sim_member_record_flag(s, r.mark)) {
                serve(type, s, 0, r.step, r.duration, 0);
                fired = 1;
                if (!r.every) {
                    break;
                }
            }
        }
        return fired;
    }
    return 0;
}

struct BitEventArgs {
    // A lead of 1 posts event 146 ahead of the main one. step and duration have no effect for the
    // bits that sim_member_bit_event treats as moodless, such as 41 in the first row.
    int type, bit, step, duration, lead;
};
constexpr BitEventArgs kBitEvents[] = {
    {179, 41, 4, 4, 0},  {180, 39, 3, 4, 0},  {181, 43, 3, 22, 0}, {182, 47, 4, 4, 0},
    {183, 45, 3, 4, 0},  {184, 65, 2, 8, 1},  {185, 67, 2, 24, 1}, {186, 49, 3, 4, 0},
    {187, 63, 3, 4, 0},  {188, 58, 3, 4, 0},  {189, 59, 3, 4, 0},  {190, 60, 3, 4, 0},
    {191, 61, 3, 4, 0},  {192, 62, 3, 8, 0},  {193, 51, 3, 4, 0},  {194, 40, 4, 4, 0},
    {195, 38, 3, 4, 0},  {196, 42, 3, 22, 0}, {197, 46, 4, 4, 0},  {198, 44, 3, 4, 0},
    {199, 64, 2, 24, 1}, {200, 66, 4, 8, 1},  {201, 48, 3, 8, 0},  {202, 57, 3, 8, 0},
    {203, 52, 3, 8, 0},  {204, 53, 3, 8, 0},  {205, 54, 3, 8, 0},  {206, 55, 3, 8, 0},
    {207, 56, 3, 24, 0}, {208, 50, 3, 8, 0},  {209, 69, 3, 4, 0},  {210, 71, 3, 4, 0},
    {211, 73, 3, 8, 0},  {212, 68, 3, 16, 0}, {213, 70, 3, 4, 0},  {214, 72, 3, 8, 0},
};

int32_t bitEvent(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const BitEventArgs& a : kBitEvents) {
        if (a.type == type) {
            return sim_member_bit_event(record, a.bit, a.step, a.duration, a.lead);
        }
    }
    return 0;
}

struct LeagueEndRule {
    // A second_bit of 0 means the competition has only one kind of event. Otherwise second_type is
    // posted for members with that bit.
    int type, competition, first_bit, second_bit, second_type;
};
constexpr LeagueEndRule kLeagueEndRules[] = {
    {219, 1, 79, 0, 0},     {220, 2, 80, 0, 0}, {221, 4, 81, 89, 229}, {222, 11, 82, 90, 230},
    {223, 12, 83, 91, 231}, {224, 7, 84, 0, 0}, {225, 8, 85, 0, 0},    {226, 9, 86, 0, 0},
};

int32_t leagueEnd(const EventTypeMaster* record) {
    const int type = record->type_id;
    for (const LeagueEndRule& r : kLeagueEndRules) {
        if (r.type != type) {
            continue;
        }
        if (!sim_event_competition_ended_with_own_club(r.competition)) {
            return 0;
        }
        int32_t fired = 0;
        for (int s = 0; s < kSimSquadSlots; ++s) {
            if (!available(s)) {
                continue;
            }
            // The second bit is tested first and replaces the first one. After competition 4, a
            // member with both 81 and 89 gets event 229 and no 221. Types 229 to 231 are posted
            // from here and have no entry of their own in the fill function below.
            if (r.second_bit != 0 && bit(s, r.second_bit)) {
                serve(r.second_type, s, 0, 3, 8, 0);
                fired = 1;
            } else if (bit(s, r.first_bit)) {
                serve(type, s, 0, 3, 8, 0);
                fired = 1;
            }
        }
        return fired;
    }
    return 0;
}

// A stronger national-team bit of the same group suppresses a weaker one.
bool suppressed(int slot, int b) {
    // Row b - 38 lists the bits that silence bit b; zeros are padding. Even bits are silenced only
    // by even ones and odd by odd. With 42, 40 and 46 all set, 40 silences 42 and 46 silences 40,
    // so only 46 is reported. Rows 46 and 47 are empty, so nothing silences them.
    static const int kBy[10][4] = {
        {40, 42, 44, 46}, {41, 43, 45, 47}, {46, 0, 0, 0},  {47, 0, 0, 0}, {40, 0, 0, 0},
        {41, 0, 0, 0},    {46, 40, 0, 0},   {47, 41, 0, 0}, {0, 0, 0, 0},  {0, 0, 0, 0},
    };
    if (b < 38 || b > 47) {
        return false;
    }
    for (int by : kBy[b - 38]) {
        if (by != 0 && bit(slot, by)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int32_t sim_member_bit_event(const EventTypeMaster* record, int b, int step, int duration,
                             int lead) {
    // For these bits only the event is posted, whatever step and duration the caller passes. Bits
    // 42 and 43 lie between the two ranges and do change the mood.
    const bool moodless = (b >= 38 && b <= 41) || (b >= 44 && b <= 47);
    int32_t served = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!filled(s) || suppressed(s, b) || !bit(s, b)) {
            continue;
        }
        // The lead event must go out before the main one, and it is repeated for each member
        // served.
        if (lead == 1) {
            sim_event_post(146, member(s).player_id);
        }
        sim_event_post(record->type_id, member(s).player_id);
        if (!moodless) {
            sim_own_member_add_mood(s, step, duration);
        }
        served = 1;
    }
    return served;
}

int32_t sim_member_bit_event_absence(int b) {
    const SeasonDate& d = sim_state().date;
    int32_t posted = 0;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!filled(s) || !bit(s, b)) {
            continue;
        }
        const SquadMember& m = member(s);
        // Bits 28 and 29 are reported only while the member's status is 2. A bit that is set
        // without that status is passed over.
        if (b == 28 || b == 29) {
            if (m.status != 2) {
                continue;
            }
            const int n = m.status_weeks & 0xff;
            SimEvent e = sim_event_make(130 + b, m.player_id);
            // In the second half of a week one week fewer is reported, but never below zero: 3
            // becomes 2 and 0 stays 0.
            sim_event_word(e, 4) = d.half == 1 && n > 0 ? n - 1 : n;
            sim_event_word(e, 5) = d.month < 7 ? 1 : 0;
            // Uses the full week count at four weeks to a month. In month 8, 9 weeks give 10 and
            // the word is 1; 12 weeks give 11 and the word is 0.
            sim_event_word(e, 6) = d.month + n / 4 < 11 ? 1 : 0;
            sim_post_event(e);
            posted = 1;
        } else if (b == 30) {
            sim_event_post(160, m.player_id);
            posted = 1;
        } else if (b >= 31 && b <= 34) {
            // Companion events for bits 31 to 34 in that order, so 31 posts 161 and then 242, and
            // 34 posts 164 and then 241. Only bit 34 changes the mood.
            static const int kCompanion[4] = {242, 243, 240, 241};
            if (b == 34) {
                sim_own_member_add_mood(s, 3, 24);
            }
            sim_event_post(130 + b, m.player_id);
            sim_event_post(kCompanion[b - 31], m.player_id);
            // These bits end after the first member, while 28 to 30 go through the whole squad.
            return 1;
        }
    }
    return posted;
}

// Does nothing unless game event bit 30 is set. Then only the first member with bit 40 or 41 is
// served, with 144 carrying the member count in word 4 and 145 following it.
void sim_post_pairing_followup() {
    if (sim_game_event_bit(30) == 0) {
        return;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (filled(s) && (bit(s, 41) || bit(s, 40))) {
            SimEvent e = sim_event_make(144, member(s).player_id);
            sim_event_word(e, 4) = sim_count_listed_own_members();
            sim_post_event(e);
            sim_event_post(145, member(s).player_id);
            sim_own_member_add_mood(s, 4, 4);
            return;
        }
    }
}

// Registers types straight from the rule tables, so a new row there is picked up without a change
// here. The table must reach index 226. Handlers look their rule up again by type, so each type
// may stand in one rule table only.
void sim_event_handlers_fill_member_bits(SimEventHandler* table) {
    for (const FirstRule& r : kFirstRules) {
        table[r.type] = firstWithBit;
    }
    for (const CappedRule& r : kCappedRules) {
        table[r.type] = everyWithBitCapped;
    }
    table[12] = competition4Ended;
    table[13] = newDistinctionSix;
    table[152] = counterReachedSix;
    table[153] = zoneWithCounter;
    table[156] = newConcern;
    table[157] = newMentorLeader;
    for (int t = 158; t <= 164; ++t) {
        table[t] = absence;
    }
    for (const LastSeasonRule& r : kLastSeasonRules) {
        table[r.type] = lastSeasonMark;
    }
    for (const BitEventArgs& a : kBitEvents) {
        table[a.type] = bitEvent;
    }
    for (const LeagueEndRule& r : kLeagueEndRules) {
        table[r.type] = leagueEnd;
    }
}
