#pragma once
// Product 4, the system text window: a framed window that shows a text page by page ("#"
// marks), centred, at the bottom right or next to a point, with a marker while pages remain;
// the decide and cancel buttons (or its page time) turn the pages and it closes after the last.
#include <cstdint>

#include "tarn/if/IfController.h"

class IfFramePart;
class IfParts;
class IfPartsWindowText;
class TextPager;

class TextSystemWindow : public IfController {
  public:
    static constexpr int32_t kProductType = 4;
    static constexpr uint32_t kCentred = 0x1;
    static constexpr uint32_t kBottomRight = 0x4;
    static constexpr uint32_t kAtPoint = 0x8;
    static constexpr uint32_t kTimed = 0x10;
    static constexpr uint32_t kQuiet = 0x20;
    static constexpr uint32_t kOpen = 0x400;
    static constexpr uint32_t kShown = 0x20000000u;
    static constexpr uint32_t kUnusable = 0x40000000u;

    explicit TextSystemWindow(IfController* owner);
    ~TextSystemWindow() override;
    TextSystemWindow(const TextSystemWindow&) = delete;
    TextSystemWindow& operator=(const TextSystemWindow&) = delete;

    int OnMessage(IfParts* sender, IfMessage* message) override;

    uint32_t GetState() const { return state_; }
    IfFramePart* GetFrame() const { return frame_; }
    IfPartsWindowText* GetTextPart() const { return text_; }
    IfParts* GetMarker() const { return marker_; }
    IfParts* GetReplyTarget() const { return replyTarget_; }
    const TextPager* GetPager() const { return pager_; }

  private:
    void buildParts();
    void open(const IfMessage* message);
    void pageOn();
    void notifyTarget(IfParts* target, int32_t value);
    void sendSimple(int32_t id);

    TextPager* pager_ = nullptr;
    IfFramePart* frame_ = nullptr;
    IfPartsWindowText* text_ = nullptr;
    IfParts* marker_ = nullptr;
    IfParts* replyTarget_ = nullptr;
    float pageTime_ = 0.0f;
    uint32_t state_ = 0;
};

// The interface manager's maker of product 4.
IfController* TextSystemWindowMake(IfController* manager, int32_t productId, IfParts* sender);
// Installs the makers of the message windows into the interface managers' factory.
void TextWindowsLink();
