// The weapon choice list of the unit detail screen with full stock: 377 weapons at 10 levels,
// each row counting its carriers over the whole army. Opening the list must take under half of
// one frame at 30 frames a second (16.7 ms), so it drops no frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/if/menu/BmIfUnitDetailEdit.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/QzeBuilder.h"

namespace {

using R = tarnfix::QzeRecordBuilder;

// A full roster of soldiers of arms kind 0 and weapons 0..376 of type 0, each with 99 in stock
// at every level 0..9.
class Armoury {
  public:
    Armoury() {
        host::resetPlatform();
        kdtest::startSystemHeap();
        YqLogInit();
        YqLogSetOutputLevel(0);
        std::vector<tarnfix::QzeRecord> records = {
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
                .i16(60, -1)
                .i16(62, -1)
                .i16(64, -1),
            R("BmQzCharacterInfo", 64).i32(0, 5).i32(40, 0),
            R("BmQzWeaponTypeInfo", 24).i32(0, 0),
        };
        for (int16_t n = 0; n < 377; ++n)
            records.push_back(
                R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, n).i8(120, 9).i8(121, 6).i8(122, 0x7F));
        bytes_ = tarnfix::buildQze(records);
        file_ = std::make_unique<tarnfix::GuestBuffer>(bytes_);
        BmGameInfoInstall();
        BmGameInfoInit();
        scene_ = SceneServer::CreateScene(file_->data(), static_cast<uint32_t>(bytes_.size()));
        scene_->RegisterTypeTable(BmGetGameInfoTypeTable());
        scene_->Build();
        for (int32_t n = 0; n < 377; ++n)
            for (int32_t level = 0; level < 10; ++level)
                BmGetWeaponEntry(n)->SetStock(99, level);
        BmArmyMemberList& list = BmGetArmyInfo()->GetMemberList();
        while (BmMember* m = list.AddCharacter(0))
            soldier_ = soldier_ ? soldier_ : m;
        members_ = 0;
        for (int32_t i = 0; i < list.GetCapacity(); ++i)
            members_ += list.GetMember(i)->IsInUse();
    }
    ~Armoury() {
        SceneServer::ReleaseScene(scene_);
        BmGameInfoTerm();
        BmGameInfoSetHooks(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
    BmMember* soldier_ = nullptr;
    int32_t members_ = 0;

  private:
    tarnfix::Bytes bytes_;
    std::unique_ptr<tarnfix::GuestBuffer> file_;
    KdScene* scene_ = nullptr;
};

void WeaponChoicesWithFullStock(benchmark::State& state) {
    Armoury armoury;
    std::vector<BmIfChoice> choices;
    for (auto _ : state) {
        BmIfWeaponChoices(*armoury.soldier_, 0, choices);
        benchmark::DoNotOptimize(choices.data());
    }
    state.counters["rows"] = static_cast<double>(choices.size());
    state.counters["members"] = armoury.members_;
}
BENCHMARK(WeaponChoicesWithFullStock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
