#pragma once
// The save and load screen (product 9): four save slots from the table its caller hands it
// (message 140), one line per slot (its play time and marks, or a blank line), a cursor, a
// help line and a title; every choice is confirmed with a yes/no question and left in
// BmIfSaveLoadResult for the caller, who closes the screen (message 141). It never reads or
// writes save data itself.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

// One slot of the caller's table (the fields the screen reads).
struct BmIfSaveSlot {
    uint32_t flags;     // bit 1: the slot holds save data
    uint64_t playTime;  // 1/60 s
    int32_t iconState;  // 1: state mark animation 1; 2: animation 0
    int32_t extraMark;
    int32_t number;
    char text[16];
};

// The player's decision: decided 1 once a question was answered yes; slot 1..4, or 0 for none.
struct BmIfSaveLoadResultRecord {
    int32_t decided;
    int32_t slot;
};
extern BmIfSaveLoadResultRecord BmIfSaveLoadResult;

class BmIfSaveLoad : public IfController {
  public:
    static constexpr int32_t kProductId = 9;
    static constexpr int32_t kSlots = 4;

    explicit BmIfSaveLoad(IfController* manager);
    ~BmIfSaveLoad() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }
    int32_t GetCursor() const { return cursor_; }
    // The item value of a line (its slot, or -1 when it cannot be chosen); -2 without a line.
    int32_t GetLineValue(int32_t line) const;
    // The hours, minutes and seconds a used line shows (-1 without them).
    int32_t GetShownTime(int32_t line, int32_t field) const;
    bool IsBuilt() const { return built_; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setInput(bool on);
    void close();
    void buildLine(IfPartsFactory* f, IfParts* list, int32_t i);
    void moveCursor(int32_t line);
    void decide();
    void onAnswer(int32_t answer);
    int onAnimationDone(IfParts* sender, IfMessage* message);
    bool isSave() const { return mode_ == 1; }

    int32_t step_ = 0;
    int32_t mode_ = 0;
    const BmIfSaveSlot* slots_ = nullptr;
    int32_t slotCount_ = 0;
    int32_t cancelAsked_ = 0;
    int32_t cursor_ = 0;
    bool built_ = false;
    bool failed_ = false;
    uint64_t resources_[4] = {};
    BmIfSpriteSet load_;
    BmIfSpriteSet frame_;
    IfParts* lines_[kSlots] = {};
    int32_t shown_[kSlots][3] = {};
};
