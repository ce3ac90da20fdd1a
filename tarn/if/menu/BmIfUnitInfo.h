#pragma once
// The unit information screen (battle product 48): the army's squads (at most 16) in a list
// and, beside it, the squad roster panel for the squad under the cursor. Deciding a squad makes
// it the army's current squad; the shoulder buttons switch the roster between names and job
// texts; cancel leaves, and the owner gets 125 with the requesting screen's id.
#include <cstdint>

#include "tarn/if/IfController.h"
#include "tarn/if/menu/BmIfMenuKit.h"

class BmIfUnitInfo : public IfController {
  public:
    static constexpr int32_t kProductId = 48;
    static constexpr int32_t kSquads = 16;

    BmIfUnitInfo(IfController* manager, int32_t startValue);
    ~BmIfUnitInfo() override;

    void Phase1Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    int32_t GetStep() const { return step_; }
    int32_t GetStartValue() const { return startValue_; }
    // The number of squad rows the list holds.
    int32_t GetSquadRows() const { return squadRows_; }

  private:
    IfParts* part(int32_t id) { return BmIfPart(this, id); }
    int execPad();
    int execPartsEvent(IfParts* sender, IfMessage* message);
    int execListChange(IfParts* sender);
    IfParts* itemUnderCursor();
    void placeCursor();

    int32_t step_ = 0;
    int32_t startValue_;
    int32_t squadRows_ = 0;
    bool slotsTaken_ = false;
    bool ownsPanel_ = false;
    BmIfSpriteSet layout_;
};
