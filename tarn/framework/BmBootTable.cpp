#include "tarn/framework/BmBootTable.h"

#include <cstring>
#include <vector>

#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/BmLoading.h"
#include "tarn/framework/BmModule.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmPowerManage.h"
#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/EffectServer.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdProcess.h"
#include "tarn/framework/MainSequence.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"

// The row with the null name ends the table; the install loop has no other stop, so it must stay
// last.
const KdBootProcess kBmBootProcessTable[] = {
    {10, "DebugSystem", 0, 0},        {10, "BmVMManage", 0, 0},
    {10, "BmPowerManage", 0, 0},      {10, "BmModule", 0, 0},
    {10, "MessageServer", 0, 0},      {10, "ResourceServer", 0, 0},
    {10, "BmLoading", 0, 0},          {10, "SystemMonitor", 0, 0},
    {10, "BmLightServer", 0, 0},      {10, "EnvServer", 0, 0},
    {10, "BmCanvas", 0, 0},           {10, "MtpaServer", 0, 0},
    {10, "EffectServer", 0, 0},       {10, "SceneServer", 0, 0},
    {10, "BmDlcManager", 0, 0},       {10, "PhysicsServer", 0, 0},
    {10, "BmResidentLoad", 0, 0},     {10, "BmVibServer", 0, 0},
    {100, "NetworkProcess", 0, 0},    {100, "BmGameInfoMan", 0, 0},
    {100, "SoundServer", 0, 0},       {100, "BmPhysicsManeger", 0, 0},
    {100, "CollisionServer", 0, 0},   {100, "MessageTextServer", 0, 0},
    {100, "BmTxtServer", 0, 0},       {100, "BmScriptServer", 0, 0},
    {100, "BmIfServer", 0, 0},        {100, "BmWindowManager", 0, 0},
    {100, "BmSaveDataManager", 0, 0}, {100, "BmTalkEventSystem", 0, 0},
    {100, "BmCommandSelect", 0, 0},   {100, "BmSimpleMovie", 0, 0},
    {100, "BmSimpleFade", 0, 0},      {100, "BmEffectManager", 0, 0},
    {100, "BmSaveLoadManager", 0, 0}, {0, nullptr, 0, 0},
};

namespace {

// The spine's own processes and boot menu entries.
KdProcessEntry g_tarn("Tarn", &KdProcessCreate<MainSequence>);
KdProcessEntry g_install("BmSeqDummy_Install", &KdProcessCreate<BmSeqDummyInstall>);
KdProcessEntry g_exit("Exit", &BmExitProcessCreate);
KdProcessEntry g_vm("BmVMManage", &KdProcessCreate<BmVMManage>);
KdProcessEntry g_power("BmPowerManage", &KdProcessCreate<BmPowerManage>);
KdProcessEntry g_module("BmModule", &KdProcessCreate<BmModule>);
KdProcessEntry g_loading("BmLoading", &KdProcessCreate<BmLoading>);
KdProcessEntry g_monitor("SystemMonitor", &KdProcessCreate<SystemMonitor>);
KdProcessEntry g_lights("BmLightServer", &KdProcessCreate<BmLightServer>);
KdProcessEntry g_fade("BmSimpleFade", &KdProcessCreate<BmSimpleFade>);
KdProcessEntry g_collision("CollisionServer", &KdCollisionServer::Create);
KdProcessEntry g_resources("ResourceServer", &RcsvProcessCreate);
KdProcessEntry g_effects("BmEffectManager", &BmEffectManager::Create);
KdProcessEntry g_effectServer("EffectServer", &EffectServer::Create);
KdProcessMenuEntry g_menuTarn("Tarn", "Tarn Main Sequence", 0, 0);
KdProcessMenuEntry g_menuExit("Exit", "Exit", 0, 0);
// The battle units' vehicle viewer (its process registers with the units).
KdProcessMenuEntry g_menuVehicleChecker("Vehicle Checker", "Vehicle Checker", 0, 0);

// Either button is enough, since the pressed bits are tested against the whole mask.
constexpr uint32_t kConfirmButtons = kYqPadButton10 | kYqPadStart;

// Stand-in of a boot process: ready at once, no phases.
class BootStandIn : public Task {
  public:
    BootStandIn(Task* parent) : Task(parent) {
        SetStatus(GetStatus() | kStatusReady);
        SetFlags(kInertFlags);
    }
};

// The battle slice's mission id: a 16-bit field at save +316 (slice +20).
constexpr uint32_t kSaveSlgMissionWord = 316;

// Stand-in of a game part: ready, then it ends writing the part that follows it (and, for the
// academy, the mission the battle plays) in its first update, or after a confirm press.
class PartStandIn : public Task {
  public:
    // Phase2Begin does this task's work, so the flag that skips that phase is cleared. A next of 0
    // or a negative mission means that value is not written.
    PartStandIn(Task* parent, int32_t next, bool waitForConfirm, int32_t mission)
        : Task(parent), next_(next), wait_(waitForConfirm), mission_(mission) {
        SetStatus(GetStatus() | kStatusReady);
        ClearFlags(kSkipPhase2);
    }
    void Phase2Begin() override {
        if (wait_) {
            // With no pad manager or no routed pad the press cannot be seen, so the part goes on
            // waiting.
            BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
            if (!pad || !(pad->GetPressed() & kConfirmButtons))
                return;
        }
        if (next_ && BmGameInfoIsCreated()) {
            BmGameInfoSetWord(kBmGameInfoNextSequenceId, next_);
            BmGameInfoSetWord(kBmGameInfoNextSequenceArg, 0);
        }
        if (mission_ >= 0 && BmGameInfoIsCreated()) {
            // Only the low 16 bits carry the mission, so the word is read first and its upper half
            // kept: 0x00050003 with mission 1 becomes 0x00050001.
            const auto word = static_cast<uint32_t>(BmGameInfoGetWord(kSaveSlgMissionWord));
            BmGameInfoSetWord(
                kSaveSlgMissionWord,
                static_cast<int32_t>((word & 0xFFFF0000u) | static_cast<uint16_t>(mission_)));
        }
        // The game info words are written before the finished status is set, so whoever reacts to
        // that status finds them in place. The inert flags then keep the part from running again.
        SetStatus(GetStatus() | kStatusFinished);
        SetFlags(kInertFlags);
    }

  private:
    int32_t next_;
    bool wait_;
    int32_t mission_;
};

struct PartRow {
    const char* name;
    int32_t next;
    bool wait;
    int32_t mission;  // -1: none written
};
// This part does not wait for a press: its first update names the battle as the next sequence,
// writes mission 1 and finishes.
constexpr PartRow kParts[] = {
    {"Academy Part", kSeqBattle, false, 1},
};

Task* createStandIn(Task* parent, const char* name, int32_t, int32_t) {
    for (const PartRow& p : kParts)
        if (name && std::strcmp(p.name, name) == 0)
            return new PartStandIn(parent, p.next, p.wait, p.mission);
    return new BootStandIn(parent);
}

std::vector<KdProcessEntry*>& standIns() {
    // Being local to the function, the list is built on first use and does not depend on the order
    // of static initialization.
    static std::vector<KdProcessEntry*> list;
    return list;
}

// An existing registration wins: the name is left alone and not counted in added. A new entry is
// owned by the list until it is removed.
void addStandIn(const char* name, int& added) {
    if (KdProcessEntry::Find(name))
        return;
    standIns().push_back(new KdProcessEntry(name, &createStandIn));
    ++added;
}

}  // namespace

int BmBootTableInstallStandIns() {
    int added = 0;
    for (const KdBootProcess* row = kBmBootProcessTable; row->name; ++row)
        addStandIn(row->name, added);
    for (const PartRow& p : kParts)
        addStandIn(p.name, added);
    return added;
}

void BmBootTableRemoveStandIns() {
    for (KdProcessEntry* e : standIns())
        delete e;
    // Clearing would drop the deleted pointers but could keep the buffer; swapping with an empty
    // temporary frees both.
    std::vector<KdProcessEntry*>().swap(standIns());  // its buffer lives in the system heap
}

// Looks only at the entries added here, so a name with a real process, an unknown name or null
// gives false.
bool BmBootTableIsStandIn(const char* name) {
    for (KdProcessEntry* e : standIns())
        if (name && std::strcmp(e->Name(), name) == 0)
            return true;
    return false;
}
