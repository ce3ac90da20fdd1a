#pragma once
// A battle in a test: the game information with its packages, a message server and the
// "Slg Part" process in a task tree that the test steps frame by frame.
#include <string>
#include <vector>

#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/SlgStates.h"

namespace slgtest {

// Victory kind/value and defeat kind/value of the mission's first conditions; the mission's
// type word; which influences are player-controlled (bit 0: influence 0, bit 1: influence 1).
struct Mission {
    int32_t victoryKind = 0;
    int32_t victoryValue = 0;
    int32_t victoryValue1 = 0;
    int32_t defeatKind = 0;
    int32_t defeatValue = 0;
    int32_t type = 0;
    int human = 1;
};

inline std::vector<tarnfix::QzeRecord> missionRecords(const Mission& m) {
    std::vector<tarnfix::QzeRecord> records = tarnfix::missionRecords(1);
    for (tarnfix::QzeRecord& r : records) {
        auto put = [&r](uint32_t at, int32_t v) { std::memcpy(&r.data[at], &v, 4); };
        if (r.type == "BmQzMissionDetailedInfo") {
            put(252, m.victoryKind);
            put(272, m.victoryValue);
            put(292, m.victoryValue1);
            put(352, m.defeatKind);
            put(372, m.defeatValue);
        }
        if (r.type == "BmQzBattlePhaseInfo") {
            const int32_t influence = r.data[4];
            r.data[34] = (m.human >> influence) & 1;
        }
    }
    records.push_back(tarnfix::QzeRecordBuilder("BmQzMissionInfo", 72).i32(0, m.type).i16(64, 1));
    return records;
}

class RootTask : public Task {
  public:
    explicit RootTask(TaskSystem* s) : Task(s) {}
};

class BattleTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        system_ = new TaskSystem(0);
        root_ = new RootTask(system_);
        server_ = new MessageServer(root_);
        // One display tick a frame.
        if (KdSettings* s = KdSystemGetSettings())
            s->SetFloat(kKdSettingTimeStep, 1.0f);
        SlgSetInterfaceHooks(nullptr);
        SlgSetEventScriptQuery(nullptr);
        SlgControlSetMatchHooks(nullptr);
    }
    void TearDown() override {
        delete system_;
        SlgSetInterfaceHooks(nullptr);
        SlgSetEventScriptQuery(nullptr);
        SlgControlSetMatchHooks(nullptr);
        GameInfoTestBase::TearDown();
    }
    // Binds the mission package and names mission 1 in the battle slice.
    void bindMission(const Mission& m) {
        BmGetSlgGameInfo()->SetMissionId(1);
        load(missionRecords(m));
    }
    void startBattle() { process_ = new SlgPartProcess(root_, 0); }
    void frame() {
        BmSystemPreUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
    }
    // Frames until the current state has `number` (at most `limit`); the frames run.
    int runUntil(int32_t number, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (g_pSlgSystem && g_pSlgSystem->GetCurrentNumber() == number)
                return i;
            frame();
        }
        return -1;
    }
    SlgSysState* current() const {
        return g_pSlgSystem ? g_pSlgSystem->GetCurrentState() : nullptr;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    MessageServer* server_ = nullptr;
    SlgPartProcess* process_ = nullptr;
};

}  // namespace slgtest
