// The damage calculation of 1,000 requests (a full salvo is 16): well under a hundredth of a
// frame at 30 frames a second (333 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdScene.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/SlgDamageCalc.h"
#include "tarn/slg/battle/bench/BenchHost.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace {

using R = tarnfix::QzeRecordBuilder;

// Two soldiers 150 apart; the shooter holds a weapon of range 200 (proper 100).
class Range {
  public:
    // The order matters: the host starts first, the tables are installed and initialised before
    // the scene is made, and the type table is registered before Build. Members are added only
    // once the scene has been built.
    Range() {
        battlebench::startHost();
        bytes_ = tarnfix::buildQze({
            R("BmQzCountryInfo", 8).i32(0, 0),
            R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1).i16(230, 50),
            R("BmQzArmsKindInfo", 144).i32(0, 0).i32(20, 5).f32(32, 1.0f).i16(56, 50),
            R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 0),
            R("BmQzWeaponInfo", 128)
                .i32(16, 0)
                .f32(56, 200.0f)
                .f32(60, 100.0f)
                .f32(64, 0.8f)
                .i16(82, 50)
                .i16(90, 50)
                .i8(121, 6)
                .i8(122, 0x7F),
            R("BmQzWeaponCommonInfo", 28).f32(4, 1.0f),
        });
        // The scene gets a raw pointer into this buffer. It is a member so that it lasts until the
        // destructor body has released the scene.
        file_ = std::make_unique<tarnfix::GuestBuffer>(bytes_);
        BmGameInfoInstall();
        BmGameInfoInit();
        scene_ = SceneServer::CreateScene(file_->data(), static_cast<uint32_t>(bytes_.size()));
        scene_->RegisterTypeTable(BmGetGameInfoTypeTable());
        scene_->Build();
        // Id 1 goes to units_[0] and id 2 to units_[1]. The shared map holds pointers into this
        // object, so the destructor has to empty it.
        for (int32_t id : {1, 2}) {
            BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
            m->PutWeapon(0, 50);
            m->SelectWeapon(0);
            units_[id - 1].id = id;
            units_[id - 1].member = m;
            damagetest::units()[id] = &units_[id - 1];
        }
        // At 150 the target lies between the proper range of 100 and the full range of 200; the
        // hit record below repeats this point and distance.
        units_[1].position = {0.0f, 0.0f, 150.0f, 1.0f};
        SlgDamageHooks h = {};
        h.findUnit = [](int32_t id) -> SlgDamageUnit* {
            auto it = damagetest::units().find(id);
            return it == damagetest::units().end() ? nullptr : it->second;
        };
        SlgSetDamageHooks(h);
    }
    // The hooks go first, so no lookup can reach the map while it is emptied, and the scene is
    // released before the game info ends.
    ~Range() {
        SlgClearDamageHooks();
        damagetest::units().clear();
        SceneServer::ReleaseScene(scene_);
        BmGameInfoTerm();
        BmGameInfoSetHooks(nullptr);
    }

  private:
    tarnfix::Bytes bytes_;
    std::unique_ptr<tarnfix::GuestBuffer> file_;
    KdScene* scene_ = nullptr;
    damagetest::Unit units_[2];
};

void CalcDamage1000(benchmark::State& state) {
    // Built before the timed loop, so the setup is not measured.
    Range range;
    SlgCollisionHitRecord hit;
    hit.point = {0.0f, 0.0f, 150.0f, 1.0f};
    hit.distance = 150.0f;
    hit.unitId = 2;
    hit.material = 1001;
    hit.valid = 1;
    SlgDamageRequest r;
    r.origin = {0.0f, 0.0f, 0.0f, 1.0f};
    r.targetPoint = hit.point;
    r.weaponWord = 50;
    r.attackerUnitId = 1;
    r.weaponSlot = 0;
    r.targetUnitId = 2;
    r.cause = 0;
    r.flags = SlgDamageRequest::kDirectHit | SlgDamageRequest::kSilent;
    r.area = 0;
    int32_t damage = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // A new calculation object per request, so its construction counts towards the time.
            SlgDamageCalc calc(r);
            calc.CalcDamage(&hit);
            damage += calc.damage;
        }
        // Makes the sum observable, or the compiler could drop the calculations.
        benchmark::DoNotOptimize(damage);
    }
    // Runs once after the timing and reports its damage, so a request that ends early with no
    // damage shows in the results.
    SlgDamageCalc check(r);
    check.CalcDamage(&hit);
    state.counters["damage"] = check.damage;
}
BENCHMARK(CalcDamage1000)->Unit(benchmark::kMicrosecond);

}  // namespace
