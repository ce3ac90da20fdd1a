#pragma once
// Product 2, the telop: a darkened full-screen panel with a centred text that types itself out
// page by page ("#" marks). A button shows the page at once or turns to the next; with a page
// time the pages turn by themselves. It closes after the last page.
#include <cstdint>

#include "tarn/script/text/TextWindowBase.h"

class IfParts;
class IfPartsWindowText;

class TelopWindow : public TextWindowBase {
  public:
    static constexpr int32_t kProductType = 2;
    static constexpr uint32_t kWait = 0x1;
    static constexpr uint32_t kTimed = 0x2;
    static constexpr uint32_t kPageComplete = 0x4;
    // The countdown of the typing check.
    static constexpr float kCheckTime = 5.0f;

    explicit TelopWindow(IfController* owner);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    IfParts* GetPanel() const { return panel_; }
    IfPartsWindowText* GetTextPart() const { return text_; }

  private:
    void open(const IfMessage* message);
    void showCentred(const char* page);
    void button();
    void typingCheck();
    void pageOn();

    IfParts* panel_ = nullptr;
    IfPartsWindowText* text_ = nullptr;
};

IfController* TelopWindowMake(IfController* manager, int32_t productId, IfParts* sender);
