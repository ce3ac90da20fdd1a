/*
 * Turns the season's candidate table into display records for the rookie screens. BuildRookies
 * walks the table, skips entries without a valid player id, and for the rest builds the member
 * first, then the best and worst parameters, then the comments, and last the name to show.
 * BuildResults walks the same table but fills only the member and the candidate copy. The comment
 * choice is table driven: kRows and kPairs serve the position comment, kNames and kTests the
 * special one. Nothing is kept between calls, so a new build reads the season state afresh.
 */
#include "standard/menu/player/RookieRecord.h"

#include <cstring>
#include <initializer_list>

#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_negotiation.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/TextFormat.h"

namespace rookie {

namespace {

// Must equal the length of RookieRecord::name, because CopyName clears and bounds by this number
// and not by the array it is given.
constexpr int32_t kNameUnits = 18;
constexpr int32_t kEvaluations = 40;
constexpr int32_t kEvaluationKinds = 16;

// The parameters a position's comments look at (55 ends a row).
constexpr int32_t kRows[13][18] = {
    {15, 16, 17, 18, 19, 20, 21, 22, 24, 55},
    {1, 0, 3, 4, 5, 11, 12, 14, 13, 19, 20, 22, 24, 55},
    {1, 0, 3, 4, 5, 11, 12, 14, 13, 19, 20, 22, 24, 55},
    {3, 4, 6, 11, 12, 14, 13, 19, 20, 22, 24, 55},
    {1, 0, 3, 4, 5, 7, 8, 11, 12, 14, 13, 19, 20, 22, 24, 55},
    {1, 0, 3, 4, 5, 7, 8, 11, 12, 14, 13, 19, 20, 22, 24, 55},
    {2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 13, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 3, 4, 5, 7, 8, 9, 10, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 3, 4, 5, 7, 8, 9, 10, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 3, 4, 5, 7, 8, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 3, 4, 5, 7, 8, 19, 20, 22, 23, 24, 55},
    {1, 0, 2, 6, 7, 8, 19, 20, 22, 23, 24, 55},
};

// The position comments 1..10 by the pair that holds the best parameter.
constexpr int32_t kPairs[10][2] = {{1, 55}, {2, 55}, {3, 4},  {5, 55},  {9, 55},
                                   {0, 19}, {7, 8},  {20, 6}, {11, 12}, {13, 14}};

// Texts of entry 3 that name a special comment, and the comment each gives.
struct NameMatch {
    int32_t text, comment;
};
// Scanned before the group tests, so a hit here bypasses kTests altogether. Texts 90 and 91 both
// lead to comment 8.
constexpr NameMatch kNames[] = {{20, 1},   {30, 2},   {40, 3},   {50, 4},  {60, 5},
                                {70, 6},   {80, 7},   {90, 8},   {91, 8},  {100, 9},
                                {160, 15}, {200, 19}, {210, 20}, {220, 21}};

// Null or empty strings match nothing, so a blank table text can't claim a candidate whose name is
// blank too. The loop stops at the first difference or at the end of a, and the final compare
// decides: "AB" against "ABC" ends with 0 against 'C' and fails.
bool SameText(const char16_t* a, const char16_t* b) {
    if (a == nullptr || b == nullptr || *a == 0 || *b == 0) {
        return false;
    }
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

// A zero c is refused up front, so a blank text, whose first character is the terminator, finds
// nothing.
bool Contains(const char16_t* name, char16_t c) {
    for (; name != nullptr && c != 0 && *name != 0; ++name) {
        if (*name == c) {
            return true;
        }
    }
    return false;
}

// The facts about a candidate that the group tests read.
struct Facts {
    const SquadMember& m;
    // Null when the member's id is not a valid player's, and ext is null then too. The helpers
    // below answer 0 or false in that case, so most tests need no check of their own.
    const PlayerMaster* master;
    const PlayerExtension* ext;
    int32_t school;

    int32_t p(int32_t i) const { return m.params[i]; }
    bool AllAtLeast(std::initializer_list<int32_t> ids, int32_t v) const {
        for (int32_t i : ids) {
            if (p(i) < v) {
                return false;
            }
        }
        return true;
    }
    bool AnyAtLeast(std::initializer_list<int32_t> ids, int32_t v) const {
        for (int32_t i : ids) {
            if (p(i) >= v) {
                return true;
            }
        }
        return false;
    }
    bool Style(int32_t code) const {
        for (int32_t s : m.play_styles) {
            if (s == code) {
                return true;
            }
        }
        return false;
    }
    bool Trait(int32_t code) const {
        if (ext == nullptr) {
            return false;
        }
        for (int32_t t : ext->trait_codes) {
            if (t == code) {
                return true;
            }
        }
        return false;
    }
    bool FullTraits() const {
        if (ext == nullptr) {
            return false;
        }
        for (int32_t t : ext->trait_codes) {
            if (t == 0) {
                return false;
            }
        }
        return true;
    }
    // Reads the master as an array of 32-bit values: index 5 is the four bytes from offset 20. The
    // memcpy avoids an aliased or misaligned read, but the result still depends on the layout of
    // PlayerMaster.
    int32_t MasterInt(int32_t index) const {
        int32_t v = 0;
        if (master != nullptr) {
            std::memcpy(&v, reinterpret_cast<const uint8_t*>(master) + 4 * index, sizeof v);
        }
        return v;
    }
    int32_t Body() const { return master != nullptr ? master->height_cm : 0; }
    // The argument is a byte offset, not an index of 32-bit values as in MasterInt.
    int32_t Ext(int32_t byte) const {
        return ext != nullptr ? reinterpret_cast<const uint8_t*>(ext)[byte] : 0;
    }
    // Integer division drops the remainder: 50, 50 and 49 sum to 149 and give 49, which misses a
    // limit of 50.
    int32_t Mean3() const { return (p(0) + p(2) + p(23)) / 3; }
};

struct GroupTest {
    int32_t group, comment;
    bool (*holds)(const Facts& f, const char16_t* name, const Texts& texts);
};

const char16_t* Text(const MessageTable& table, int32_t id) {
    return MessageTableGetTextOrBlank(table, id);
}

// The order inside a group matters: SpecialComment collects the true tests in table order and
// picks by position, so inserting or moving a row changes which comment a given year yields. A
// group 2 row counts only when no group 1 test holds, and group 3 only when both fail.
const GroupTest kTests[] = {
    {1, 1,
     [](const Facts&, const char16_t* name, const Texts& t) {
         return Contains(name, Text(t.nameCharacters, 0)[0]) ||
                Contains(name, Text(t.nameCharacters, 1)[0]);
     }},
    {1, 2,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.FullTraits() || f.p(2) >= 40 || f.Trait(2);
     }},
    {1, 9,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.MasterInt(5) == 1 && f.Mean3() >= 50;
     }},
    {1, 13,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.AllAtLeast({0, 1, 2, 23}, 50);
     }},
    {1, 17,
     [](const Facts& f, const char16_t*, const Texts&) { return f.Style(4) && f.p(1) >= 60; }},
    {1, 18,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Trait(10) && f.school == 1 && f.Style(20);
     }},
    {2, 3,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Style(11) && f.AllAtLeast({20, 6, 11}, 30);
     }},
    {2, 4,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Trait(4) && f.AnyAtLeast({3, 4, 0}, 40);
     }},
    {2, 5, [](const Facts& f, const char16_t*, const Texts&) { return f.p(19) >= 50; }},
    {2, 6,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Body() >= 180 && f.AnyAtLeast({11, 12, 13}, 40);
     }},
    {2, 7,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.p(23) >= 50 && f.p(2) >= 30 && f.p(25) >= 30;
     }},
    {2, 8, [](const Facts& f, const char16_t*, const Texts&) { return f.Mean3() >= 50; }},
    {2, 10,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.m.position == 0 && f.Body() >= 180 &&
                (f.p(15) + f.p(16) + f.p(17) + f.p(18)) / 4 >= 40;
     }},
    {2, 11,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Trait(6) && f.AllAtLeast({3, 4, 5, 8}, 40);
     }},
    {2, 12,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.Ext(12) > 1 && f.Ext(13) > 1 && f.AllAtLeast({0, 1, 2}, 40);
     }},
    {2, 14, [](const Facts& f, const char16_t*, const Texts&) { return f.Ext(12) >= 4; }},
    {2, 15,
     [](const Facts& f, const char16_t*, const Texts&) { return f.Trait(1) && f.p(22) >= 50; }},
    {2, 16,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.p(2) >= 50 && f.p(23) >= 30 && f.p(25) >= 30;
     }},
    {2, 19,
     [](const Facts& f, const char16_t*, const Texts&) {
         // country_id is read straight from the master, so this test needs its own null check.
         return f.master != nullptr && f.master->country_id == 1 && f.AllAtLeast({2, 23}, 60);
     }},
    {2, 20,
     [](const Facts& f, const char16_t*, const Texts&) {
         return f.AnyAtLeast({47, 48, 49, 50, 51, 52, 53, 54}, 50);
     }},
    {2, 21, [](const Facts& f, const char16_t*, const Texts&) { return f.p(9) >= 50; }},
    {3, 22, [](const Facts& f, const char16_t*, const Texts&) { return f.Ext(13) >= 4; }},
};

// Copies at most 17 units into the cleared 18, so the result is always terminated and a longer
// text is cut. A null text leaves the name empty.
void CopyName(uint16_t* out, const char16_t* text) {
    std::memset(out, 0, sizeof(uint16_t) * kNameUnits);
    for (int32_t i = 0; text != nullptr && i < kNameUnits - 1 && text[i] != 0; ++i) {
        out[i] = static_cast<uint16_t>(text[i]);
    }
}

// Wipes the whole record, so it has to run before any other field is set. What the caller doesn't
// fill afterwards stays 0, as the name and the comments do in BuildResults.
void FillMember(RookieRecord& r, const TrialEntry& t) {
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.candidate = t;
    sim_build_member(r.member, sim_player_master(t.player_id), t.age);
}

}  // namespace

int32_t SchoolValue(int32_t ageByte) {
    return ageByte == 18 ? 1 : (ageByte == 22 ? 2 : 0);
}

int32_t RevealLevel(const TrialEntry& candidate, int32_t searchCounter, int32_t week,
                    bool skilledScout) {
    if (candidate.taken != 0) {
        return 3;
    }
    // Counter 1 in week 1 with a skilled scout gives 1 + 1 + 1 = 3, the full reveal; without the
    // scout it gives 2. A negative sum is raised to 0.
    const int32_t level = searchCounter + week + (skilledScout ? 1 : 0);
    return level > 3 ? 3 : (level < 0 ? 0 : level);
}

void BestAndWorst(const SquadMember& member, int32_t* best, int32_t* worst) {
    // A position outside 0..12 would index past kRows, so it falls back to row 0.
    const int32_t position = member.position < 0 || member.position > 12 ? 0 : member.position;
    int32_t hi = kNoParam;
    int32_t lo = kNoParam;
    for (const int32_t* p = kRows[position]; *p != kNoParam; ++p) {
        // The first parameter of the row seeds both results, and the strict comparisons keep the
        // earlier one on a tie. In row 0, with 40, 55, 55 and 30 for parameters 15 to 18 and 35
        // for the rest, best becomes 16 and worst 18.
        if (hi == kNoParam || member.params[*p] > member.params[hi]) {
            hi = *p;
        }
        if (lo == kNoParam || member.params[*p] < member.params[lo]) {
            lo = *p;
        }
    }
    *best = hi;
    *worst = lo;
}

int32_t PositionComment(const SquadMember& member, int32_t best) {
    const int32_t line = sim_position_line(member.position);
    if (line == 0) {
        return member.params[15] >= 35 || member.params[16] >= 35 || member.params[17] >= 35 ? 12
                                                                                             : 11;
    }
    for (int32_t i = 0; i < 10; ++i) {
        // The pair's index plus one is the comment: best 4 sits in the third pair and gives 3. The
        // kNoParam check is needed because 55 also pads the one-parameter pairs and would match
        // the first of them.
        if (best != kNoParam && (kPairs[i][0] == best || kPairs[i][1] == best)) {
            return i + 1;
        }
    }
    // Reached when best is in no pair, such as 22, 23 or 24.
    return line == 1 ? 13 : (line == 2 ? 14 : 15);
}

int32_t SpecialComment(const char16_t* fullName, const SquadMember& member, int32_t school,
                       int32_t year, const Texts& texts) {
    for (const NameMatch& n : kNames) {
        if (SameText(fullName, Text(texts.specialNames, n.text))) {
            return n.comment;
        }
    }
    const PlayerMaster* master =
        sim_is_valid_player_id(member.player_id) ? sim_player_master(member.player_id) : nullptr;
    const Facts facts{member, master, master != nullptr ? sim_player_extension(master) : nullptr,
                      school};
    for (int32_t group = 1; group <= 3; ++group) {
        // Sized for the full table, so it can't overflow even if every test of a group holds.
        int32_t held[sizeof kTests / sizeof kTests[0]];
        int32_t n = 0;
        for (const GroupTest& t : kTests) {
            if (t.group == group && t.holds(facts, fullName, texts)) {
                held[n++] = t.comment;
            }
        }
        if (n > 0) {
            // The year rotates through the comments that hold: with 2, 13 and 17 held, year 4
            // gives 4 % 3 = 1 and so 13. A negative year counts as 0.
            return held[(year < 0 ? 0 : year) % n];
        }
    }
    return 0;
}

int32_t BuildRookies(RookieRecord* out, const Texts& texts) {
    const SeasonDate& d = sim_state().date;
    const bool skilled = sim_own_scout_has_code(kScoutSkill);
    int32_t kinds[kEvaluations];
    for (int32_t i = 0; i < kEvaluations; ++i) {
        kinds[i] = i < kEvaluationKinds ? i : -1;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < kMaxCandidates; ++i) {
        const TrialEntry& t = sim_trial_entry(i);
        if (!sim_is_valid_player_id(t.player_id)) {
            continue;
        }
        // Records are packed without gaps, so an index in out can differ from the one in the
        // candidate table.
        RookieRecord& r = out[count++];
        FillMember(r, t);
        r.school = SchoolValue(t.age);
        const int32_t level = RevealLevel(t, sim_rookie_search_counter(), d.week, skilled);
        for (int32_t& v : r.reveal) {
            v = level;
        }
        // Has to come before PositionComment, which reads best_param.
        BestAndWorst(r.member, &r.best_param, &r.worst_param);
        // The real name goes into the comment tests even while it is hidden, so a name match
        // shapes the comment at every reveal level.
        const char16_t* full = PersonName(t.player_id);
        r.special_comment = SpecialComment(full, r.member, r.school, d.year_index, texts);
        r.position_comment = PositionComment(r.member, r.best_param);
        if (level >= 3) {
            CopyName(r.name, full);
        } else {
            // Below level 3 the shown name is a description: the master's 32-bit value at byte
            // offset 12 joined with a comment text. The special comment wins over the position one
            // unless it is 0.
            const PlayerMaster* master = sim_player_master(t.player_id);
            int32_t origin = 0;
            std::memcpy(&origin, reinterpret_cast<const uint8_t*>(master) + 12, sizeof origin);
            const char16_t* comment = r.special_comment != 0
                                          ? Text(texts.specialComments, r.special_comment)
                                          : Text(texts.positionComments, r.position_comment);
            char16_t name[kNameUnits] = {};
            FormatTable22Joined(name, kNameUnits, origin, comment);
            CopyName(r.name, name);
        }
        r.evaluation = sim_pick_evaluation(kinds, kEvaluations, 0, t.player_id);
    }
    return count;
}

int32_t BuildResults(RookieRecord* out) {
    int32_t count = 0;
    for (int32_t i = 0; i < kMaxCandidates; ++i) {
        const TrialEntry& t = sim_trial_entry(i);
        if (sim_is_valid_player_id(t.player_id)) {
            FillMember(out[count++], t);
        }
    }
    return count;
}

}  // namespace rookie
