#pragma once
// The month calendar's rules: its 40 cells (step index x 5 + column; columns 0 fixture or
// competition, 1 opponent, 2 promotion events, 3 two-week camp, 4 three-week camp), the
// attendance panel's gauge and digits, and the cells each selection mode leaves enabled over a
// month's view of fixtures, competition marks and camps.
// Module of the club management menus; it uses the season data's month view.
#include <cstdint>

struct ScheduleCell {
    int32_t week;
    int32_t half;
    int32_t column;
};

// What the calendar shows of one month, by step index 0..7 (week x 2 + half).
struct ScheduleMonthView {
    static constexpr int32_t kSteps = 8;
    int32_t fixtureCompetition[kSteps] = {};  // the own club's match there, 0 none
    int32_t markCompetition[kSteps] = {};     // the competition marking the step, 0 none
    int32_t campAt[kSteps] = {};              // the camp covering the step, 0 none
    int32_t campStart[kSteps] = {};           // 1 at a camp's first step
    int32_t campKind[kSteps] = {};            // at a camp's first step: 1 two-week, 2 three-week
    int32_t promotions[kSteps] = {};          // promotion entries held
    bool leagueCupLocked = false;             // month flag bit 22: competition 6 matches stay

    // The month of the season data: fixtures, camps, the competitions occupying steps, the
    // promotion entries and the month flag.
    static ScheduleMonthView Load(int32_t month);
};

class ScheduleCalendar {
  public:
    static constexpr int32_t kCells = 40;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kFriendlyCompetition = 23;
    static constexpr int32_t kLeagueCupCompetition = 6;
    static constexpr int32_t kMaxAttendance = 999999;

    static ScheduleCell DecodeCell(int32_t cell);
    static int32_t CellOf(int32_t step, int32_t column) { return step * kColumns + column; }

    // The attendance panel: the shown value min(max(A, 0), C), at most 999,999 (an attendance
    // below 1 shows the expected figure rounded down to hundreds), the gauge animation
    // 236 + V x 9 / (C + 1) and the six digits from the units up (254 + d, 264 blank for a
    // leading zero; the units digit shows 0 for V = 0).
    struct Attendance {
        int32_t value;
        int32_t gauge;
        int32_t digits[6];
    };
    static Attendance AttendanceOf(int32_t capacity, int32_t attendance, int32_t expected);

    // Whether a step index may start a camp (two-week: 0, 2, 4; three-week: 0, 2).
    static bool IsCampStart(int32_t step, bool threeWeek);
    // Camp-start mode: column 3 (two-week, 4 halves) or 4 (three-week, 6 halves) of each step
    // that may start a camp whose whole span is free. The number of cells enabled.
    static int32_t CampStartCells(const ScheduleMonthView& view, bool threeWeek,
                                  bool enabled[kCells]);
    // Step-pick mode: column 0 of each step outside camps without a friendly, a locked
    // competition-6 match or a competition mark without an own match.
    static int32_t StepPickCells(const ScheduleMonthView& view, bool enabled[kCells]);
    // Browse mode: columns 0..2 of steps outside camps, and the camp column of each camp's
    // first step.
    static int32_t BrowseCells(const ScheduleMonthView& view, bool enabled[kCells]);

  private:
    static bool StepBlocked(const ScheduleMonthView& view, int32_t step);
};
