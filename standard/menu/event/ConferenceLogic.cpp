/*
 * Holds the rules of the conference apart from any drawing: grading, the animated gauge, the
 * choice of voices, the seating and the cursor. The gauge is the part with state: Set loads an
 * evaluation, Advance selects the next item, and repeated Step calls fill that item and run
 * deductions before UpdateValue derives the needles. The voice lists are read from last season's
 * record and the present squad. Seating fills lists of seat numbers in rows of six, and the cursor
 * function walks such a list.
 */
#include "standard/menu/event/ConferenceLogic.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/sdk/CRand.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_record.h"

namespace {

// Drops the last decimal digit before callers take a remainder: 1237 becomes 123, and 123 % 4 is
// 3, where 1237 % 4 would be 1.
int32_t Draw() {
    return sdk::crand() / 10;
}

}  // namespace

int32_t ConferenceGrade(double x) {
    // Each limit belongs to the higher grade: 0.3 gives 2, and anything below 0.1, negatives
    // included, gives 0.
    return x < 0.1 ? 0 : x < 0.3 ? 1 : x < 0.5 ? 2 : x < 0.7 ? 3 : 4;
}

const char* ConferenceGradeLetter(int32_t grade) {
    // Grades 4 and 5 share a letter; the clamp keeps other values inside the table.
    static const char* const kLetters[6] = {"D", "C", "B", "A", "S", "S"};
    return kLetters[std::clamp(grade, 0, 5)];
}

int32_t ConferenceGainGrade(int32_t gain) {
    // No change is a grade of its own, 1; a gain of 499 gives 2 and 500 gives 3.
    return gain < 0 ? 0 : gain == 0 ? 1 : gain < 500 ? 2 : gain < 1000 ? 3 : 4;
}

int32_t ConferenceMotion(int32_t grade) {
    static constexpr int32_t kMotions[5] = {1, 0, 0, 2, 2};
    return kMotions[std::clamp(grade, 0, 4)];
}

// ---- The gauge ----

void CommitmentGauge::Set(const ConferenceEvaluation& e) {
    *this = CommitmentGauge{};
    e_ = e;
    // The cast reads the popularity gain as a signed 16-bit value, so 65436 counts as -100.
    const double terms[3] = {e.commitment_bonus / 5242.0,
                             static_cast<int16_t>(e.popularity_gain) / 655.0,
                             e.facility_bonus / 655.0};
    for (int32_t i = 0; i < 3; ++i) {
        // The lower limit keeps a short bar visible for a zero or negative term. The grades below
        // use the unclamped terms: a gain of -100 has length 0.05 and grade 0, a gain of 131 has
        // length 0.2 and grade 1.
        length_[i] = std::clamp(terms[i], 0.05, 1.0);
    }
    grades_[0] = std::clamp(e.commitment_grade, 0, 4);
    grades_[1] = ConferenceGrade(terms[1]);
    grades_[2] = ConferenceGrade(terms[2]);
    // The order differs from terms: the first term feeds the last grade, while grades_[0] comes
    // ready-made from the evaluation.
    grades_[3] = ConferenceGrade(terms[0]);
    start_ = e.popularity_points / 65535.0;
    needle1_ = needle2_ = value_ = start_;
}

// Returns false once item_ is 4, one past the last item, where Step no longer fills anything.
bool CommitmentGauge::Advance() {
    if (item_ >= 4) {
        return false;
    }
    ++item_;
    return true;
}

void CommitmentGauge::ComputeOverallGrade() {
    // Pending points count in full at once, so the grade changes before the deduction has finished
    // animating. Terms of 3000, 500 and 300 sum to 3800, grade 2; a deduction of 1500 leaves 2300,
    // grade 1.
    const int32_t sum = e_.commitment_bonus + static_cast<int16_t>(e_.popularity_gain) +
                        e_.facility_bonus - applied_ - pending_;
    grades_[3] = sum > 5569 ? 4 : sum > 4258 ? 3 : sum > 2620 ? 2 : sum > 982 ? 1 : 0;
}

void CommitmentGauge::AddDeduction(int32_t value) {
    // Replaces the pending amount, so a further deduction belongs after Step has moved the
    // previous one into applied_.
    pending_ = value;
    deductionAnim_ = 0.0;
    ComputeOverallGrade();
}

void CommitmentGauge::Step(bool enter) {
    const int32_t h = item_;
    // Items 0 to 2 first fill, then must be held for kEnterFrames calls before they count as
    // filled. Enter completes the fill in one call but does not shorten the hold.
    if (h >= 0 && h < 3 && !filled_[h]) {
        if (fill_[h] < 1.0) {
            fill_[h] = std::min(1.0, fill_[h] + kFillStep + (enter ? 1.0 : 0.0));
        } else if (++enterFrames_[h] >= kEnterFrames) {
            filled_[h] = true;
        }
    } else if (h == 3 && !filled_[3]) {
        // The fourth item has no fill animation, only the hold.
        fill_[3] = 1.0;
        if (++enterFrames_[3] >= kEnterFrames) {
            filled_[3] = true;
        }
    }
    if (deductionAnim_ < 1.0) {
        deductionAnim_ = std::min(1.0, deductionAnim_ + kFillStep + (enter ? 1.0 : 0.0));
        if (deductionAnim_ >= 1.0) {
            // Moving the amount over leaves the value unchanged: 0 + 655 * 1.0 before equals 655 +
            // 0 after, so the needle does not jump.
            applied_ += pending_;
            pending_ = 0;
        }
    }
    UpdateValue();
}

void CommitmentGauge::UpdateValue() {
    const double terms[3] = {static_cast<double>(e_.commitment_bonus),
                             static_cast<double>(static_cast<int16_t>(e_.popularity_gain)),
                             static_cast<double>(e_.facility_bonus)};
    double r = start_;
    for (int32_t h = 0; h < 3; ++h) {
        // Scaling each term by its fill lets the needle move along with the bars.
        r += terms[h] * fill_[h] / 65535.0;
    }
    r -= (applied_ + pending_ * deductionAnim_) / 65535.0;
    value_ = std::clamp(r, 0.0, 1.0);
    needle2_ = value_;
    // needle1_ keeps the lowest value reached, while needle2_ follows the current one. From 0.40
    // up to 0.46 and back to 0.43, they end at 0.40 and 0.43.
    if (value_ < needle1_) {
        needle1_ = value_;
    }
}

bool CommitmentGauge::CountIncrease(int32_t* shown) {
    const int32_t gain = e_.change;
    if (shown != nullptr) {
        *shown = static_cast<int32_t>(int64_t{gain} * count_ / kCountFrames);
    }
    // Judged before the step, so the call that returns true already shows the whole gain; a gain
    // of zero is done on the first call.
    const bool done = count_ >= kCountFrames || gain == 0;
    if (count_ < kCountFrames) {
        ++count_;
    }
    return done;
}

bool CommitmentGauge::CountFigures(int32_t* supporters, int32_t* core) {
    // Counts from the earlier membership: 1200 new members with a change of 200 start at 1000 and
    // show 1100 halfway.
    const int32_t old = e_.new_members - e_.change;
    if (supporters != nullptr) {
        *supporters = e_.supporters;
    }
    if (core != nullptr) {
        *core = old + static_cast<int32_t>(int64_t{e_.change} * std::min(count_, kCountFrames) /
                                           kCountFrames);
    }
    // Unlike CountIncrease, which shares count_, this needs the counter past the limit, so the
    // final figure shows for one call before true is returned.
    const bool done = count_ > kCountFrames;
    ++count_;
    return done;
}

// ---- Voices ----

int32_t ConferenceDivisionClass() {
    // Falls back to the regional kind when last season's record has no division.
    const SeasonHistoryRecord* r = sim_history_record_ago(1);
    return r->division != 0 ? r->division : r->regional_kind;
}

void BuildConferenceVoices(ConferenceVoices* out) {
    *out = ConferenceVoices{};
    auto add = [](int32_t* list, int32_t& n, int32_t id) {
        // Ids beyond the list's capacity are dropped silently, so the order of the additions
        // decides which survive.
        if (n < ConferenceVoices::kMax) {
            list[n++] = id;
        }
    };
    auto add1 = [&](int32_t id) { add(out->list1, out->count1, id); };
    auto add2 = [&](int32_t id) { add(out->list2, out->count2, id); };
    const SeasonHistoryRecord* r = sim_history_record_ago(1);
    auto place = [&](int32_t competition) { return int32_t{r->results[competition][0]}; };
    const int32_t division = r->division;
    if (division == 1 && place(1) > 15) {
        add1(1);
    }
    if (division == 1 && place(1) == 0) {
        add1(3);
    }
    if (division == 2 && place(2) == 1) {
        add1(2);
    }
    // First place in division 2 passes this test and the one above, adding voices 2 and 4.
    if (division == 2 && place(2) >= 1 && place(2) < 4) {
        add1(4);
    }
    add1(sim_own_club_division() == 1 ? 11 : 9);
    if (sim_own_club_lower_league() != 0) {
        add1(13);
    }
    const int32_t winners[3][2] = {{5, 6}, {11, 7}, {14, 8}};
    for (const auto& [competition, id] : winners) {
        if (place(competition) == 1) {
            add1(id);
        }
    }
    // Competition 14 is also in the table above, so winning it adds both 8 and 26.
    if (place(14) == 1) {
        add1(26);
    }
    const int32_t cls = ConferenceDivisionClass();
    const bool upper = cls >= 1 && cls <= 3;
    if (!upper) {
        for (int32_t id = 57; id <= 61; ++id) {
            add1(id);
        }
    }
    // List 2: the squad.
    // Voices 30..37: no member has trait 5, 2, 6, 7, 4, 1, 8 or 10.
    static constexpr int32_t kTraits[8] = {5, 2, 6, 7, 4, 1, 8, 10};
    bool traitSeen[8] = {};
    int32_t filled = 0, young = 0, old = 0, youngGood = 0, oldGood = 0;
    // Both flags start true and would hold for an empty squad; the filled > 0 tests below prevent
    // that.
    bool allBelow6 = true;
    bool allCountry1 = true;
    for (const SquadMember& m : sim_state().own.squad.members) {
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        ++filled;
        const PlayerMaster* master = sim_player_master(m.player_id);
        // A member without a master record rules out the all-one-country voice and contributes no
        // traits.
        allCountry1 = allCountry1 && master != nullptr && master->country_id == 1;
        for (int32_t t = 0; t < 8; ++t) {
            traitSeen[t] =
                traitSeen[t] || (master != nullptr && sim_player_has_trait(master, kTraits[t]));
        }
        const int32_t level = sim_member_level(m);
        allBelow6 = allBelow6 && level < 6;
        if (m.age < 26) {
            ++young;
            youngGood += level > 6 ? 1 : 0;
        }
        if (m.age >= 30) {
            ++old;
            oldGood += level > 9 ? 1 : 0;
        }
    }
    if (filled > 0 && allCountry1) {
        add2(27);
    }
    if (filled > 0 && allBelow6) {
        add2(29);
    }
    for (int32_t t = 0; t < 8; ++t) {
        if (filled > 0 && !traitSeen[t]) {
            add2(30 + t);
        }
    }
    // Fewer than 30 percent in whole numbers: of 25 members, 7 young give 70 < 75 and add the
    // voice, 8 do not.
    if (filled > 0 && young * 10 < filled * 3) {
        add2(38);
    }
    if (filled > 0 && old * 10 < filled) {
        add2(40);
    }
    if (youngGood > 2) {
        add2(39);
    }
    if (oldGood > 2) {
        add2(41);
    }
    if (sim_popularity_points() < 10) {
        add2(55);
    }
    if (upper) {
        // This branch returns before the shuffle, so its lists keep the order in which they were
        // built.
        add2(46);
        return;
    }
    for (int32_t id = 62; id <= 66; ++id) {
        add2(id);
    }
    for (auto [list, n] :
         {std::pair{out->list1, out->count1}, std::pair{out->list2, out->count2}}) {
        for (int32_t i = 0; i < n; ++i) {
            // n is at least 1 inside the loop, so the remainder is defined even though a list may
            // be empty.
            std::swap(list[i], list[sdk::crand() % n]);
        }
    }
}

// ---- Seats ----

void ArrangeConferenceSeats(ConferenceSeats* out) {
    *out = ConferenceSeats{};
    // Empty seats need -1 because 0 is a valid group.
    std::fill(out->group, out->group + ConferenceSeats::kSeats, -1);
    for (int32_t g = 0; g < 3; ++g) {
        int32_t seats[6];
        for (int32_t t = 0; t < 3; ++t) {
            const int32_t v = Draw() % 4;
            int32_t a = 6 * t + v;
            // Both seats stay in row t with at least one seat between them: v = 1 and a remainder
            // of 2 give columns 1 and 5, and the highest possible column is 5.
            int32_t b = 6 * t + v + 2 + Draw() % (4 - v);
            // Keeps seat 12, the first of the third row, empty; b is raised to at least 15 to
            // preserve the gap.
            if (t == 2 && v == 0) {
                a = 6 * t + 1;
                b = std::max(b, 6 * t + 3);
            }
            seats[2 * t] = a;
            seats[2 * t + 1] = b;
        }
        // Only the first four seats can be dropped, so the third row keeps both of its seats and
        // each group ends with five, in ascending order.
        const int32_t dropped = Draw() % 4;
        int32_t n = 0;
        for (int32_t k = 0; k < 6; ++k) {
            if (k != dropped) {
                out->groupSeats[g][n++] = seats[k];
                // A seat drawn by several groups keeps the last one here, while groupSeats retains
                // every group's own list.
                out->group[seats[k]] = g;
            }
        }
        out->groupCount[g] = n;
    }
    int32_t figures[ConferenceSeats::kSeats];
    for (int32_t i = 0; i < ConferenceSeats::kSeats; ++i) {
        figures[i] = 44 + i;
    }
    for (int32_t i = 0; i < ConferenceSeats::kSeats; ++i) {
        std::swap(figures[i], figures[sdk::crand() % ConferenceSeats::kSeats]);
    }
    int32_t next = 0;
    for (int32_t s = 0; s < ConferenceSeats::kSeats; ++s) {
        // Occupied seats take successive numbers from the shuffled list, so no figure appears
        // twice; empty seats get 0.
        out->figure[s] = out->group[s] >= 0 ? figures[next++] : 0;
    }
}

int32_t ConferenceBoardStyle(int32_t figure) {
    switch (figure) {
        case 45:
        case 48:
        case 50:
        case 51:
        case 52:
        case 54:
            return 2;
        case 46:
        case 53:
        case 55:
            return 3;
        case 47:
            return 7;
        case 49:
            return 4;
        case 57:
        case 58:
        case 59:
            return 9;
        case 60:
        case 61:
            return 8;
        default:
            // Covers the numbers without a case, such as 44 and 56.
            return 5;
    }
}

// The seats must be in ascending order, as ArrangeConferenceSeats lists them, because directions 2
// and 3 step to the neighbouring index and only check that the row is the same.
int32_t ConferenceCursorMove(const int32_t* seats, int32_t count, int32_t current,
                             int32_t direction) {
    if (current < 0 || current >= count) {
        return current;
    }
    const int32_t row = seats[current] / 6;
    const int32_t col = seats[current] % 6;
    if (direction == 2 || direction == 3) {
        const int32_t k = current + (direction == 2 ? -1 : 1);
        return k >= 0 && k < count && seats[k] / 6 == row ? k : current;
    }
    const int32_t target = row + (direction == 0 ? -1 : 1);
    int32_t best = current;
    int32_t distance = 99;
    for (int32_t k = 0; k < count; ++k) {
        // The nearest column wins and a tie goes to the earlier seat. With seats 1, 5, 8, 13, 15
        // and the cursor on 8, moving down finds 13 and 15 equally near and picks 13. If the
        // target row has no seat, the cursor stays.
        if (seats[k] / 6 == target && std::abs(seats[k] % 6 - col) < distance) {
            distance = std::abs(seats[k] % 6 - col);
            best = k;
        }
    }
    return best;
}
