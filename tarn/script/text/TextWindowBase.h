#pragma once
// What the message windows share: the pager of their text, the reply target, the page time,
// their state word and the messages they send their owner.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/script/talk/TalkProducts.h"

class IfParts;
class TextPager;

class TextWindowBase : public IfController {
  public:
    // State bits both windows use.
    static constexpr uint32_t kShown = 0x20000000u;
    static constexpr uint32_t kUnusable = 0x40000000u;

    // The window's pager (null when it could not be made: the window is then unusable).
    TextWindowBase(IfController* owner, int32_t productType);
    ~TextWindowBase() override;
    TextWindowBase(const TextWindowBase&) = delete;
    TextWindowBase& operator=(const TextWindowBase&) = delete;

    uint32_t GetState() const { return state_; }
    IfParts* GetReplyTarget() const { return replyTarget_; }
    const TextPager* GetPager() const { return pager_; }

  protected:
    // Message 19 to the owner: tell `target` (null: none) the value.
    void notifyTarget(IfParts* target, int32_t value);
    // A message to the owner with the window's type as its argument.
    void sendTyped(int32_t id);
    // Takes the open message's reply target; without one the owner hears 19 with 2.
    void takeReplyTarget(const IfMessage* message);
    // The pressed buttons of the current player.
    static uint32_t pressedButtons();

    TextPager* pager_ = nullptr;
    IfParts* replyTarget_ = nullptr;
    float pageTime_ = 0.0f;
    uint32_t state_ = 0;

  private:
    int32_t productType_;
};

// Pad buttons that turn a page.
constexpr uint32_t kTextWindowPageButtons = 0x10u | 0x20u;
