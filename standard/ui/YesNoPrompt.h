#pragma once
// YesNoPrompt: the yes/no screen of pack 260 with a prompt text above its cells (text box on
// items 4 and 5): a text of system message table 17 by id or a text of the caller's.
// Module of the screen framework; it uses the yes/no grid and the system message texts.
#include <cstdint>

#include "standard/ui/YesNoScreenBase.h"

class YesNoPrompt : public YesNoScreenBase {
  public:
    static constexpr int32_t kPack = 260;
    static constexpr int32_t kMessageCount = 43;
    static constexpr int32_t kTextCapacity = 64;  // 63 units and the terminator

    YesNoPrompt(TaskBase* owner, int32_t id, CHeap* heap);

    // Text n (0..42, any other value reads 0) of system message table 17.
    void SetMessageId(int32_t n);
    // A text of at most 63 UTF-16 units; a longer one is ignored and the old text stays.
    void SetMessageText(const char16_t* text);
    const char16_t* GetText() const { return text_; }
    int32_t GetMessageId() const { return messageId_; }
    // The cell the cursor starts on when the prompt opens or is reset: 1 for no, else yes.
    void SetDefaultCursor(int32_t cell) { SetInitialCursor(cell == kNo ? kNo : kYes); }
    // Opens again after an answer or a close, without the answer, on the default cell.
    void Open() override;

  protected:
    void BuildExtras() override;

  private:
    void ShowText();

    char16_t text_[kTextCapacity] = {};
    int32_t messageId_ = 0;
};
