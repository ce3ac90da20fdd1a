#pragma once
// The common background (product 10): the full-screen picture behind the front-end and
// briefing screens, cross-faded when a screen asks for another, the frame over it and the
// speaker banner (a talk portrait with its name plate) above it. No input of its own: other
// screens drive it with messages 151-177.
#include <cstdint>
#include <memory>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfCommonBack : public IfController {
  public:
    static constexpr int32_t kProductId = 10;
    static constexpr int32_t kFirstSlot = 116;
    static constexpr int32_t kEndSlot = 119;

    explicit BmIfCommonBack(IfController* manager);
    ~BmIfCommonBack() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    // A requested background has loaded (it neither loads nor failed).
    static bool IsBackgroundReady();
    static uint64_t GetPendingBackground() { return pending_; }
    static uint64_t GetShownBackground() { return shown_; }
    static uint64_t GetSpeakerKey() { return speakerKey_; }
    uint64_t GetCurrentBackground() const { return current_.id; }
    uint64_t GetPreviousBackground() const { return previous_.id; }
    int32_t GetStep() const { return step_; }
    int32_t GetSpeakerPosition() const { return speakerPosition_; }
    // The banner frames of the banner shown (null when none).
    IfParts* GetBannerFrame() const { return bannerFrame_; }
    IfParts* GetNameFrame() const { return nameFrame_; }
    // The current banner's talk portrait and the text line of its name (null without one).
    IfParts* GetPortrait() const;
    IfParts* GetNameText() const;
    // Whether a folder and file name may be asked for (no "..", root or device names).
    static bool IsSafeName(const char* folder, const char* file);

  private:
    struct Held {
        uint64_t id = 0;
        std::unique_ptr<BmIfSpriteSet> texture;
    };
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    bool changeBackground(uint64_t id);
    void takeBackground(uint64_t id);
    bool requestBackground(const char* folder, const char* file);
    void applyPending();
    void closeBackground();
    void changeSpeaker(uint64_t image, uint64_t label, int32_t frame, const char* text,
                       int32_t labelParam);
    void closeSpeaker();
    void setSpeakerPosition(int32_t index);
    void fadeInEnded();
    static void drop(Held& held);

    int32_t step_ = 0;
    int32_t notifyProduct_ = 0;
    int32_t speakerPosition_ = 0;
    bool slotsTaken_ = false;
    BmIfSpriteSet inOut_;
    BmIfSpriteSet banner_;
    BmIfSpriteSet background_;
    Held current_;
    Held previous_;
    IfParts* bannerFrame_ = nullptr;
    IfParts* nameFrame_ = nullptr;

    static uint64_t pending_;
    static uint64_t shown_;
    static uint64_t speakerKey_;
};
