/*
 * Steps the game from one sequence to the next, driven by phase 2 updates. Select makes the
 * requested id and argument current, clears the request and calls the handler for that id.
 * Handlers that run a part launch it and poll its status, and progress inside a handler lives in
 * the Step counter, so a call does a little and returns. The request for the following sequence is
 * written either by the part or by the handler before EndAction. Service callbacks are optional
 * and are tested before use.
 */
#include "tarn/framework/MainSequence.h"

#include <cmath>

#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmPlayRecords.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskAccess.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

MainSequence* g_pMainSequence = nullptr;

namespace {

MainSequenceServices g_services = {};

// Without settings the step is 1.0, so the play time and the install timer still advance.
float frameTime() {
    KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

int32_t word(uint32_t offset) {
    return BmGameInfoGetWord(offset);
}

// Writes are dropped while the game information does not exist, so setNext and its callers need no
// check of their own.
void setWord(uint32_t offset, int32_t value) {
    if (BmGameInfoIsCreated())
        BmGameInfoSetWord(offset, value);
}

void setNext(int32_t id, int32_t argument) {
    setWord(kBmGameInfoNextSequenceId, id);
    setWord(kBmGameInfoNextSequenceArg, argument);
}

void canvasReset() {
    if (g_services.canvasResetState)
        g_services.canvasResetState();
}

// With no callback this has to answer true: Battle waits on it in steps 2 and 10 and would never
// leave them.
bool soundConfirmed() {
    return !g_services.soundConfirmed || g_services.soundConfirmed();
}

struct SequenceName {
    int32_t id;
    const char* name;
    int32_t action;
};
// Select searches by id, so gaps (install is 6, academy 10) and row order do not matter.
constexpr SequenceName kSequences[] = {
    {kSeqTitle, "Title Menu", MainSequence::kTitle},
    {kSeqNewGame, "New Game", MainSequence::kNewGame},
    {kSeqLoadGame, "Load Game", MainSequence::kLoadGame},
    {kSeqGameOver, "Game Over", MainSequence::kGameOver},
    {kSeqInstall, "Install", MainSequence::kInstall},
    {kSeqAcademy, "Academy", MainSequence::kAcademy},
    {kSeqBattle, "Battle", MainSequence::kBattle},
};

}  // namespace

// The table is copied, so the caller's struct may go away afterwards; null puts every callback
// back to unset.
void MainSequenceSetServices(const MainSequenceServices* services) {
    g_services = services ? *services : MainSequenceServices{};
}

void MainSequencePrintBanner(const char* name) {
    YqPrintf("\n**************** Sequence: %s ****************\n", name);
    uint32_t total = sceKernelTotalFreeMemSize();
    uint32_t largest = sceKernelMaxFreeMemSize();
    // The share is the free memory lying outside the largest free block: 1000 bytes free with a
    // largest block of 750 prints 25%.
    float share =
        total ? static_cast<float>(total - largest) * 100.0f / static_cast<float>(total) : 0.0f;
    YqPrintf("[PSP] memory size = [%9d (%3.4f%%)]\n", static_cast<int>(total),
             static_cast<double>(share));
}

uint64_t MainSequenceAddPlayTime(uint64_t playTime, float frameTime) {
    // The 0.05 lifts values just short of a whole number before truncation: 0.97 becomes 1.02 and
    // counts 1, while 1.5 becomes 1.55 and also counts 1. fmax keeps negative times away from the
    // unsigned conversion.
    uint64_t add = static_cast<uint64_t>(std::fmax(0.0f, frameTime + 0.05f));
    // The room left is compared before adding, so the sum cannot wrap. From 215999998, adding 1 or
    // 2 both give 215999999.
    if (playTime >= kPlayTimeLimit + 1 || add > kPlayTimeLimit + 1 - playTime ||
        playTime + add >= kPlayTimeLimit + 1)
        return kPlayTimeLimit;
    return playTime + add;
}

MainSequence::MainSequence(Task* parent, int32_t, int32_t) : Task(parent) {
    // Static, so the rows outlast the constructor; the row with -1 and no handler closes the
    // table.
    static const KdActionRow table[] = {
        {nullptr, kInitialise, KD_ACTION_HANDLER(MainSequence, Initialise)},
        {nullptr, kSelect, KD_ACTION_HANDLER(MainSequence, Select)},
        {nullptr, kTitle, KD_ACTION_HANDLER(MainSequence, Title)},
        {nullptr, kNewGame, KD_ACTION_HANDLER(MainSequence, NewGame)},
        {nullptr, kLoadGame, KD_ACTION_HANDLER(MainSequence, LoadGame)},
        {nullptr, kInstall, KD_ACTION_HANDLER(MainSequence, Install)},
        {nullptr, kAcademy, KD_ACTION_HANDLER(MainSequence, Academy)},
        {nullptr, kBattle, KD_ACTION_HANDLER(MainSequence, Battle)},
        {nullptr, kGameOver, KD_ACTION_HANDLER(MainSequence, GameOver)},
        {nullptr, -1, nullptr},
    };
    SetActionTable(table);
    SetTag(YqMakeTag("BSEQ"));
    g_pMainSequence = this;
    ClearFlags(kSkipPhase2);
    KdSystemSetHalt(0);
    KdSystemSetHaltHook(nullptr);
    ChangeAction(kInitialise);
}

MainSequence::~MainSequence() {
    if (g_services.stopAllSe)
        g_services.stopAllSe();
    KdSystemSetHalt(0);
    KdSystemSetHaltHook(nullptr);
    // A part still running must be marked finished before KdProcessReapFinished is called, or it
    // would not count as finished there.
    if (part_)
        TaskAccess::SetStatusBits(part_, kStatusFinished);
    part_ = nullptr;
    KdProcessReapFinished();
    if (g_pBmPowerManage)
        BmPowerManageRequest(1);
    GameApplicationRequestFrameBuffer(g_pGameApplication, 1);
    canvasReset();
    if (g_pMainSequence == this)
        g_pMainSequence = nullptr;
}

void MainSequence::Phase2Begin() {
    Update();
}

void MainSequence::partStart(int kind) {
    BmPowerManageRequest(1);
    GameApplicationRequestFrameBuffer(g_pGameApplication, kind);
    canvasReset();
}

bool MainSequence::launch(const char* name, int32_t first, int32_t second) {
    part_ = KdProcessLaunch(name, first, second);
    return part_ != nullptr;
}

// No part counts as ended. The pointer of a finished part is dropped here, so the destructor does
// not touch it later.
bool MainSequence::partEnded() {
    if (part_ && !(part_->GetStatus() & kStatusFinished))
        return false;
    part_ = nullptr;
    return true;
}

MainSequence::PartStep MainSequence::runPart(int kind, const char* name, int32_t first,
                                             int32_t second) {
    // Seeing the end only moves to step 2 and still answers Running, so Ended arrives on the next
    // call. It is repeated from then on, which lets Academy count further steps.
    switch (Step()) {
        case 0:
            partStart(kind);
            if (!launch(name, first, second))
                return PartStep::Failed;
            Step() = 1;
            return PartStep::Running;
        case 1:
            if (partEnded())
                Step() = 2;
            return PartStep::Running;
        default:
            return PartStep::Ended;
    }
}

// Shared by Battle and GameOver. The restart bit is or-ed in, so the other game state bits
// survive.
void MainSequence::sequenceEnd() {
    setNext(kSeqTitle, 0);
    BmPowerManageRequest(2);
    GameApplicationRequestFrameBuffer(g_pGameApplication, 1);
    *KdSystemGameState() |= kKdGameStateRestartGame;
}

void MainSequence::advancePlayTime() {
    if (BmGameInfoIsCreated())
        BmGameInfoSetPlayTime(MainSequenceAddPlayTime(BmGameInfoGetPlayTime(), frameTime()));
}

void MainSequence::Initialise() {
    MainSequencePrintBanner("Initialize");
    BmPowerManageRequest(1);
    GameApplicationRequestFrameBuffer(g_pGameApplication, 1);
    // Gives the first Select an id to find.
    setNext(kSeqTitle, 0);
    ChangeAction(kSelect);
}

void MainSequence::Select() {
    BmPowerManageRequest(1);
    GameApplicationRequestFrameBuffer(g_pGameApplication, 1);
    BmPowerManageRequestClock(1);
    // Must be read before setNext clears it. The clearing makes a part that writes no id leave 0
    // instead of an earlier choice.
    int32_t id = word(kBmGameInfoNextSequenceId);
    setWord(kBmGameInfoSequenceId, id);
    setWord(kBmGameInfoSequenceArg, word(kBmGameInfoNextSequenceArg));
    setNext(0, 0);
    for (const SequenceName& s : kSequences) {
        if (s.id == id) {
            MainSequencePrintBanner(s.name);
            CallAction(s.action);
            return;
        }
    }
    // Reached when the id has no row, 0 included: title becomes the next sequence and a game
    // restart is requested.
    YqPrintWarning("GameSequence Error: Next Sequence ID was not set.\n");
    setWord(kBmGameInfoSequenceId, 0);
    setWord(kBmGameInfoSequenceArg, 0);
    setNext(kSeqTitle, 0);
    BmPowerManageRequest(2);
    SetFlags(kInertFlags);
    *KdSystemGameState() |= kKdGameStateRestartGame;
}

void MainSequence::Title() {
    // The part receives 1 on a fresh title, and 0 when the title before it ended without choosing
    // new game, load game or battle.
    switch (runPart(2, "Title Part", titleFlag_ == 0 ? 1 : 0, 0)) {
        case PartStep::Running:
            break;
        case PartStep::Failed:
            EndAction();
            break;
        case PartStep::Ended: {
            // Battle keeps the argument the part wrote, while new game and load game have theirs
            // zeroed. Other ids, 0 included, lead back to the title with the flag set.
            int32_t next = word(kBmGameInfoNextSequenceId);
            if (next == kSeqNewGame || next == kSeqLoadGame) {
                setWord(kBmGameInfoNextSequenceArg, 0);
                titleFlag_ = 0;
            } else if (next == kSeqBattle) {
                titleFlag_ = 0;
            } else {
                setNext(kSeqTitle, 0);
                titleFlag_ = 1;
            }
            EndAction();
            break;
        }
    }
}

void MainSequence::NewGame() {
    switch (runPart(1, "NewGame Part", 0, 0)) {
        case PartStep::Running:
            break;
        case PartStep::Failed:
            setNext(kSeqTitle, 0);
            EndAction();
            break;
        case PartStep::Ended:
            // An id other than title, even an unwritten 0, counts as going ahead: academy follows
            // with argument 1, where LoadGame passes 2.
            if (word(kBmGameInfoNextSequenceId) == kSeqTitle) {
                setNext(kSeqTitle, 0);
            } else {
                setWord(kBmGameInfoNewGameWordA, 0);
                setWord(kBmGameInfoNewGameWordB, 0);
                setNext(kSeqAcademy, 1);
                if (BmGameInfoIsCreated())
                    BmPlayRecordsSetName(g_pBmPlayRecords, BmGameInfoSaveArea());
            }
            EndAction();
            break;
    }
}

// Launches no part: a single call names academy as the next sequence and ends.
void MainSequence::LoadGame() {
    partStart(1);
    setNext(kSeqAcademy, 2);
    EndAction();
}

void MainSequence::Install() {
    switch (runPart(1, "BmSeqDummy_Install", 0, 0)) {
        case PartStep::Running:
            break;
        case PartStep::Failed:
            EndAction();
            break;
        case PartStep::Ended:
            setNext(kSeqTitle, 0);
            EndAction();
            break;
    }
}

void MainSequence::Academy() {
    // Runs on every call, so launching, waiting and the closing steps count as play time too.
    advancePlayTime();
    switch (runPart(1, "Academy Part", 0, 0)) {
        case PartStep::Running:
            break;
        case PartStep::Failed:
            EndAction();
            break;
        case PartStep::Ended:
            // Steps 2 and 3 hold one update each before the sequence ends.
            if (Step() < 4)
                ++Step();
            else
                EndAction();
            break;
    }
}

// Steps 0 to 4 activate BmVMManage, suspend sound and request clock 2; step 5 waits for the part;
// steps 6 to 12 return to clock 1, resume sound and release BmVMManage. Each wait stays in its
// step until the condition holds.
void MainSequence::Battle() {
    advancePlayTime();
    // A reference to the stored counter, so assignments last until the next update.
    int32_t& step = Step();
    switch (step) {
        case 0:
            BmPowerManageRequest(1);
            GameApplicationRequestFrameBuffer(g_pGameApplication, 1);
            BmVMManageActivate();
            step = 1;
            break;
        case 1:
            if (BmVMManageIsActive()) {
                if (g_services.soundSuspend)
                    g_services.soundSuspend(1);
                step = 2;
            }
            break;
        case 2:
            if (soundConfirmed())
                step = 3;
            break;
        case 3:
            BmPowerManageRequest(2);
            canvasReset();
            // A request that is not accepted leaves the step at 3 and is repeated on the next
            // update.
            if (BmPowerManageRequestClock(2))
                step = 4;
            break;
        case 4:
            if (BmPowerManageGetState() == BmPowerManage::kPending)
                break;
            // A refused clock change is good enough to launch the part; other results go back to
            // step 3 and ask again.
            if (BmPowerManageGetResult() == BmPowerManage::kResultDone ||
                BmPowerManageGetResult() == BmPowerManage::kResultRefused) {
                if (launch("Slg Part", 0, 0))
                    step = 5;
                else
                    EndAction();
            } else {
                step = 3;
            }
            break;
        case 5:
            if (partEnded())
                step = 6;
            break;
        case 6:
            if (BmPowerManageRequestClock(1))
                step = 7;
            break;
        case 7:
            if (BmPowerManageGetState() == BmPowerManage::kPending)
                break;
            // The way back is stricter: only Done moves on, and even a refusal returns to step 6
            // for a new request.
            step = BmPowerManageGetResult() == BmPowerManage::kResultDone ? 8 : 6;
            break;
        case 8:
            // Effects, voices and streams are stopped before playback resumes in step 9, so
            // nothing suspended carries on afterwards.
            if (g_services.stopAllSe)
                g_services.stopAllSe();
            step = 9;
            break;
        case 9:
            if (g_services.stopAllVoicesAndStreams)
                g_services.stopAllVoicesAndStreams();
            if (g_services.soundSuspend)
                g_services.soundSuspend(0);
            step = 10;
            break;
        case 10:
            // BmVMManage is released only once the resume is confirmed, and step 11 then waits for
            // it to become idle.
            if (soundConfirmed()) {
                BmVMManageRelease();
                step = 11;
            }
            break;
        case 11:
            if (BmVMManageGetState() == BmVMManage::kIdle)
                step = 12;
            break;
        default:
            sequenceEnd();
            EndAction();
            break;
    }
}

void MainSequence::GameOver() {
    sequenceEnd();
    EndAction();
}

// ---- Install placeholder ----

BmSeqDummyInstall::BmSeqDummyInstall(Task* parent, int32_t, int32_t) : Task(parent) {
    ClearFlags(kSkipPhase2 | kSkipDraw);
}

void BmSeqDummyInstall::Phase2Begin() {
    // The first update only clears the timer and reports ready, which DrawBegin requires before it
    // prints.
    if (step_ == 0) {
        timer_ = 0.0f;
        SetStatus(GetStatus() | kStatusReady);
        step_ = 1;
        return;
    }
    timer_ += frameTime();
    // Strictly more than 120: at a frame time of 1.0 the 121st counted update sets the finished
    // bit that partEnded looks for.
    if (timer_ > 120.0f) {
        SetStatus(GetStatus() | kStatusFinished);
        SetFlags(kInertFlags);
    }
}

void BmSeqDummyInstall::DrawBegin() {
    if ((GetStatus() & kStatusReady) && g_services.debugPrint)
        g_services.debugPrint(128, 128, 20, -1, "Install");
}
