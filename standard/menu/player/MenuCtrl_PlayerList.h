#pragma once
// MenuCtrl_PlayerList: the own club's player list ("PLAYERLIST") and the base of the player
// list family. A table of up to 50 players grouped by position line, the player card screen
// beside it, the message window and the help window (triangle: the player card child, square:
// the formation board child). A decision on an available row goes to OnDecide (the base
// closes); a decision on an unavailable row is refused and the list opens again.
// Opened with PlayerListParams (its own entries; list kind 1 the four-column list) or, with no
// entries given, on the own squad.
// Module of the player management menus.
#include <cstdint>

#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/PlayerListEntry.h"

class FileBase;
class MenuCtrl_FormationBoard;
struct FormationBoardData;
struct SquadMember;

struct PlayerListParams {
    int32_t count;  // at most 50
    int32_t messageFile;
    int32_t messageId;
    int32_t noDecision;  // list option 4
    int32_t noCancel;    // list option 8
    int32_t tint;
    int32_t listKind;  // 1 the four-column list, else the six-column one
    const PlayerListEntry* entries;
};
static_assert(sizeof(PlayerListParams) <= 64);

class MenuCtrl_PlayerList : public MenuCtrl {
  public:
    static constexpr int32_t kMaxEntries = 50;
    static constexpr int32_t kMessageFile = 337;
    static constexpr int32_t kMessageId = 1000;
    static constexpr int32_t kCancel = 10000;
    enum Screen : int32_t { kList = 0, kCard = 1, kPrompt = 2 };

    MenuCtrl_PlayerList(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The factory's set-up: a PlayerListParams block; without entries the own squad.
    void Setup(const void* block, uint32_t size);
    void Setup(const PlayerListParams& params);
    // The own squad (BuildList, grouped by line), with the message (1000 of file 337 unless
    // given), list kind 0.
    void SetupOwnSquad(int32_t messageFile = kMessageFile, int32_t messageId = kMessageId);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // Hooks of the family.
    virtual int32_t BuildList(PlayerListEntry* entries);
    // Default: the flag the entry came with.
    virtual int32_t IsUnavailable(const PlayerListEntry& e) { return e.unavailable; }
    virtual bool Accept(const SquadMember&) { return true; }
    virtual void FillTint(float* /*colour4*/, const PlayerListEntry&) {}
    virtual void RefreshEntry(PlayerListEntry& entry);
    virtual int32_t OnDecide();
    virtual int32_t OnResume() { return 1; }
    virtual int32_t OnCancel();
    virtual void OnCursor(int32_t index);
    virtual bool LeaveOnFirstAnswer() { return false; }
    virtual bool UseAltCard() { return false; }
    virtual void OnCardShown(const PlayerListEntry&) {}
    // The children made at CreateScreens (the card and the board; a subclass adds its own after).
    virtual int32_t ChildSlots() const { return 2; }
    // True when unavailable rows may still be decided and the list options do not apply (the
    // four-column list of the own club).
    virtual bool IgnoresUnavailable() const { return listKind_ == 1; }
    // The square guide of the board, -1 without a board.
    virtual int32_t BoardGuide() const { return 6; }

    void ShowEntry(int32_t index);
    void ShowOnCard(int32_t index);
    void SetMessageOnce(const MessageTable* table, int32_t id);
    void RefreshRows();

    int32_t GetState() const { return state_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t EntryCount() const { return count_; }
    const PlayerListEntry& Entry(int32_t i) const { return entries_[i]; }
    int32_t Decided() const { return decided_; }
    int32_t CardEntry() const { return cardEntry_; }
    int32_t ChildCardEntry() const { return childEntry_; }
    int32_t MessageShown() const { return messageShown_; }
    MenuCtrl_FormationBoard* Board() const;
    // The board of the first 23 entries and the own manager's zone.
    virtual void FillBoard(FormationBoardData* data) const;
    static void FillBoardFrom(FormationBoardData* data, const PlayerListEntry* entries,
                              int32_t count);

  protected:
    // The caller's entries (at most 50) grouped by position line.
    void TakeEntries(const PlayerListEntry* entries, int32_t count);

    int32_t state_ = 0;
    int32_t listKind_ = 0;
    int32_t messageFile_ = kMessageFile;
    int32_t messageId_ = kMessageId;
    int32_t noDecision_ = 0;
    int32_t noCancel_ = 0;
    int32_t tint_ = 0;
    int32_t handles_[3] = {-1, -1, -1};
    int32_t decided_ = -1;
    int32_t cardEntry_ = -1;
    int32_t childEntry_ = -1;
    int32_t layer_ = 0;
    int32_t messageShown_ = -1;
    int32_t count_ = 0;
    PlayerListEntry* current_ = nullptr;
    PlayerListEntry entries_[kMaxEntries] = {};
    FileBase* messages_ = nullptr;
    MessageTable table_;
    MessageWindow::Message message_;

  private:
    int32_t ListDecision() const;
    void OpenHelp();
};
