#pragma once
// Product 3, the caption: one line of text centred at the bottom of the display until a new
// text replaces it; no text closes it.
#include <cstdint>

#include "tarn/if/IfController.h"

class IfPartsWindowText;

class IfCaptionProduct : public IfController {
  public:
    static constexpr int32_t kProductType = 3;
    static constexpr uint32_t kOpened = 0x20000000u;

    explicit IfCaptionProduct(IfController* owner);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    uint32_t GetState() const { return state_; }
    IfPartsWindowText* GetTextPart() const { return text_; }

  private:
    void show(const char* text);
    void close();

    IfPartsWindowText* text_ = nullptr;
    uint32_t state_ = 0;
};
