#pragma once
// Product 4, the system text window: a framed window that shows a text page by page ("#"
// marks), centred, at the bottom right or next to a point, with a marker while pages remain;
// the decide and cancel buttons (or its page time) turn the pages and it closes after the last.
#include <cstdint>

#include "tarn/script/text/TextWindowBase.h"

class IfFramePart;
class IfParts;
class IfPartsWindowText;

class TextSystemWindow : public TextWindowBase {
  public:
    static constexpr int32_t kProductType = 4;
    static constexpr uint32_t kCentred = 0x1;
    static constexpr uint32_t kBottomRight = 0x4;
    static constexpr uint32_t kAtPoint = 0x8;
    static constexpr uint32_t kTimed = 0x10;
    static constexpr uint32_t kQuiet = 0x20;
    static constexpr uint32_t kOpen = 0x400;

    explicit TextSystemWindow(IfController* owner);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    IfFramePart* GetFrame() const { return frame_; }
    IfPartsWindowText* GetTextPart() const { return text_; }
    IfParts* GetMarker() const { return marker_; }

  private:
    void buildParts();
    void open(const IfMessage* message);
    void pageOn();
    IfFramePart* frame_ = nullptr;
    IfPartsWindowText* text_ = nullptr;
    IfParts* marker_ = nullptr;
};

// The interface manager's maker of product 4.
IfController* TextSystemWindowMake(IfController* manager, int32_t productId, IfParts* sender);
// Installs the makers of the message windows (2, 4) and the two-way choice (5) into the
// interface managers' factory.
void TextWindowsLink();
