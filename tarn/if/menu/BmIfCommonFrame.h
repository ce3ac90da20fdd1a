#pragma once
// The common menu frame (product 11): the title and sub-title bars, a key guide of up to five
// button items, two help panels and the army panel (money and unspent experience) that the
// front-end menus share. No input of its own: the menus drive it with messages 151-186.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfCommonFrame : public IfController {
  public:
    static constexpr int32_t kProductId = 11;
    static constexpr int32_t kFirstSlot = 119;
    static constexpr int32_t kEndSlot = 124;

    explicit BmIfCommonFrame(IfController* manager);
    ~BmIfCommonFrame() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    void setText(int32_t id, const char* text);
    void updateArmy();
    void addKeyGuide(int32_t index, int32_t iconState, const char* text, const float* position);
    void forItems(bool open);

    int32_t step_ = 0;
    bool slotsTaken_ = false;
    BmIfSpriteSet inOut_;
    BmIfSpriteSet parts_;
    BmIfSpriteSet keys_;
    IfPartsFactory* factory_ = nullptr;
};
