#pragma once
// MenuCtrl_JinjiFa ("FA"): releasing own players. Mode 0 (from the personnel hub) lets the player
// release members and leave at any time; mode 1 (the season's forced check) opens when the
// players agreed to join do not fit: the secretary explains, the list also shows the incoming
// players (whose arrival can be cancelled), and the screen closes by itself once all fit.
// A member on loan here goes back to his club, any other into the free-agent pool; a member of
// country 1 can be released only while the squad holds 9 or more of them.
// Module of the player management menus.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

class MenuCtrl_JinjiFa : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMaxEntries = 31;
    static constexpr int32_t kCountryRuleMessage = 11200;
    enum Screen : int32_t { kList = 0, kPrompt = 1, kPanel = 2 };

    MenuCtrl_JinjiFa(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: {mode}.
    void Setup(const void* block, uint32_t size);
    void SetParams(int32_t mode);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The incoming players against the free places and the foreign quotas: negative when they
    // do not fit; sets the excess and quota counts.
    int32_t ComputeFit();
    // 1 the question follows, 0 refused silently, -1 refused by the country rule.
    int32_t CanRelease(int32_t entry) const;
    void Release(int32_t entry);

    // The message of a member who cannot be released: 1210 plus the reason of his flags.
    static int32_t ReasonMessage(uint32_t flags);

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t Mode() const { return mode_; }
    int32_t EntryCount() const { return count_; }
    const PlayerListEntry& Entry(int32_t i) const { return entries_[i]; }
    int32_t ShownCount() const { return shown_; }
    int32_t ShownEntry(int32_t row) const { return order_[row]; }
    int32_t Excess() const { return excess_; }
    int32_t QuotaCount() const { return quota_; }
    int32_t MessageShown() const { return messageShown_; }
    // The first entry that is an incoming player (entries from it on are).
    int32_t FirstIncoming() const { return members_; }

  private:
    void BuildEntries();
    void RebuildRows();
    void ShowCursor();
    int32_t MessageFor(int32_t entry) const;
    int32_t CursorEntry() const;

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t handles_[3] = {-1, -1, -1};
    int32_t count_ = 0;
    int32_t members_ = 0;
    PlayerListEntry entries_[kMaxEntries] = {};
    int32_t order_[kMaxEntries] = {};
    int32_t shown_ = 0;
    AgreementEntry incoming_[8] = {};
    int32_t incomingCount_ = 0;
    int32_t header_ = 1200;
    int32_t messageShown_ = -1;
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;
    MessageWindow::Message notice_;
    int32_t panelEntry_ = -1;
    int32_t decided_ = -1;
    int32_t cardEntry_ = -1;
    int32_t layer_ = 0;
    int32_t mode_ = 0;
    int32_t excess_ = 0;
    int32_t quota_ = 0;
    MenuPerson secretary_;
    bool motionStopped_ = false;
};
