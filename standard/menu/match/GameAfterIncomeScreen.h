#pragma once
// GameAfterIncomeScreen: the income report of a home match on pack 168: the ticket price, the
// attendance, the gate receipts, the two further income items, the player incentives and their
// total, with their captions of system message table 16.
// Module of the match menus; it uses the match result's view screens and the season records.
#include <cstdint>

#include "standard/menu/match/GameAfterPanels.h"
#include "standard/sim/sim_attendance.h"

// What the income report hands its screen.
struct IncomeReport {
    AttendanceRecord crowd;
    MatchIncomeRecord income;
};

class GameAfterIncomeScreen : public GameAfterViewScreen {
  public:
    // The seven values in the order of their rows.
    enum Value : int32_t {
        kTicket = 0,
        kAttendance,
        kGate,
        kSecond,
        kThird,
        kIncentives,
        kTotal,
        kValues
    };
    static constexpr int32_t kTextUnits = 32;

    using GameAfterViewScreen::GameAfterViewScreen;
    void OnStart() override;
    void SetReport(const IncomeReport& report);
    int32_t Figure(int32_t i) const { return i >= 0 && i < kValues ? values_[i] : 0; }
    // The text of value row i, as its box shows it.
    static void FormatValue(char16_t* out, size_t capacity, int32_t i, int32_t value);

  private:
    int32_t values_[kValues] = {};
};
