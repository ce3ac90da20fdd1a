#pragma once
// MenuCtrl_VsclubMakingPlayer: the player step of versus club making
// ("VSCLUB_MAKING_PLAYER"). The squad of the club being made beside the pool of versus
// players: the player marks a row of one list and picks one of the other, and the two players
// change places (a second edit player of a kind, or a pool player already in the squad, is
// refused with a notice). The done button asks whether the squad is finished; yes writes it
// into the club image and the season data, frees the pool and opens the talk screen that
// leads to the manager step. With an empty pool only the done button works.
// Module of the start and system menus; it uses the screen controller base, the versus player
// list screens, the yes/no prompt, the player card, the face maker and the message file 347.
#include <cstdint>

#include "standard/human3d/EditFaceMaker.h"
#include "standard/menu/system/MenuGuideFile.h"
#include "standard/menu/system/VersusClubImageCheck.h"
#include "standard/ui/MenuCtrl.h"

class VersusPoolListScreen;
class VersusSquadListScreen;
class VersusPlayerListScreen;

class MenuCtrl_VsclubMakingPlayer : public MenuCtrl {
  public:
    static constexpr int32_t kMessageFile = 347;
    static constexpr int32_t kHistoryDepth = 10;
    enum State : int32_t {
        kCommitted = 2,
        kDone = 3,
        kSquad = 7,
        kPool = 8,
        kButton = 9,
        kCommit = 10,
        kPrompt = 11,
        kEmptyPool = 12,
        kEmptyPoolWait = 13,
    };

    MenuCtrl_VsclubMakingPlayer(TaskBase* owner, CHeap* heap);
    ~MenuCtrl_VsclubMakingPlayer() override;

    // The factory's set-up: the work area's image and the mission's 50 pool pointers.
    void Setup(const void* block, uint32_t size);

    void SetLayer(int32_t layer) override;
    void CreateScreens() override;
    void Start() override;
    void Open() override;
    void ReleaseScreens() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    int32_t HistoryDepth() const { return depth_; }
    int32_t HistoryAt(int32_t i) const { return i >= 0 && i < depth_ ? history_[i] : -1; }
    int32_t LastNotice() const { return lastNotice_; }
    bool EmptyPoolMode() const { return emptyPool_ != 0; }
    VersusPoolListScreen* Pool() const;
    VersusSquadListScreen* Squad() const;
    int32_t PoolHandle() const { return pool_; }
    int32_t SquadHandle() const { return squad_; }
    int32_t DoneHandle() const { return done_; }
    int32_t PromptHandle() const { return prompt_; }

  private:
    void Go(int32_t next);
    void PushHistory(int32_t target);
    void Show(int32_t h) { ClearScreenFlags(h, MenuScreen::kFlagHidden); }
    void Hide(int32_t h) { SetScreenFlags(h, MenuScreen::kFlagHidden); }
    void Inactive(int32_t h) { SetScreenFlags(h, 12); }
    void Activate(int32_t h);
    int32_t Pick(int32_t h) const;
    void Notice(int32_t id);
    bool CardRunning() const { return GetActiveChild() != nullptr; }
    // The help window shown for a row with a player, else hidden or closed.
    void FollowHelp(bool player);
    void ShowOnCard(VersusPlayerListScreen* list, int32_t row);
    void ListActive(bool squad);
    // The exchange of the two picks; false (with its notice) when refused.
    bool ExchangeAllowed();
    void DoneActive();
    void PromptStep();
    void Commit();

    int32_t layer_ = 0;
    int32_t state_ = 0;
    int32_t entered_ = 0;
    int32_t enteredSeen_ = 0;
    int32_t lastCursor_ = 255;
    int32_t cardRequested_ = 0;
    int32_t cardWasRunning_ = 0;
    int32_t closeCardRequest_ = 0;
    int32_t cursorMoved_ = 0;
    int32_t history_[kHistoryDepth] = {};
    int32_t depth_ = 0;
    int32_t lastNotice_ = -1;
    int32_t emptyPool_ = 0;
    int32_t promptClosing_ = 0;
    VersusSideImage* record_ = nullptr;
    EditPlayerPackage* poolRecords_[kVersusPoolRecords] = {};
    EditFaceMaker faceMaker_;
    alignas(16) uint8_t cardBuffer_[18112] = {};
    int32_t pool_ = -1;
    int32_t squad_ = -1;
    int32_t done_ = -1;
    int32_t prompt_ = -1;
    MenuGuideFile messages_;
};
