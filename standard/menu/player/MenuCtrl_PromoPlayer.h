#pragma once
// MenuCtrl_PromoPlayer ("PROMO_PLAYER"): for each promotion of the current half-week that needs
// a player, the secretary asks for a squad member, picked on "PROMO_PLAYER_LIST" (pushed above
// it), confirmed beside his card and assigned to the promotion. MenuCtrl_PromoPlayerList
// ("PROMO_PLAYER_LIST"): the own squad, in which sent-off and unavailable members are listed but
// refused; it cannot be left without a choice and writes the chosen player id to its caller's
// location. The week hub opens "PROMO_PLAYER" as menu 51.
// Module of the player management menus; it uses the promotion calendar, the information
// screens, the player card, the yes/no prompt, the event person and the player list.
#include <cstdint>

#include "standard/app/MenuPerson.h"
#include "standard/menu/player/MenuCtrl_PlayerList.h"
#include "standard/menu/player/PromoTalk.h"
#include "standard/sys/MessageTable.h"
#include "standard/ui/MenuCtrl.h"

class FileBase;

// The list's set-up block: where the chosen player id goes.
struct PromoPlayerListParams {
    int32_t* chosen;
};

class MenuCtrl_PromoPlayerList : public MenuCtrl_PlayerList {
  public:
    static constexpr int32_t kCommentFile = 358;
    static constexpr int32_t kFirstComment = 15000;

    MenuCtrl_PromoPlayerList(TaskBase* owner, CHeap* heap);

    void Setup(const void* block, uint32_t size);

    int32_t IsUnavailable(const PlayerListEntry& e) override;
    int32_t OnDecide() override;
    void OnCursor(int32_t index) override;

    // The comment of a member: 15100..15103 unavailable, 15000..15003 by level.
    static int32_t CommentOf(const SquadMember& member);

  private:
    int32_t* chosen_ = nullptr;
    int32_t lastCommented_ = -1;
};

class MenuCtrl_PromoPlayer : public MenuCtrl {
  public:
    static constexpr int32_t kSeqFile = 383;
    static constexpr int32_t kAssignFile = 374;
    enum Screen : int32_t { kInfo = 0, kSideInfo, kCard, kPrompt, kScreens };

    MenuCtrl_PromoPlayer(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t Current() const { return current_; }
    int32_t Chosen() const { return chosen_; }
    int32_t Handle(Screen s) const { return handles_[s]; }
    int32_t Countdown() const { return countdown_; }

  private:
    void Guide(const MessageTable* table, int32_t id, int32_t style);
    void OpenList();

    int32_t state_ = 0;
    bool talking_ = false;
    int32_t layer_ = 0;
    bool first_ = true;
    int32_t slot_ = 0;
    int32_t current_ = 0;
    int32_t chosen_ = 0;
    int32_t countdown_ = 0;
    FileBase* seqFile_ = nullptr;
    FileBase* assignFile_ = nullptr;
    MessageTable seq_;
    MessageTable assign_;
    PromoGuide guide_;
    int32_t handles_[kScreens] = {-1, -1, -1, -1};
    MenuPerson secretary_;
};
