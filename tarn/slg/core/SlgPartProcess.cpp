/*
 * Runs a battle as one task: construction sets the global pointer and registers the command
 * handlers and packet tables, the first phase-1 step builds the SlgSystem, and Kill takes the
 * system and the tables down again. SlgCoreLink makes the process launchable under two names and
 * installs the system and debug menu hooks.
 */
#include "tarn/slg/core/SlgPartProcess.h"

#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/slg/core/Slg.h"
#include "tarn/slg/core/SlgBattleCommands.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/vok/SlgDebugMenu.h"
#include "tarn/yq/YqTag.h"

SlgPartProcess* g_pSlgPartProcess = nullptr;

SlgPartProcess::SlgPartProcess(Task* parent, int32_t mode) : Task(parent), mode_(mode) {
    SetTag(YqMakeTag("SLGR"));
    g_pSlgPartProcess = this;
    // Phase 1 must not be skipped, since Phase1Begin is what creates the system.
    ClearFlags(kSkipPhase1);
    SlgInstallBattleCommandHandlers();
    RegisterBattlePacketTables();
}

SlgPartProcess::~SlgPartProcess() {
    if (g_pSlgPartProcess == this)
        g_pSlgPartProcess = nullptr;
}

void SlgPartProcess::Phase1Begin() {
    // created_ stays 1 after Kill clears system_, so a later phase-1 step cannot build a second
    // system.
    if (created_ != 0)
        return;
    system_ = new SlgSystem(this, mode_);
    created_ = 1;
}

void SlgPartProcess::Finish() {
    SetStatus(GetStatus() | kStatusFinished);
    SetFlags(kInertFlags & ~kConstructionFailed);
}

void SlgPartProcess::Kill() {
    if (killed_)
        return;
    killed_ = true;
    if (system_)
        system_->Kill();
    system_ = nullptr;
    Task::Kill();
    UnregisterBattlePacketTables();
    if (g_pSlgPartProcess == this)
        g_pSlgPartProcess = nullptr;
}

Task* SlgPartProcess::Create(Task* parent, const char*, int32_t first, int32_t) {
    // The first argument becomes the mode, which the boot state reads: 0 for a start by the game
    // sequence, 2 for the matching set-up.
    return new SlgPartProcess(parent, first);
}

namespace {

const KdSystemHooks kHooks = {&BmSystemPreUpdate, nullptr, nullptr, nullptr, nullptr};

// "Add Morale" of the battle's debug menu: a value command with the own side.
void sendMorale(int32_t value) {
    SlgNetCmdValue packet;
    packet.Init();
    packet.delta = value;
    packet.side = static_cast<int8_t>(SlgGetMySide());
    NetworkSendPacket(&packet.header);
}

SlgDebugMenuHooks debugMenuHooks() {
    SlgDebugMenuHooks hooks{};
    hooks.sendMorale = &sendMorale;
    return hooks;
}

}  // namespace

void SlgCoreLink() {
    static KdProcessEntry part("Slg Part", &SlgPartProcess::Create);
    static KdProcessEntry matching("Slg Part matching", &SlgPartProcess::Create);
    static KdProcessMenuEntry menuPart("Slg Part", "Slg Part", 1, 0);
    static KdProcessMenuEntry menuMatching("Slg Part matching", "Slg Part matching", 2, 0);
    KdSystemSetHooks(&kHooks);
    // The table is static because its address is handed on; a local one would be gone after the
    // return.
    static const SlgDebugMenuHooks menuHooks = debugMenuHooks();
    SlgDebugMenuSetHooks(&menuHooks);
    SlgSystemCameraLink();
}
