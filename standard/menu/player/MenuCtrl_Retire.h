#pragma once
// MenuCtrl_Retire ("RETIRE"): at the change of season, who leaves the club for good: the last
// of the retiring own players (in position order), then the manager, then the scout, each
// introduced by the secretary and saying goodbye in his own words; with two or more retiring
// players the secretary finally shows them all in a player list. Opened by the year-start
// mission without parameters; it pushes nothing.
// Module of the player management menus; the people come from the event-people task.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;

class MenuCtrl_Retire : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 430;
    static constexpr int32_t kMaxRetirees = 23;
    static constexpr int32_t kExcludedManager = 621;
    static constexpr uint32_t kRetiring = 0x8000u;
    static constexpr uint32_t kFarewellRowBit = 0x40000000u;
    enum Kind : int32_t { kNone = 0, kPlayers = 1, kManager = 2, kScout = 3 };
    // Entries of file 430.
    enum Table : uint32_t { kPlayerLines = 0, kManagerLines = 1, kScoutLines = 2, kSecretary = 3 };

    MenuCtrl_Retire(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: the retirees and the staff copies, then the screens.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Whether a kind is announced now (the live season data).
    static bool IsAnnounced(int32_t kind, int32_t retirees);
    // The farewell id of a player: by the type value of his master's extension (0..4, clamped)
    // and bit 0x40000000 of his slot's state word.
    static int32_t PlayerFarewell(int32_t type, bool stateBit);
    // 1000 + min(seasons, 4).
    static int32_t StaffFarewell(int32_t seasons);

    int32_t GetState() const { return state_; }
    int32_t GetKind() const { return kind_; }
    int32_t RetireeCount() const { return count_; }
    int32_t Speaker() const { return speaker_; }
    const PlayerListEntry& Retiree(int32_t i) const { return retirees_[i]; }
    int32_t ListHandle() const { return list_; }

  private:
    void BuildRetirees();
    int32_t NextKind();
    // Entry k of file 430 (5 or more reads as entry 0).
    const MessageTable* Table(uint32_t k) const;
    void Say(uint32_t table, int32_t id, int32_t style);
    void SecretaryName();
    // The name line and the placeholder of the person of the kind.
    void PersonName();
    void ShowRetiring();
    int32_t Farewell() const;
    int32_t SpeakerSlot() const;

    int32_t state_ = 0;
    int32_t next_ = 0;
    int32_t list_ = -1;
    FileBase* messages_ = nullptr;
    int32_t speaker_ = 0;
    PlayerListEntry retirees_[kMaxRetirees] = {};
    StaffEntry manager_{};
    StaffEntry scout_{};
    int32_t layer_ = 0;
    int32_t kind_ = kNone;
    int32_t count_ = 0;
    MessageTable tables_[5];
    MessageWindow::Message line_;
    MenuPerson person_;
};
