#pragma once
// The option screen (product 8): two pages of option rows (the three volumes and the on/off
// settings), each with its help text, edited on a working copy of the option record and written
// back only when the player confirms. Mode 0 (the first manager slot) opens and closes the
// common menu frame itself.
#include <cstdint>

#include "tarn/framework/BmGameOptions.h"
#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfOption : public IfController {
  public:
    static constexpr int32_t kProductId = 8;
    static constexpr int32_t kRows = 13;

    BmIfOption(IfController* manager, int32_t mode, int32_t requester);
    ~BmIfOption() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }
    int32_t GetPage() const { return page_; }
    // The cursor's row (0..12; -1 before a page is shown).
    int32_t GetRow() const { return row_; }
    // The value a row shows (-1: no choice shown).
    int32_t GetRowValue(int32_t row) const { return row >= 0 && row < kRows ? values_[row] : -1; }
    const BmGameOptions& GetWork() const { return work_; }
    // 1 discard, 2 save, 3 reset while its question is asked; 0 none.
    int32_t GetQuestion() const;
    bool IsVoiceTest() const { return voiceTest_ != 0; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setInput(bool on);
    int onPad();
    int pageMessage(IfParts* sender, IfMessage* message);
    int onAnimationDone(IfParts* sender, IfMessage* message);
    void onAnswer(int32_t answer);
    void setPage(int32_t page);
    void enterPage();
    void refreshRows();
    void showRowValue(int32_t row);
    void storeRow(int32_t row);
    void showRowHelp(int32_t row);
    void moveCursor(int32_t row);
    void stepRow(int32_t direction);
    void ask(uint32_t textId, int32_t value);
    void exitNotify();

    int32_t mode_;
    int32_t requester_;
    int32_t step_ = 0;
    int32_t page_ = -1;
    int32_t pageDirection_ = 0;
    BmGameOptions work_;
    int32_t discardAsked_ = 0, saveAsked_ = 0, resetAsked_ = 0;
    int32_t voiceTest_ = 0;
    int32_t row_ = -1;
    int32_t values_[kRows] = {};
    uint64_t resources_[3] = {};
    BmIfSpriteSet option_;
    BmIfSpriteSet frame_;
    IfPartsFactory* factory_ = nullptr;
};
