// Member lookups and battle values over the army roster: each must take well under a tenth of
// a frame at 30 frames a second (3.3 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace {

using R = tarnfix::QzeRecordBuilder;

// The game information with a small world bound and a full roster of 111 soldiers.
class Roster {
  public:
    // The system heap and the game information must stand before a scene is built, because
    // building the scene binds its records into the game tables through the type table registered
    // just before. Scene creation, type table registration and build therefore stay in this order.
    Roster() {
        // The platform reset lays the guest arena anew: guest buffers come after it.
        host::resetPlatform();
        kdtest::startSystemHeap();
        YqLogInit();
        YqLogSetOutputLevel(0);
        // The records refer to each other by id: the arms kind holds 40, 41 and 42 from byte 56
        // on, which are the ids at byte 82 of the three weapon records, and those name types 0, 18
        // and 19 at byte 16. Changing one id means changing its partners too.
        bytes_ = tarnfix::buildQze({
            R("BmQzCountryInfo", 8).i32(0, 0),
            R("BmQzJobInfo", 256).i32(0, 0).i32(4, 0).i16(228, -1).i16(230, 50),
            R("BmQzArmsKindInfo", 144)
                .i32(0, 0)
                .i32(12, 0)
                .i32(16, 0)
                .i32(20, 5)
                .f32(32, 1.0f)
                .f32(36, 2.0f)
                .f32(44, 1.0f)
                .i16(56, 40)
                .i16(58, 41)
                .i16(60, 42)
                .i16(62, -1)
                .i16(64, -1),
            R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 18),
            R("BmQzWeaponTypeInfo", 24).i32(0, 19),
            R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 40).i16(90, 30).i8(121, 6).i8(122, 0x7F),
            R("BmQzWeaponInfo", 128).i32(16, 18).i16(82, 41).i8(121, 3).i8(122, 0x7F),
            R("BmQzWeaponInfo", 128).i32(16, 19).i16(82, 42).i8(121, 9).i8(122, 0x7F),
            R("BmQzWeaponCommonInfo", 28).f32(4, 1.0f),
        });
        // Bound records are read in place from this image, so it is a member and lives until after
        // the destructor body has released the scene.
        file_ = std::make_unique<tarnfix::GuestBuffer>(bytes_);
        BmGameInfoInstall();
        BmGameInfoInit();
        scene_ = SceneServer::CreateScene(file_->data(), static_cast<uint32_t>(bytes_.size()));
        scene_->RegisterTypeTable(BmGetGameInfoTypeTable());
        scene_->Build();
        list_ = &BmGetArmyInfo()->GetMemberList();
        // AddCharacter gives null once no slot is free, which ends the loop. A creation that fails
        // for another reason would end it early too, and the members counter would then show less
        // than 111.
        while (list_->AddCharacter(0)) {
        }
    }
    // The scene goes first, while the tables its unbinding clears still exist. The default heap
    // pointer is dropped before the system heap behind it is destroyed.
    ~Roster() {
        SceneServer::ReleaseScene(scene_);
        BmGameInfoTerm();
        BmGameInfoSetHooks(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
    // Points into the game information and is not owned here; it is valid until BmGameInfoTerm.
    BmArmyMemberList* list_ = nullptr;

  private:
    tarnfix::Bytes bytes_;
    std::unique_ptr<tarnfix::GuestBuffer> file_;
    KdScene* scene_ = nullptr;
};

// The last member looks for a free id while the 110 others hold 28672 onwards: every
// candidate is checked against the whole list.
void AssignMemberIdOnFullList(benchmark::State& state) {
    // The roster is built before the loop, so its cost stays out of the measured time.
    Roster roster;
    BmMember* last = roster.list_->GetMember(110);
    for (auto _ : state) {
        // Dropping the id makes every pass repeat the same search. The others hold 28672 to 28781,
        // so the answer is 28782 each time.
        last->GetSave()->memberId = -1;
        last->AssignMemberId();
        benchmark::DoNotOptimize(last->GetMemberId());
    }
    state.counters["id"] = last->GetMemberId();
    // The counters show that the measured case was the intended one: 111 members in use, first id
    // 28672, last id 28782.
    int32_t used = 0;
    for (int32_t i = 0; i < 111; ++i)
        used += roster.list_->GetMember(i)->IsInUse();
    state.counters["members"] = used;
    state.counters["first"] = roster.list_->GetMember(0)->GetMemberId();
}
BENCHMARK(AssignMemberIdOnFullList)->Unit(benchmark::kMicrosecond);

void BattleValuesOf111Members(benchmark::State& state) {
    Roster roster;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int32_t i = 0; i < 111; ++i) {
            const BmMember* m = roster.list_->GetMember(i);
            sum += m->GetShotBonus() + m->GetMobilityBonus() + m->GetMoveBase();
            for (int32_t d = 0; d < 3; ++d)
                sum += m->GetAvoidBonus(d) + m->GetArmorBonus(d);
            for (int32_t s = 0; s < 5; ++s)
                sum += m->GetPowerVsPerson(s) + m->GetPowerVsArmor(s) +
                       static_cast<float>(m->GetLegAbnormal(s) + m->GetAbnormal(s) +
                                          m->GetShotsPerAttack(s)) +
                       m->GetShootRangeMax(s) + m->GetProperRange(s);
            sum +=
                static_cast<float>(m->GetDefLegAbnormal() + m->GetDefAbnormal() + m->GetHavingCp());
        }
        // The sum has no other reader; without this the compiler could remove the calls being
        // measured.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BattleValuesOf111Members)->Unit(benchmark::kMicrosecond);

}  // namespace
