#pragma once
// MenuCtrl_NetAdhocRegulation: the controller of "NET_ADHOCREGULATION" (menu 59). The leader
// (the side whose role is non-zero) chooses the four versus rules on the rule grid and sends
// them (link kind 6, four 32-bit words); the other side waits on the loading display until they
// arrive (kept in range). Both show the summary, wait for each other at sync 10000 and only
// then store the rules in the versus block. Guides: messages 13 and 14 of file 353.
// Module of the start and system menus; it uses the ad hoc task, the loading display and the
// versus-match mission of the application frame and the versus block of the season data.
#include <cstdint>

#include "standard/app/TaskAdhoc.h"
#include "standard/menu/system/NetRegulationScreens.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

class MenuCtrl_NetAdhocRegulation : public MenuCtrl {
  public:
    static constexpr int32_t kSequenceFile = 353;
    static constexpr int32_t kSyncValue = 10000;

    MenuCtrl_NetAdhocRegulation(TaskBase* owner, CHeap* heap);

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Role() const { return role_; }
    int32_t CurrentRow() const { return currentRow_; }
    const int32_t* Values() const { return values_; }
    int32_t RuleGridHandle() const { return screens_[0]; }
    int32_t ValueGridHandle(int32_t rule) const { return screens_[1 + (rule & 3)]; }
    int32_t SummaryHandle() const { return screens_[5]; }
    // Received rules that were out of range (clamped).
    int32_t ClampedRules() const { return clamped_; }

  private:
    void ShowValueGrid(int32_t row);
    void WriteValues();

    int32_t state_ = 0;
    int32_t screens_[7] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    FileBase* sequenceFile_ = nullptr;
    MessageTable sequence_;
    int32_t role_ = 0;
    AdhocPeerRecord opponent_ = {};
    int32_t currentRow_ = 0;
    int32_t values_[kNetRules] = {};
    int32_t clamped_ = 0;
    MessageWindow::Message guide_;
};
