#pragma once
// TaskMenuTactics (task row 3): the tactics screens' heap, resources and working squads, in four
// modes: 0 the club menus' tactics (with the month's next opponent), 1 before a match, 2 during
// a match (both on the match resource heap of memory type 4), 3 a versus club's tactics. The
// task copies the squad the mode edits, loads resource set 294 and its twelve files on a heap
// of its own (3,866,624 bytes), creates the four tactics screens, starts them once all are
// ready and opens the tactics controller on the menu task.
// Module of the application frame; it uses the season data, the screen framework and the
// controller factory. The match task and the match menus install their parts through hooks.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/core/CHeap.h"
#include "standard/sim/sim_types.h"

class MenuScreen;

// Given to each tactics screen after construction.
struct TacticsScreenParams {
    SquadRecord* workingSquad;
    const SquadRecord* opponentSquad;
    int32_t mode;
    int32_t competition;
    const SeasonDate* date;
    const TrainingRecord* training;
    uint8_t trainingFlag;
};

// Given to the tactics controller.
struct TacticsControllerParams {
    uint8_t flagA;
    const SquadRecord* sourceSquad;
    SquadRecord* workingSquad;
    int32_t mode;
    int32_t competition;
    const void* matchData;
    const void* teamData;
    int32_t count;
    uint8_t flagB;
};
// The controller's name for the record.
using TacticsParams = TacticsControllerParams;

class TaskMenuTactics : public TaskBase {
  public:
    static constexpr int32_t kScreens = 4;
    static constexpr uint32_t kHeapSize = 3866624;
    static constexpr uint32_t kHeapId = 0x20000;
    static constexpr int32_t kResourceSet = 294;
    enum State : int32_t { kIdle = 0, kLoading = 1, kStarted = 2, kControllerOpen = 3 };

    // What the match task offers the tactics of modes 1 and 2; null members answer null or 0.
    struct MatchLinks {
        CHeap* (*heap)(int32_t type);             // the match resource heap of a memory type
        SquadRecord* (*squadCopy)(int32_t side);  // the match task's squad copy of a side word
        const void* (*matchData)();               // the running match's data
        const void* (*teamData)(int32_t side);    // a side's match-team data
        int32_t (*teamCounter)(int32_t side);     // a side's match-team counter
    };
    static void SetMatchLinks(const MatchLinks& links);
    // Makes tactics screen `index` (0..3) with (owner, node id, heap); without a maker, or
    // when it makes none, the plain stand-in screen is used.
    using ScreenMaker = MenuScreen* (*)(TaskBase* owner, int32_t id, CHeap* heap, int32_t index);
    // Hands a made screen its parameters (the maker's screens only).
    using ScreenParamsHook = void (*)(MenuScreen* screen, int32_t index,
                                      const TacticsScreenParams& params);
    static void SetScreenMaker(ScreenMaker make, ScreenParamsHook params);

    TaskMenuTactics(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                    int32_t creatorRow, int32_t creatorArgument);
    ~TaskMenuTactics() override;

    void Init() override;
    void Term() override;
    void Update() override;

    void SetMode(int32_t mode);
    void SetParentHeap(CHeap* heap) { parentHeap_ = heap; }
    // A versus side image (club record, then the squad 64 bytes in).
    void SetVersusData(void* data) { versusData_ = static_cast<uint8_t*>(data); }
    void SetTrainingFlag(int32_t flag) { trainingFlag_ = flag; }
    bool IsLoading() const { return state_ == kLoading; }
    bool IsStarted() const { return state_ == kStarted || state_ == kControllerOpen; }
    void ShowScreens();
    void HideScreens();
    void ResetDecision(int32_t i);
    void ResetDecisions();
    void CloseScreen(int32_t i);
    void CloseScreens();
    void SetScreensLayer(int32_t layer);
    bool IsScreenStatus(int32_t i, int32_t status);
    bool AreScreensStatus(int32_t status);
    MenuScreen* GetScreen(int32_t i) const;
    void OpenController(uint32_t belowFlags, uint32_t flags);
    // Set by the match interface while the controller runs in mode 2: the match goes on, the
    // controller leaves.
    void SetExitRequest(bool request) { exitRequest_ = request ? 1 : 0; }
    bool IsExitRequested() const { return exitRequest_ != 0; }

    int32_t GetMode() const { return mode_; }
    int32_t GetState() const { return state_; }
    int32_t GetSide() const { return side_; }
    int32_t GetCompetition() const { return competition_; }
    const SquadRecord* GetSourceSquad() const { return source_; }
    const SquadRecord* GetOpponentSquad() const { return opponent_; }
    const SquadRecord& GetWorkingSquad() const { return workingSquad_; }
    CHeap* GetParentHeap() const { return parentHeap_; }
    CHeap* GetTacticsHeap() { return block_ != nullptr ? &heap_ : nullptr; }
    const TacticsScreenParams& GetScreenParams() const { return screenParams_; }
    const TacticsControllerParams& GetControllerParams() const { return controllerParams_; }

  private:
    void FindOpponent();
    bool CreateHeap(const char* name, uint32_t size, uint32_t alignment);
    void FreeHeap();
    void StartScreens();

    SquadRecord* source_ = nullptr;
    SquadRecord workingSquad_;
    const SquadRecord* opponent_ = nullptr;
    SquadRecord opponentBuffer_;
    int32_t side_ = 2;
    int32_t competition_ = 0;
    const TrainingRecord* training_ = nullptr;
    const SeasonDate* date_ = nullptr;
    int32_t trainingFlag_ = 0;
    int32_t mode_ = 4;
    int32_t state_ = kIdle;
    CHeap* parentHeap_;
    uint8_t* versusData_ = nullptr;
    void* block_ = nullptr;
    CHeap heap_;
    int32_t screenIds_[kScreens] = {-1, -1, -1, -1};
    int32_t exitRequest_ = 0;
    TacticsScreenParams screenParams_ = {};
    TacticsControllerParams controllerParams_ = {};
};
