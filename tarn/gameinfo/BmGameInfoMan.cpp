/*
 * Loads the game-information packages one at a time and builds each into a scene. Request puts a
 * package in a free slot, and Step takes the lowest waiting slot, enables its resource, waits for
 * the data and builds the scene. A slot's status runs from 0 (free) through 1 (requested) and 2
 * (loading) to 3 (finished) or 4 (failed). The manager's own state is 0 when idle, 1 when choosing
 * a slot and 2 when waiting for one.
 */
#include "tarn/gameinfo/BmGameInfoMan.h"

#include <cstdio>

#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoTypeTable.h"
#include "tarn/yq/YqTag.h"

namespace {

BmGameInfoMan* g_instance = nullptr;
KdProcessEntry g_entry("BmGameInfoMan", &BmGameInfoManCreate);

struct StandingPackage {
    const char* name;
    // 0 keeps the scene until it is unloaded, 1 drops it as soon as it is built, and 2 drops it at
    // the end of the mission.
    int32_t keep;
};
constexpr StandingPackage kStanding[] = {
    {"game_info.qze", 0},
    {"game_info_slg.qze", 0},
    {"game_info_weapon.qze", 0},
    {"game_info_potential.qze", 1},
    {"game_info_char.qze", 0},
    {"game_info_vehicle.qze", 0},
    {"game_info_map_object.qze", 0},
    {"game_info_mission.qze", 0},
    {"unit_resource_info.qze", 0},
};

}  // namespace

BmGameInfoMan::BmGameInfoMan(Task* parent, int32_t, int32_t) : KdUnit(parent) {
    SetTag(YqMakeTag("BGIM"));
    g_instance = this;
    Start();
}

BmGameInfoMan::~BmGameInfoMan() {
    unloadAll();
    if (g_instance == this)
        g_instance = nullptr;
}

void BmGameInfoMan::Kill() {
    Reset();
    if (g_instance == this)
        g_instance = nullptr;
    KdUnit::Kill();
}

void BmGameInfoMan::enableStep(bool on) {
    if (on)
        ClearFlags(kSkipPhase1);
    else
        SetFlags(kSkipPhase1);
}

void BmGameInfoMan::Start() {
    // Unloading also clears kReady; with that flag still set, RequestStandingPackages would return
    // without requesting anything.
    unloadAll();
    if (g_pBmGameInfo)
        g_pBmGameInfo->Reinit();
    RequestStandingPackages();
    // Needed even if every request failed: Step then finds no waiting slot and still reports
    // ready.
    state_ = 1;
    enableStep(true);
    SetStatus((GetStatus() & ~kReady) | kBusy);
}

void BmGameInfoMan::RequestStandingPackages() {
    if (GetStatus() & kReady)
        return;
    for (const StandingPackage& p : kStanding)
        Request("/data/qz", p.name, p.keep);
}

int32_t BmGameInfoMan::Request(const char* directory, const char* file, int32_t keep) {
    int32_t index = -1;
    for (int32_t i = 0; i < kSlotCount; ++i)
        if (slots_[i].status == 0) {
            index = i;
            break;
        }
    if (index < 0)
        return -1;
    const uint64_t id = RcsvCreateResource(kRcsvTypePackage, directory, file);
    if (!id)
        return -1;
    // A resource already held by a slot is refused with -1, not answered with that slot's index.
    // Finished slots have their resource set to 0, so they do not match here.
    for (const Slot& s : slots_)
        if (s.resource == id) {
            ResourceServer::GetInstance()->DestroyResource(id);
            return -1;
        }
    Slot& slot = slots_[index];
    slot.resource = id;
    slot.status = 1;
    slot.keep = keep;
    // Wakes an idle manager. kReady stays set during such a late load, so callers follow it
    // through IsSlotSettled.
    if (state_ == 0) {
        state_ = 1;
        enableStep(true);
    }
    return index;
}

int32_t BmGameInfoMan::RequestMission() {
    BmGameInfo* gi = g_pBmGameInfo;
    if (!gi)
        return -1;
    char name[32];
    const int32_t mission = gi->slg.GetMissionId();
    if (gi->slg.IsTestMission()) {
        std::snprintf(name, sizeof(name), "test_mission_%03d.qze", static_cast<int>(mission));
        return Request("/test/mission/qz", name, 2);
    }
    if (mission < 0 || mission > 288)
        return -1;
    std::snprintf(name, sizeof(name), "mission_%03d.qze", static_cast<int>(mission));
    return Request("/data/qz", name, 2);
}

int32_t BmGameInfoMan::RequestTestMissionInfo() {
    return Request("/data/qz", "game_info_mission_test.qze", 2);
}

int BmGameInfoMan::IsSlotSettled(int32_t index) const {
    // An index of -1 from a refused Request counts as settled, so a caller waiting on it does not
    // hang. Failed slots count too: settled does not mean loaded.
    if (index < 0 || index >= kSlotCount)
        return 1;
    const int32_t s = slots_[index].status;
    return s == 0 || s == 3 || s == 4;
}

void BmGameInfoMan::Unload(int32_t index) {
    if (index >= 0 && index < kSlotCount)
        unloadSlot(&slots_[index]);
}

// The tables let go of the mission first, while the records they point to still exist; the scenes
// follow.
void BmGameInfoMan::EndMission() {
    if (g_pBmGameInfo)
        g_pBmGameInfo->EndMission();
    for (Slot& s : slots_)
        if (s.keep == 2)
            unloadSlot(&s);
}

void BmGameInfoMan::Reset() {
    if (g_pBmGameInfo)
        g_pBmGameInfo->Reinit();
    unloadAll();
}

void BmGameInfoMan::Step() {
    ResourceServer* server = ResourceServer::GetInstance();
    if (state_ == 1) {
        current_ = nullptr;
        for (Slot& s : slots_)
            if (s.status == 1) {
                current_ = &s;
                break;
            }
        // Nothing is left to load, so the manager reports ready and stops stepping, even if some
        // slots ended in 4.
        if (!current_) {
            state_ = 0;
            SetStatus((GetStatus() & ~kBusy) | kReady);
            enableStep(false);
            return;
        }
        RcsvEnableResource(current_->resource, 0);
        current_->status = 2;
        state_ = 2;
        return;
    }
    if (state_ != 2 || !current_ || !server)
        return;
    const int32_t status = server->GetResourceStatus(current_->resource);
    if (status == kRcsvStatusFailed) {
        current_->status = 4;
        current_ = nullptr;
        state_ = 1;
        return;
    }
    if (status != kRcsvStatusLoaded)
        return;
    Slot* slot = current_;
    slot->scene = SceneServer::CreateScene(server->GetData(slot->resource),
                                           server->GetDataSize(slot->resource));
    if (slot->scene) {
        slot->scene->RegisterTypeTable(BmGetGameInfoTypeTable());
        slot->scene->Build();
    }
    server->DisableResource(slot->resource);
    server->DestroyResource(slot->resource);
    // Zeroed so that unloadSlot, called just below for keep 1, does not release the resource a
    // second time.
    slot->resource = 0;
    if (slot->keep == 1)
        unloadSlot(slot);
    else
        slot->status = 3;
    current_ = nullptr;
    state_ = 1;
}

void BmGameInfoMan::unloadSlot(Slot* slot) {
    // Dropping the package being loaded sends Step back to choosing; otherwise it would go on
    // polling a released resource.
    if (slot == current_) {
        current_ = nullptr;
        state_ = 1;
    }
    if (slot->scene) {
        SceneServer::ReleaseScene(slot->scene);
        slot->scene = nullptr;
    }
    if (slot->resource) {
        ResourceServer* server = ResourceServer::GetInstance();
        if (server) {
            // A slot at status 1 was created but never enabled, so it is only destroyed.
            if (slot->status != 1)
                server->DisableResource(slot->resource);
            server->DestroyResource(slot->resource);
        }
        slot->resource = 0;
    }
    slot->status = 0;
}

void BmGameInfoMan::unloadAll() {
    for (Slot& s : slots_)
        unloadSlot(&s);
    // Set after the loop, because unloadSlot may have put the state back to 1.
    current_ = nullptr;
    state_ = 0;
    SetStatus(GetStatus() & ~kReady);
    enableStep(false);
}

BmGameInfoMan* BmGetGameInfoMan() {
    return g_instance;
}

Task* BmGameInfoManCreate(Task* parent, const char*, int32_t first, int32_t second) {
    return new BmGameInfoMan(parent, first, second);
}

// Calling this from another source file makes the linker keep this one, and with it the static
// g_entry that registers the manager.
void BmGameInfoManLink() {
    (void)&g_entry;
}
