#pragma once
// The trial guide screens, one product in three modes: 0 the operation guide (one panel that
// any button closes), 1 the tutorial pages (eight page pictures browsed over the common
// background and frame; the start button leaves) and 2 the announcement (one panel with its
// music, closed by any button or after 1440 vertical blanks). It reports 106 with the
// requester's value to its owner when it ends, and also when a resource fails.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfTrialGuide : public IfController {
  public:
    static constexpr int32_t kPages = 8;
    static constexpr int32_t kResources = 12;
    static constexpr float kAnnouncementTime = 1440.0f;

    BmIfTrialGuide(IfController* manager, int32_t mode, int32_t requester);
    ~BmIfTrialGuide() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }
    int32_t GetMode() const { return mode_; }
    int32_t GetPage() const { return page_; }
    bool HasReported() const { return reported_; }

    // What the announcement (mode 2) does when it goes: the battle interface installs the
    // clearing of its result-screen bit (this folder cannot reach the battle manager).
    using EndHook = void (*)();
    static void SetAnnouncementEndHook(EndHook hook);

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setInput(bool on);
    void exit();
    void report();
    void fail();
    int onPad();
    int onAnimationDone(IfParts* sender, IfMessage* message);
    void turnPage(int32_t to);
    bool modelParts(int32_t slot);

    int32_t step_ = 0;
    int32_t requester_;
    int32_t mode_;
    int32_t page_ = 0;
    bool reported_ = false;
    bool failed_ = false;
    uint64_t resources_[kResources] = {};
    SvSprite* sprite_ = nullptr;
    SvTextureSurface* texture_ = nullptr;
    BmIfSpriteSet pages_[kPages];
    BmIfSpriteSet frame_;
};
