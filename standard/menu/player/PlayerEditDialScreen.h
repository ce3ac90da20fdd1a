#pragma once
// PlayerEditDialScreen: the player edit's number dials (pack 160): HeightDialScreen (three digit
// wheels, 150 to 202, 180 at first) and AgeDialScreen (two wheels, 16 to 35, 22 at first). Left
// and right move between the wheels, up and down turn the wheel under the cursor, the value
// stays within its bounds (a 9 carries, a 0 borrows); enter decides the value. The confirmed value
// is the one the controller last took and survives closing. Module of the player management
// screens; it uses the view control, the edit texts and the system message tables.
#include <cstdint>

#include "standard/app/ScreenLayoutPack.h"
#include "standard/menu/player/PlayerEditKit.h"
#include "standard/ui/DigitEntryValue.h"
#include "standard/ui/MenuViewScreen.h"

class PlayerEditDialScreen : public MenuViewScreen {
  public:
    static constexpr int32_t kPack = 160;

    struct Setup {
        int32_t partsItem;
        int32_t anchorPart;
        int32_t wheels;
        int32_t wheelParts[3][2];  // units, tens, hundreds
        int32_t label;             // text of system message table 3
        int32_t labelParts[2];
        int32_t min;
        int32_t max;
        int32_t initial;
    };

    PlayerEditDialScreen(TaskBase* owner, int32_t id, CHeap* heap, const Setup& setup);
    ~PlayerEditDialScreen() override { ReleaseResources(); }

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    void UpdateContents() override;
    int32_t GetDecidedIndex() override { return phase == 2 ? GetValue() : -1; }

    // Clamped into min..max; the wheels show it.
    void SetValue(int32_t v);
    int32_t GetValue() const { return value_.GetValue(); }
    int32_t Digit(int32_t wheel) const { return value_.GetDigit(wheel); }
    int32_t WheelCursor() const { return cursor_; }
    const Setup& GetSetup() const { return setup_; }

    int32_t confirmed = 0;

  private:
    void Turn(bool up);
    void ShowValue();

    const Setup& setup_;
    ScreenLayoutPack pack_;
    EditTextFile texts_;
    DigitEntryValue value_;
    int32_t cursor_ = 0;  // the wheel under the cursor, 0 the units
};

class HeightDialScreen : public PlayerEditDialScreen {
  public:
    static const Setup kSetup;
    HeightDialScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditDialScreen(owner, id, heap, kSetup) {}
};

class AgeDialScreen : public PlayerEditDialScreen {
  public:
    static const Setup kSetup;
    AgeDialScreen(TaskBase* owner, int32_t id, CHeap* heap)
        : PlayerEditDialScreen(owner, id, heap, kSetup) {}
};
