#pragma once
// Units in a test: the game information with a soldier's and a vehicle's records, a message
// server in a task tree the test steps frame by frame, the unit table, two influences on
// hostile sides, and soldier and vehicle units over army members.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/ai/SlgAi.h"
#include "tarn/slg/battle/SlgBattle.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/effect/SlgEffectHooks.h"
#include "tarn/slg/effect/SlgEffectManager.h"
#include "tarn/slg/map/SlgMap.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/SlgUnits.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tools/tarnfixtures/BhvBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace unittest {

class RootTask : public Task {
  public:
    explicit RootTask(TaskSystem* s) : Task(s) {}
};

// A soldier unit with its character link.
class Soldier : public SlgUnit {
  public:
    Soldier(Task* parent, BmMember* m, int32_t charId = 5)
        : SlgUnit(parent, m), characterLink(this, charId, 0) {
        link = &characterLink;
    }
    int32_t GetClassNumber() const override { return classNumber; }
    const char* GetName(int32_t) const override { return "Soldier"; }
    BmUnitCharacterLink characterLink;
    int32_t classNumber = 0;
};

class Vehicle : public SlgUnit {
  public:
    Vehicle(Task* parent, BmMember* m, int32_t vehicleId = 3)
        : SlgUnit(parent, m), vehicleLink(this, vehicleId, 0) {
        link = &vehicleLink;
    }
    BmUnitVehicleLink vehicleLink;
};

// A behaviour whose requested motion runs (1), reaches its end phase (2) and its end mark (3),
// one step per `Advance`.
class StepBehaviour : public SlgBehaviour {
  public:
    void Advance() {
        if (motion_ != -1 && status_ < 3)
            ++status_;
    }
};

// A step behaviour that records the motions asked of it and counts the motion's frame from the
// last request (the derived fake advances it).
class RecordingBehaviour : public StepBehaviour {
  public:
    int32_t RequestMotion(int32_t m) override {
        requests.push_back(m);
        frame_ = 0.0f;
        return StepBehaviour::RequestMotion(m);
    }
    float GetCurrentFrame() const override { return frame_; }
    std::vector<int32_t> requests;

  protected:
    float frame_ = 0.0f;
};

// Debug switches by name for the reader.
inline std::vector<std::string>& switchesOn() {
    static std::vector<std::string> on;
    return on;
}
inline DebugValue readSwitch(const char*, const char* name) {
    for (const std::string& s : switchesOn())
        if (s == name)
            return DebugValue::Int(1);
    return DebugValue::Int(0);
}

// Files the test's resource server serves from memory, by name.
class ResidentFiles {
  public:
    void add(const std::string& name, tarnfix::Bytes bytes) {
        files_.emplace_back();
        auto& [entry, data] = files_.back();
        data = std::move(bytes);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::snprintf(entry.name, sizeof entry.name, "%s", upper.c_str());
        entry.size = static_cast<uint32_t>(data.size());
        entry.data = data.data();
        RcsvResidentAdd(&pack, &entry);
    }
    RcsvResidentPack pack{"unit", nullptr, 1, {}, {}};

  private:
    std::list<std::pair<RcsvResidentEntry, tarnfix::Bytes>> files_;
};

// A model container with nothing in it, and a behaviour file of one state.
inline tarnfix::Bytes emptyMlx() {
    return tarnfix::build(tarnfix::mlxFile({}));
}
inline tarnfix::Bytes plainBhv() {
    tarnfix::BhvDesc d;
    d.states.push_back({});
    return tarnfix::bhv(d);
}

class UnitTestBase : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        // The object manager the unit files' containers are made in.
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        // The vehicle's mobility (float +32) 10: a move base of 100.
        tarnfix::QzeRecord vehicle = vehicleRecord(3, -1);
        const float mobility = 10.0f;
        std::memcpy(vehicle.data.data() + 32, &mobility, 4);
        records.push_back(vehicle);
        // Move scale 10, movement 2 after the move limit; the convert table's evasion rate
        // (float 18) 0.5; close, interception and cooperation ranges 30, 200 and 40.
        records.push_back(R("BmQzCharacterCommonInfo", 68).f32(0, 2.0f).f32(4, 10.0f));
        // Vehicle drive speeds 0.2 .. 1.0 (floats 4 and 5).
        records.push_back(
            R("BmQzVehicleCommonInfo", 20).f32(0, 2.0f).f32(4, 10.0f).f32(12, 0.2f).f32(16, 1.0f));
        records.push_back(R("BmQzParameterConvertTable", 80).f32(72, 0.5f));
        // Weapon 44 (type 0) with an unlimited count, weapon 45 (type 0) with a range of 100
        // (proper range 80), 3 shots an attack, 6 rounds and the interception flag.
        records.push_back(R("BmQzWeaponCommonInfo", 48).f32(4, 1.0f));
        records.push_back(
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 44).i8(121, -1).i8(122, 0x7F));
        records.push_back(R("BmQzWeaponInfo", 128)
                              .i32(16, 0)
                              .f32(56, 100.0f)
                              .f32(60, 80.0f)
                              .i16(82, 45)
                              .i16(84, 4)
                              .i16(98, 3)
                              .i8(121, 6)
                              .i8(122, 0x7F));
        records.push_back(
            R("BmQzUnitCommonInfo", 48).i8(9, 3).f32(12, 30.0f).f32(16, 200.0f).f32(20, 40.0f));
        load(records);
        system_ = new TaskSystem(0);
        root_ = new RootTask(system_);
        server_ = new MessageServer(root_);
        if (KdSettings* s = KdSystemGetSettings())
            s->SetFloat(kKdSettingTimeStep, 1.0f);
        SlgUnitSystem::Create();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i) {
            slg->battleInfo.influences[i].number = i;
            slg->battleInfo.influences[i].side = i;
        }
        slg->battleInfo.sideRelation = 1;
        switchesOn().clear();
        SlgSetDebugReader(readSwitch);
        // The files of the soldiers the tests make (class 0, no influence record).
        for (const char* name : {"tnCaB51.mlx", "tnAaH06.mlx", "tnCaB01_mot.mlx", "tnCharSLow.mlx"})
            files_.add(name, emptyMlx());
        files_.add("tnCaB01.bhv", plainBhv());
        ResourceServer::GetInstance()->AddResidentPack(&files_.pack);
    }
    void TearDown() override {
        delete system_;
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->RemoveResidentPack(&files_.pack);
        SlgSetDebugReader(nullptr);
        SlgSetUnitInterfaceHooks(nullptr);
        SlgUnitSystem::Destroy();
        SlgScoutServer::Destroy();
        SlgMapDataServer::Destroy();
        AISystem::Destroy();
        GameInfoTestBase::TearDown();
        SvObjectManager::Destroy();
    }
    BmMember* member(int32_t hp = 100) {
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        if (m)
            m->SetHp(hp);
        return m;
    }
    BmMember* vehicleMember(int32_t hp = 100) {
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddVehicle(3);
        if (m)
            m->SetHp(hp);
        return m;
    }
    // Fixed vehicle 9 (vehicle 1), which runs on the current squad's vehicle build, loaded with
    // the further records `more`; its army member (null when it did not come).
    BmMember* squadVehicle(std::vector<tarnfix::QzeRecord> more = {}) {
        more.push_back(vehicleRecord(1, -1));
        more.push_back(
            R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 1).i32(8, 1).i32(12, 1).i8(26, 1));
        load(more);
        return BmGetArmyInfo()->GetMemberList().FindMemberById(9);
    }
    // A soldier of `influence` in the unit table, in battle area 0.
    template <class T = Soldier>
    T* unit(int8_t influence = 0, int32_t hp = 100) {
        BmMember* m = std::is_same_v<T, Vehicle> ? vehicleMember(hp) : member(hp);
        EXPECT_NE(m, nullptr);
        auto* u = new T(root_, m);
        u->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[influence];
        m->SetBattleAreaIndex(0);
        u->unitId = SlgMakeUnitId(0, influence, ++serial_, m->GetMemberId());
        SlgUnitSystem::GetInstance()->AttachUnit(u);
        return u;
    }
    void frame() {
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
        resourceSystem_->RunPhase2();
    }
    // The battle's map steps without a mission file, run until the map is loaded: its battle
    // area manager (null when it never came).
    SlgBattleAreaManager* loadMap() {
        SlgMapStartLoad(-1);
        for (int i = 0; i < 60 && !SlgMapIsLoaded(); ++i)
            frame();
        return SlgMapGetAreaManager();
    }
    // The map-data server, made when there is none.
    static SlgMapDataServer* mapData() {
        SlgMapDataServer* data = SlgMapDataServer::GetInstance();
        return data ? data : new SlgMapDataServer();
    }
    // Frames until the unit's INIT has completed (at most `limit`); the frames taken.
    int settle(SlgUnit* u, int limit = 200) {
        int n = 0;
        while (n < limit && !(u->GetStateId() == kSlgUnitStateInit && u->IsStateCompleted())) {
            frame();
            ++n;
        }
        return n;
    }
    void setStatus(SlgUnit* u, uint32_t bits) { u->member->GetSave()->status = bits; }

    TaskSystem* system_ = nullptr;
    int32_t serial_ = 0;
    Task* root_ = nullptr;
    MessageServer* server_ = nullptr;
    ResidentFiles files_;
};

}  // namespace unittest
