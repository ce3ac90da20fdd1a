#pragma once
// The battle result screen (product 43): loads the result textures (interface server slots 65
// to 71), shows the battle's score sheet as rows of numbers that count up one after the other
// and leaves when the player confirms. Without a result it leaves at once. Leaving opens the
// announcement (product 52). The result-screen bit of the open-screen word is set from the
// screen's start until it has gone, or, when the announcement opened, until that has gone.
// Only the score sheet page is built.
#include <cstdint>

#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfScreen.h"

class SvSprite;
class SvTextureSurface;

class SlgIfBattleResult : public SlgIfScreen {
  public:
    static constexpr int32_t kNumberRows = 22;
    // The number parts in the order they count up.
    static const int16_t kCountOrder[kNumberRows];
    static constexpr int16_t kPageRoot = 0;
    static constexpr int16_t kPrompt = 8;

    explicit SlgIfBattleResult(SlgInterfaceManager* manager);
    ~SlgIfBattleResult() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    // The root and its two backdrop parts.
    int CreateParts(IfPartsFactory* factory) override;

    void GoToPage(int32_t index);
    void Leave();
    // One frame of pad input: 1 when handled.
    int HandleInput(uint32_t pressed);

    int32_t GetLoadStep() const { return loadStep_; }
    int32_t GetPage() const { return page_; }
    int32_t GetRowCounter() const { return rowCounter_; }
    int HasLeft() const { return left_; }
    // Part `id` of the score sheet (null when it was not made).
    IfParts* GetPart(int32_t id) const { return id >= 0 && id < kParts ? parts_[id] : nullptr; }

  private:
    static constexpr int32_t kParts = 31;
    // The score sheet: built once, then its page root opens.
    void enterSheet();
    bool buildSheet();
    int sheetMessage(IfParts* sender, IfMessage* message);
    void startRow(int32_t row);
    void finishAll();
    void openPrompt();
    int32_t pageOf(const IfParts* part) const;

    int32_t loadStep_ = 0;
    int32_t page_ = -1;
    int32_t rowCounter_ = 0;
    int32_t texturesHeld_ = 0;
    int32_t sheetBuilt_ = 0;
    int32_t left_ = 0;
    int32_t counting_ = 0;
    int32_t announcementOpen_ = 0;
    BmIfSpriteSet layout_;    // slots 65 (sprite set) and 66 (texture)
    BmIfSpriteSet number14_;  // slot 67: the 14 x 20 digits
    SvSprite* commonSprite_ = nullptr;
    SvTextureSurface* number8_ = nullptr;  // slot 2's sprite 1: the 8 x 12 digits
    IfParts* parts_[kParts] = {};
};
