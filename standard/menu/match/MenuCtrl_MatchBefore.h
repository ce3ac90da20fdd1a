#pragma once
// MenuCtrl_MatchBefore: the match preview ("MATCHBEFORE") between the match-day hub and the
// kick-off: the preview of both clubs, the competition and the round, and a five-row menu:
// kick off (after the line-up check; a popup asks how, except in a versus match), the tactics
// menu through the tactics menu task (created here in mode 1), the competition information (a
// child controller), the opponent and the match options. It writes only the kick-off choice,
// the seven match option bytes and the option choice.
// Module of the match menus; it uses the screen framework, the menu task, the tactics menu
// task, the match option panel and the season data.
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"

class TaskMenuTactics;
struct OwnMatchEntry;
class TopWindowFormationScreen;

class MenuCtrl_MatchBefore : public MenuCtrl {
  public:
    static constexpr int32_t kResourceSet = 277;
    static constexpr int32_t kTextFile = 327;
    enum Handle : int32_t {
        kMenu = 0,
        kPopup,
        kPreview,
        kHelp,
        kMessage,
        kCard,
        kOptions,
        kHandles
    };

    MenuCtrl_MatchBefore(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_MatchBefore() override = default;

    void Init() override;
    void Terminate() override;
    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Open() override;
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    // The opener's block: the match day's index in the season's table of four, the two match
    // squads' sides, the user's side and the line-up rule pair (0: none). The squads are the
    // season's match squads of those sides.
    enum BlockWord : int32_t {
        kBlockMatch,
        kBlockSide0,
        kBlockSide1,
        kBlockUserSide,
        kBlockRules,
        kBlockWords
    };
    static constexpr uint32_t kNoMatch = 0xFFFFFFFFu;
    // The block of the current match day (the menu opener's filler of menu 39).
    static void FillBlock(uint32_t words[kBlockWords]);
    // A block that is short, or whose match index or side is out of range, leaves the season's
    // current match day and the side the fixture gives.
    void Setup(const void* block, uint32_t size);

    // How the user chose to kick off (1 the second popup entry), read by the match.
    static uint8_t KickoffChoice();
    static void SetKickoffChoice(uint8_t choice);
    // The line-up check before kick-off on the user's match squad; the message of its answer
    // (-1 when the line-up may play or the answer has none).
    static int32_t KickoffMessage(int32_t result);

    int32_t State() const { return state_; }
    int32_t UserSide() const { return userSide_; }
    int32_t Competition() const { return competition_; }
    int32_t Handle(int32_t i) const { return handles_[i]; }
    int32_t LastTimedMessage() const { return lastTimed_; }
    // The opponent's member slot the player card shows, -1 none.
    int32_t CardSlot() const { return cardSlot_; }
    // The member slot the player-card child shows, -1 while it does not run.
    int32_t DetailSlot() const { return detailSlot_; }
    bool BoardUp() const { return boardUp_ != 0; }

  private:
    static int32_t UserSideOf(const OwnMatchEntry* entry);
    static TaskMenuTactics* Tactics();
    void ApplyLayers();
    void ReopenMenu();
    void ShowGuide(int32_t id);
    void ShowTimed(int32_t id);
    void CloseForKickoff();
    void OnMenuDecision(int32_t decision);
    static TopWindowFormationScreen* Board();
    static void SelectViews(int32_t which);
    void FollowCard(bool refresh);
    void FollowDetail(TopWindowFormationScreen* board);
    void UpdateOpponentBoard();
    void UpdateBoardToggle();

    int32_t handles_[kHandles];
    int32_t lastCursor_ = 0;
    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t userSide_ = 0;
    int32_t competition_ = 0;
    int32_t versus_ = 0;
    int32_t infoAvailable_ = 0;
    int32_t lastTimed_ = -1;
    int32_t cardSlot_ = -1;
    int32_t detailSlot_ = -1;
    int32_t matchIndex_ = -1;
    int32_t blockSide_ = -1;
    int32_t boardUp_ = 0;
    bool pairLines_ = false;
    MenuGuideFile text_;
};
