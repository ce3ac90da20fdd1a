#pragma once
// The supporter report's screens on pack 168: GameAfterSupporterScreen (the crowd, the general
// public, the supporter change and count, and the four supporter comments of file 400) and
// GameAfterRatingScreen (one of the five supporter ratings as a pattern of its panel).
// Module of the match menus; it uses the match result's view screens and the season records.
#include <cstdint>

#include "standard/menu/match/GameAfterPanels.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/QlvPartModifiers.h"

// What the supporter report hands its screen.
struct SupporterReport {
    AttendanceRecord crowd;
    SupporterChangeRecord evaluation;
    int32_t supporters;
    int32_t comments[4];  // result, star player, facilities, events
};

class GameAfterSupporterScreen : public GameAfterViewScreen {
  public:
    static constexpr int32_t kCommentFile = 400;

    using GameAfterViewScreen::GameAfterViewScreen;
    ~GameAfterSupporterScreen() override { GameAfterSupporterScreen::ReleaseResources(); }
    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void SetReport(const SupporterReport& report);

    int32_t Attendance() const { return attendance_; }
    int32_t PublicCount() const { return public_; }
    int32_t Change() const { return change_; }
    int32_t Supporters() const { return supporters_; }
    int32_t Comment(int32_t i) const { return comments_[i & 3]; }

  private:
    FileBase* file_ = nullptr;
    MessageTable table_;
    int32_t attendance_ = 0;
    int32_t public_ = 0;
    int32_t change_ = 0;
    int32_t supporters_ = 0;
    int32_t comments_[4] = {};
};

class GameAfterRatingScreen : public GameAfterViewScreen {
  public:
    struct Rating {
        int32_t kind;   // 0..4: result, star player, facilities, events, overall
        int32_t value;  // 1..6
    };
    using GameAfterViewScreen::GameAfterViewScreen;
    void OnStart() override;
    // A value above 6 is kept as 6.
    void SetRating(const Rating& rating);
    // The panel's pattern of a rating value: 6 gives 0 .. 1 gives 5, 0 gives 5; a value outside
    // 0..6 gives 0.
    static int32_t PatternOf(int32_t value);

    int32_t Kind() const { return kind_; }
    int32_t Value() const { return value_; }
    int32_t Pattern() const { return PatternOf(value_); }

  private:
    QlvPartPatternModifier pattern_;
    int32_t kind_ = 0;
    int32_t value_ = 0;
};
