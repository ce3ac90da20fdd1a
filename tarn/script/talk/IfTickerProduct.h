#pragma once
// Product 6, the ticker: a line of text over a background strip at the bottom of the display.
// A text that fits is centred; a wider one starts at the left and scrolls until its right end
// meets the display's edge. In queue mode the texts wait in a queue of 11 and follow one
// another after a delay.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/script/talk/IfTickerQueue.h"

class IfPartsWindowText;

class IfTickerProduct : public IfController {
  public:
    static constexpr int32_t kProductType = 6;
    static constexpr uint32_t kFlag1 = 0x1;
    static constexpr uint32_t kQueueMode = 0x2;
    static constexpr uint32_t kKeepLine = 0x4;
    static constexpr uint32_t kOpened = 0x20000000u;
    static constexpr uint32_t kFailed = 0x40000000u;
    // The line the texts are centred on.
    static constexpr float kLineY = 262.0f;
    static constexpr int32_t kTextSheet = 301;
    static constexpr int32_t kTextSound = 301005;

    explicit IfTickerProduct(IfController* owner);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    uint32_t GetState() const { return state_; }
    float GetDelay() const { return delay_; }
    IfPartsWindowText* GetTextPart() const { return text_; }
    IfParts* GetImagePart() const { return image_; }
    const IfTickerQueue& GetQueue() const { return queue_; }

  private:
    void take(const char* text);
    void show(const char* text);
    void scroll();
    void next();
    void close();

    IfTickerQueue queue_;
    IfPartsWindowText* text_ = nullptr;
    IfParts* image_ = nullptr;
    float delay_ = 0.0f;
    uint32_t state_ = 0;
};
