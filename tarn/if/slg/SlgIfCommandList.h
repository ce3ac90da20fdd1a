#pragma once
// The command list (screen 27): the commands for the unit or map object chosen on the area
// selection, beside its chip: withdraw into or leave the own stronghold (entry 4) for a unit,
// with the local player's custom vehicle boarding it (5, a soldier) or changing its parts (6, a
// vehicle), reinforcement (entry 8) for a stronghold. A stronghold chosen with value 18 decides
// entry 8 without input. The list follows its target each second and cancels itself when the target
// goes.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsGroup;
class SlgUnit;

class SlgIfCommandList : public SlgIfScreen {
  public:
    static constexpr uint32_t kPadCancel = 0x10;
    static constexpr uint32_t kPadDecide = 0x20;
    static constexpr uint32_t kTargetObject = 0x1;
    static constexpr uint32_t kTargetDecided = 0x2;

    explicit SlgIfCommandList(SlgInterfaceManager* manager);
    ~SlgIfCommandList() override;

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

    int32_t GetEntryCount() const { return count_; }
    int32_t GetEntryId(int32_t i) const { return i >= 0 && i < count_ ? ids_[i] : -1; }
    int32_t GetSelectedEntry() const;
    // The cost shown for entry 4 (1 to leave the own stronghold, 0 to go into it) and its label.
    int32_t GetWithdrawCost() const { return withdrawCost_; }
    uint32_t GetWithdrawLabel() const { return withdrawLabel_; }
    uint32_t GetTargetFlags() const { return targetFlags_; }
    bool IsFinished() const { return finished_; }

    int HandlePad(uint32_t pressed);
    int _execSlgCommand();

  private:
    SlgUnit* targetUnit() const;
    bool targetGone() const;
    void place();
    void startExit(bool decide);
    void finish(bool decided);
    void close();
    void sendCost();
    void addEntry(int32_t id);
    // The label text of an entry (entry 4's follows the stronghold test).
    uint32_t labelOf(int32_t id) const;
    void setLabel(int32_t id);
    // Entry 4's cost and label for the unit inside or outside its own stronghold.
    void updateStronghold(SlgUnit* u);
    // The local player's custom vehicle unit, or null.
    SlgUnit* customVehicle() const;

    int32_t step_ = 0;
    int32_t unitId_ = -1;
    int32_t objectId_ = 0;
    uint32_t targetFlags_ = 0;
    int32_t ids_[4] = {};
    int32_t count_ = 0;
    int32_t withdrawCost_ = 0;
    uint32_t withdrawLabel_ = 703030007u;
    bool finished_ = false;
    bool decideNow_ = false;
    IfPartsGroup* list_ = nullptr;
    IfParts* highlight_ = nullptr;
};
