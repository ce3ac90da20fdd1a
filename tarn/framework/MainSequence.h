#pragma once
// The main sequence: the level-1000 process "Tarn" that steps the game between its parts
// (title, new game, load game, game over, install, academy, battle). Each part's process
// writes the id of the part to follow into the game information; the sequence reads it,
// clears it, launches the part and waits for it to end.
#include <cstdint>

#include "tarn/framework/KdAction.h"
#include "tarn/framework/Task.h"

// Services of other subsystems the sequence drives; each may be left unset (a missing sound
// server confirms at once).
struct MainSequenceServices {
    void (*canvasResetState)();
    void (*soundSuspend)(int suspend);  // 1 suspend, 0 resume all playback
    int (*soundConfirmed)();            // 1 once the suspend or resume is carried out
    void (*stopAllSe)();
    void (*stopAllVoicesAndStreams)();
    // The on-screen debug print: position, print size, depth, text.
    void (*debugPrint)(int x, int y, int size, int depth, const char* text);
};
void MainSequenceSetServices(const MainSequenceServices* services);

// Sequence ids.
constexpr int32_t kSeqTitle = 2;
constexpr int32_t kSeqNewGame = 3;
constexpr int32_t kSeqLoadGame = 4;
constexpr int32_t kSeqGameOver = 5;
constexpr int32_t kSeqInstall = 6;
constexpr int32_t kSeqAcademy = 10;
constexpr int32_t kSeqBattle = 11;

constexpr uint64_t kPlayTimeLimit = 215999999;

class MainSequence : public Task, public KdAction {
  public:
    enum Action : int32_t {
        kInitialise = 1,
        kSelect,
        kTitle,
        kNewGame,
        kLoadGame,
        kInstall,
        kAcademy,
        kBattle,
        kGameOver
    };

    MainSequence(Task* parent, int32_t first, int32_t second);
    ~MainSequence() override;

    void Phase2Begin() override;

    Task* GetRunningPart() const { return part_; }
    int32_t GetTitleFlag() const { return titleFlag_; }

  private:
    void Initialise();
    void Select();
    void Title();
    void NewGame();
    void LoadGame();
    void Install();
    void Academy();
    void Battle();
    void GameOver();

    void partStart(int kind);
    bool partEnded();
    void sequenceEnd();
    void advancePlayTime();
    // Launches a part; false when it could not be launched.
    bool launch(const char* name, int32_t first, int32_t second);
    enum class PartStep { Running, Failed, Ended };
    // Steps 0 and 1 of a sequence that runs one part: start and launch it, then wait for its
    // end (step 2). Failed when it could not be launched; Ended from step 2 on.
    PartStep runPart(int kind, const char* name, int32_t first, int32_t second);

    Task* part_ = nullptr;
    int32_t titleFlag_ = 0;
};

extern MainSequence* g_pMainSequence;

// The banner printed when a part starts.
void MainSequencePrintBanner(const char* name);
// The play time after one update: frame time + 0.05 added, truncated, held below 1000 hours.
uint64_t MainSequenceAddPlayTime(uint64_t playTime, float frameTime);

// The install placeholder process "BmSeqDummy_Install".
class BmSeqDummyInstall : public Task {
  public:
    BmSeqDummyInstall(Task* parent, int32_t first, int32_t second);
    void Phase2Begin() override;
    void DrawBegin() override;

  private:
    int32_t step_ = 0;
    float timer_ = 0.0f;
};
