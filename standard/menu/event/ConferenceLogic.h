#pragma once
// What the supporter conference computes apart from its screens: the grades, the support
// gauge of the commitment judgement (its three graded contributions, the overall result, the
// deductions the complaints make and the counts of the projected figures), the supporters'
// voices of the board and the seats of its three supporter groups.
// Module of the event menus; it uses the season data and the C library's generator.
#include <cstdint>

#include "standard/sim/sim_conference.h"

// 0 below 0.1, 1 below 0.3, 2 below 0.5, 3 below 0.7, else 4.
int32_t ConferenceGrade(double x);
// "D", "C", "B", "A", "S" for grades 0..4 (and "S" for 5).
const char* ConferenceGradeLetter(int32_t grade);
// Of the projected gain: below 0 grade 0, exactly 0 grade 1, under 500 2, under 1000 3, else 4.
int32_t ConferenceGainGrade(int32_t gain);
// The event person's motion by a grade (clamped to 0..4): 1, 0, 0, 2, 2.
int32_t ConferenceMotion(int32_t grade);

// The support gauge: items 0..2 (commitment, input and facility terms) fill one after another,
// item 3 is the overall result; deductions lower it. One Step per frame.
class CommitmentGauge {
  public:
    static constexpr double kFillStep = 0.03;
    static constexpr int32_t kEnterFrames = 15;  // the enter animation until its stay phase
    static constexpr int32_t kCountFrames = 30;

    void Set(const ConferenceEvaluation& evaluation);
    // The next item (the counter starts at -1); false (nothing changed) from item 4 on.
    bool Advance();
    int32_t Item() const { return item_; }
    void Step(bool enter);
    bool ItemFilled() const { return item_ >= 0 && item_ < 4 && filled_[item_]; }
    int32_t ItemGrade() const { return item_ >= 0 && item_ < 4 ? grades_[item_] : 0; }
    int32_t OverallGrade() const { return grades_[3]; }
    void ComputeOverallGrade();
    bool DeductionShown() const { return deductionAnim_ >= 1.0; }
    void AddDeduction(int32_t value);
    // The gauge value 0..1 and the two needles.
    double Value() const { return value_; }
    double FirstNeedle() const { return needle1_; }
    double SecondNeedle() const { return needle2_; }
    double Length(int32_t item) const { return item >= 0 && item < 3 ? length_[item] : 1.0; }
    double Fill(int32_t item) const { return item >= 0 && item < 4 ? fill_[item] : 0.0; }
    // The counts: the gain counted up, then the core supporters from old to new (30 frames).
    void RestartCount() { count_ = 0; }
    bool CountIncrease(int32_t* shown);
    bool CountFigures(int32_t* supporters, int32_t* core);
    const ConferenceEvaluation& Evaluation() const { return e_; }

  private:
    void UpdateValue();

    ConferenceEvaluation e_{};
    double start_ = 0;
    double length_[3] = {};
    int32_t grades_[4] = {};
    double fill_[4] = {};
    bool filled_[4] = {};
    int32_t enterFrames_[4] = {};
    int32_t item_ = -1;
    int32_t applied_ = 0;
    int32_t pending_ = 0;
    double deductionAnim_ = 1.0;
    double value_ = 0;
    double needle1_ = 0;
    double needle2_ = 0;
    int32_t count_ = 0;
};

// The two voice lists of the board (at most 40 ids each), from the season before.
struct ConferenceVoices {
    static constexpr int32_t kMax = 40;
    int32_t list1[kMax] = {};
    int32_t count1 = 0;
    int32_t list2[kMax] = {};
    int32_t count2 = 0;
};
// The division class of the season before: its division (1 or 2) or its lower league (7..9).
int32_t ConferenceDivisionClass();
// Builds both lists; division classes 1-3 get neither the closing voices nor a shuffle.
void BuildConferenceVoices(ConferenceVoices* out);

// The board's 18 seats (3 rows of 6): which of the three supporter groups sits where (-1 none),
// each group's seats in the order taken, and the figure animation of every seat.
struct ConferenceSeats {
    static constexpr int32_t kSeats = 18;
    int32_t group[kSeats] = {};
    int32_t groupSeats[3][6] = {};
    int32_t groupCount[3] = {};
    int32_t figure[kSeats] = {};
};
// One arrangement from the C library's generator.
void ArrangeConferenceSeats(ConferenceSeats* out);
// The board style of a figure animation (44..61).
int32_t ConferenceBoardStyle(int32_t figure);
// The candidate the cursor moves to from `current` (direction 0 up, 1 down, 2 left, 3 right)
// among `count` candidates at the seats given; `current` when there is none that way.
int32_t ConferenceCursorMove(const int32_t* seats, int32_t count, int32_t current,
                             int32_t direction);
