#pragma once
// "PLAYERLIST_OTR": the players of another club (or found players) in the four-column list with
// the card and, for a club id of 1..237, the formation board. MenuCtrl_PlayerListOtr browses (a
// decision closes it); MenuCtrl_PlayerListOtrEx opens the offer popup on a decided row and makes
// the player the club's negotiation target: choice 2 the transfer target, choice 1 the contract
// target, both cleared first; the caller's result int becomes 1.
// BuildOtherClubEntries fills list entries from another club's squad.
// Module of the player management menus.
#include <cstdint>

#include "standard/menu/player/MenuCtrl_PlayerList.h"

class MenuCtrl_OfferPopup;

struct OtherClubListParams {
    int32_t* result;  // set to 1 when an offer was made; may be null
    int32_t clubId;   // 1..237 enables the board and its guide
    int32_t count;    // at most 50
    int32_t messageFile;
    int32_t messageId;
    int32_t noDecision;
    int32_t noCancel;
    const PlayerListEntry* entries;
};
static_assert(sizeof(OtherClubListParams) <= 64);

// Clears nothing: the caller clears the 50 entries first. Fills one entry per member of the
// club's squad (built in the match squad work records) with offer state 3; returns the count.
int32_t BuildOtherClubEntries(PlayerListEntry* entries, int32_t club);

class MenuCtrl_PlayerListOtr : public MenuCtrl_PlayerList {
  public:
    MenuCtrl_PlayerListOtr(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerList(owner, heap) {}

    void Setup(const void* block, uint32_t size);
    void Setup(const OtherClubListParams& params);

    int32_t ChildSlots() const override { return 3; }
    bool IgnoresUnavailable() const override { return false; }
    int32_t BoardGuide() const override { return ValidClub() ? 6 : -1; }
    void FillBoard(FormationBoardData* data) const override;
    int32_t OnDecide() override;
    int32_t OnCancel() override;
    int32_t IsUnavailable(const PlayerListEntry& e) override { return RowValue(e); }

    virtual int32_t RowValue(const PlayerListEntry&) { return 0; }
    virtual bool UsesOfferPopup() const { return false; }

    int32_t ClubId() const { return club_; }
    bool ValidClub() const { return club_ > 0 && club_ < 238; }

  protected:
    int32_t* result_ = nullptr;
    int32_t club_ = 0;
};

class MenuCtrl_PlayerListOtrEx : public MenuCtrl_PlayerListOtr {
  public:
    static constexpr int32_t kPopupState = 20;

    MenuCtrl_PlayerListOtrEx(TaskBase* owner, CHeap* heap) : MenuCtrl_PlayerListOtr(owner, heap) {}

    void CreateScreens() override;
    int32_t Update() override;
    int32_t RowValue(const PlayerListEntry& e) override;
    bool UsesOfferPopup() const override { return true; }
    int32_t OnDecide() override;
    void OnCursor(int32_t index) override;

    // The popup's mode (the player search and the club lists: 0).
    virtual int32_t PopupMode() const { return 0; }
    MenuCtrl_OfferPopup* Popup() const;
    int32_t LastChoice() const { return choice_; }
    // The message of the cursor player by his roster entry and the club's willingness.
    static int32_t CursorMessage(uint32_t rosterFlags, int32_t willingness);

  private:
    void MakeOffer(const PlayerListEntry& e, int32_t choice);
    int32_t choice_ = 0;
};
