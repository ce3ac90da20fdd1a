// Army slices from damaged save data through load, squad selection, every member's battle
// values and save: members, squads and builds read only what their tables hold, never outside
// the save area or the bound records.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kArmySize = 7872;

// The game information with the standing packages bound, as the program has it after boot.
void setUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    YqLogInit();
    YqLogSetOutputLevel(0);
    kdtest::startSystemHeap();
    BmGameInfoInstall();
    BmGameInfoInit();
    // The packages and their scenes stay bound for the life of the process (held here, never
    // destroyed: the game information reads them until exit).
    static auto* files = new std::vector<GuestBuffer*>();
    static auto* scenes = new std::vector<KdScene*>();
    for (auto& [name, bytes] : standingGameInfoPackages()) {
        files->push_back(new GuestBuffer(bytes));
        KdScene* scene =
            SceneServer::CreateScene(files->back()->data(), static_cast<uint32_t>(bytes.size()));
        if (!scene)
            continue;
        scenes->push_back(scene);
        scene->RegisterTypeTable(BmGetGameInfoTypeTable());
        scene->Build();
    }
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    setUp();
    const uint8_t* army = BmGetArmyInfo()->GetSave();
    return {std::vector<uint8_t>(army, army + kArmySize), std::vector<uint8_t>(kArmySize, 0)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    BmGameInfo* gi = g_pBmGameInfo;
    BmArmyInfo& army = gi->army;
    static std::vector<uint8_t> stream(70000);
    // The whole game-information block with the fuzzed army slice, through save and load.
    std::vector<uint8_t> area(gi->GetSaveArea(), gi->GetSaveArea() + 56184);
    std::memcpy(area.data() + 656, data, size < kArmySize ? size : kArmySize);
    std::memcpy(gi->GetSaveArea(), area.data(), area.size());
    BmSaveStream in;
    BmSaveStreamInit(&in, stream.data(), static_cast<uint32_t>(stream.size()));
    if (!gi->Save(&in))
        return 0;
    BmSaveStream out;
    BmSaveStreamInit(&out, stream.data(), static_cast<uint32_t>(stream.size()));
    gi->Load(&out);
    army.SelectSquad(army.GetArmySave()->currentSquad);
    float sum = 0.0f;
    for (int32_t i = 0; i < 111; ++i) {
        BmMember* m = army.GetMemberList().GetMember(i);
        if (!m || !m->IsInUse())
            continue;
        sum += m->GetShotBonus() + m->GetMoveRange() + static_cast<float>(m->GetSortKey());
        for (int32_t s = -1; s < 6; ++s)
            sum += m->GetPowerVsPerson(s) + m->GetShootRangeMax(s) +
                   static_cast<float>(m->GetAbnormal(s) + m->GetShotsPerAttack(s) +
                                      m->GetColumnValue(s));
        const char* name = m->IsVehicle() ? m->Vehicle().GetName(3) : m->Char().GetName(3);
        if (name)
            sum += static_cast<float>(std::strlen(name));
    }
    for (int32_t n = 0; n < 16; ++n) {
        BmSquad* s = army.GetSquad(n);
        sum += static_cast<float>(std::strlen(s->build.GetName()) + std::strlen(s->save->name) +
                                  s->build.GetBodyValue());
        BmSlgArmyPlayer player;
        BmSlgPlayerMemberList& list = player.List();
        list.Bind(&player);
        list.LoadFromSquad(army.GetMemberList(), *s);
    }
    BmSaveStream again;
    BmSaveStreamInit(&again, stream.data(), static_cast<uint32_t>(stream.size()));
    gi->Save(&again);
    return sum == -1.0f ? 1 : 0;
}
