// Package images through scene creation, binding and unbinding: damaged chunk trees, tables,
// item records and text pointers must be refused or bound within the image, never read or
// written outside it, and unbinding must leave no record of the package behind.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/framework/KdScene.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"

using namespace tarnfix;

namespace {

constexpr size_t kCapacity = 1u << 16;

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (auto& [name, bytes] : standingGameInfoPackages())
        seeds.push_back(bytes);
    // A scene package: resources (some named by priority blocks), entities with named entries, a
    // static model table and the reference slots of its placements.
    const std::vector<QzePlacement> placements = {
        {{1, 0, 2}, {0, 90, 0}, false, {1, 1, 1}, 127, 0},
        {{0, 0, 0}, {0, 0, 0, 1}, true, {2, 2, 2}, 5, 0, 1}};
    QzeScene t;
    t.rootFlags = 1u << 12;
    t.sceneResource = 0;
    t.resources = {{12, "set.bin"}, {2, "tex.htx", 0x100, 0, 1}, {6, "part.ccl", 0x200, 0, -1, 3}};
    t.entities = {{1, {{"KdEntityStatic", {1}}, {"*StaticModel", {}}}, 0, 3, 0, 0x1234},
                  {2, {{"EnMapStatic", {0, 1}}}, 1, 1}};
    t.slots = staticModelSlots(1, placements);
    t.priority = {{2, 0}};
    t.extraPriority = {1, 5};
    seeds.push_back(buildQze({QzeRecordBuilder("BmQzMapPvs", 8), staticModelTable(placements)}, t));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static GuestBuffer input(kCapacity);
    static GuestBuffer arena(4u << 20);
    static YqHeap* heap = [] {
        YqLogInit();
        YqLogSetOutputLevel(0);
        auto* h = new YqHeap(arena.data(), static_cast<uint32_t>(arena.size()), 16);
        YqSetDefaultHeap(h);
        BmGameInfoInstall();
        BmGameInfoInit();
        return h;
    }();
    (void)heap;
    if (size > kCapacity)
        return 0;
    std::memcpy(input.data(), data, size);
    KdScene* scene = SceneServer::CreateScene(input.data(), static_cast<uint32_t>(size));
    if (!scene)
        return 0;
    scene->RegisterTypeTable(BmGetGameInfoTypeTable());
    scene->RegisterTypeTable(BmGetMapParameterTypeTable());
    scene->Build();
    // The scene's tables lie whole in the package image.
    for (uint32_t i = 0; i < scene->GetObjectRecordCount(); ++i)
        if (!scene->GetData(guest::toGuest(scene->GetObjectRecord(i)), 64))
            __builtin_trap();
    SceneServer::ReleaseScene(scene);
    // Every bound-in-place record is gone again.
    BmGameInfo* gi = g_pBmGameInfo;
    for (const BmCharacterEntry& c : gi->characters)
        if (c.record)
            __builtin_trap();
    for (const BmWeaponEntry& w : gi->weapons)
        if (w.record)
            __builtin_trap();
    for (const BmCountryEntry& c : gi->countries)
        if (c.record)
            __builtin_trap();
    for (const BmBattleArea& a : gi->slg.battleInfo.areas)
        if (a.record || a.groundPackage || a.setPackage)
            __builtin_trap();
    for (const uint8_t* t : gi->slg.placementUnitTypes)
        if (t)
            __builtin_trap();
    if (gi->slg.resultCommon || gi->slg.camera.record || gi->slg.unitCommon)
        __builtin_trap();
    for (const uint8_t* l : gi->slg.landforms)
        if (l)
            __builtin_trap();
    for (const BmReinforceEntry& e : gi->slg.battleInfo.reinforcements)
        if (e.record)
            __builtin_trap();
    for (const BmStrongholdEntry& e : gi->slg.battleInfo.strongholds)
        if (e.record)
            __builtin_trap();
    return 0;
}
