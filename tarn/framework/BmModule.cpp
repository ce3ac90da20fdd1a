/*
 * Loads the system modules the game needs, one step after another, and sets up the pad manager.
 * Phase1Begin works through the utility modules and then the font module, and step_ remembers
 * where it stopped, so a failure is retried from the same module on the next call. The process
 * becomes ready only when everything is loaded, and unload gives back what this process loaded
 * itself.
 */
#include "tarn/framework/BmModule.h"

#include <cstdio>

#include "platform/module/Module.h"
#include "tarn/framework/BmPad.h"
#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqPad.h"
#include "tarn/yq/YqTag.h"

namespace {

struct UtilityModule {
    const char* name;
    int number;
};
// The order of the rows is the load order; step_ 1 stands for row 0, so step_ 2 loads av_avcodec.
constexpr UtilityModule kModules[BmModule::kUtilityModules] = {
    {"sascore", 0x301}, {"av_avcodec", 0x300}, {"av_libatrac3plus", 0x302}, {"av_mpeg", 0x303}};

void print(const char* text) {
    KdSystemPrint(text);
}

}  // namespace

const char* const kBmPadClientNames[9] = {"GAME",   "SYSTEM", "PARAM", "BATTLE", "MAP",
                                          "SCRIPT", "COMM",   "SOUND", "RENDER"};

BmModule::BmModule(Task* parent, int32_t, int32_t) : Task(parent) {
    SetTag(YqMakeTag("BMMO"));
    ClearFlags(kSkipPhase1);
}

BmModule::~BmModule() {
    unload();
}

void BmModule::Kill() {
    unload();
    Task::Kill();
}

void BmModule::Phase1Begin() {
    if (step_ == 0) {
        print("Module load start.");
        step_ = 1;
    }
    // Modules that load without trouble all pass in one call; a failure returns with step_
    // unchanged.
    while (step_ >= 1 && step_ <= kUtilityModules) {
        const UtilityModule& m = kModules[step_ - 1];
        int r = sceUtilityLoadModule(m.number);
        if (r >= 0) {
            // A module that was already loaded also moves the step on but is not marked here, so
            // unload leaves it to whoever loaded it.
            loaded_[step_ - 1] = 1;
        } else if (r != kErrorUtilityModuleAlreadyLoaded) {
            YqPrintf("[PSP] %s module load failed.\n", m.name);
            report(m.name, r);
            return;
        }
        print("  load ");
        print(m.name);
        ++step_;
    }
    if (step_ == kUtilityModules + 1) {
        SceUID id = sceKernelLoadModule(kBmFontModulePath, 0, nullptr);
        if (id < 0) {
            if (report(kBmFontModulePath, id))
                std::printf("[PSP] libfont module load failed.\n");
            return;
        }
        int status = 0;
        if (int r = sceKernelStartModule(id, 0, nullptr, &status, nullptr); r < 0) {
            if (report(kBmFontModulePath, r))
                std::printf("[PSP] libfont module start failed.\n");
            // Without this the retry, which starts again at the load, would leave one more loaded
            // copy behind each time.
            sceKernelUnloadModule(id);
            return;
        }
        fontId_ = id;
        fontStarted_ = 1;
        // The library is opened only once its module runs; unload keeps the reverse order and
        // closes it before the stop.
        BmLibFontOpen();
        print("  load libfont");
        step_ = kDone;
    }
    if (step_ == kDone) {
        print("Module load end.");
        SetStatus(GetStatus() | kStatusReady);
        // Ends the per-frame calls, so the closing message is printed once.
        SetFlags(kSkipPhase1);
    }
}

// A module that cannot be loaded is retried every frame; each failure is told once, with the
// module and the system's result, on the error stream (the game's own log is off).
bool BmModule::report(const char* module, int result) {
    // The same result at the same step stays quiet, while a new result or another step is told
    // again. The return value lets the caller add its own message just as rarely.
    if (reportedStep_ == step_ && reportedResult_ == result)
        return false;
    reportedStep_ = step_;
    reportedResult_ = result;
    std::fprintf(stderr, "tarn_psp: cannot load module %s (0x%08X); retrying every frame\n", module,
                 static_cast<unsigned>(result));
    return true;
}

void BmModule::unload() {
    // Both Kill and the destructor call this, and only the first call may act.
    if (unloaded_)
        return;
    unloaded_ = true;
    print("Module unload start.");
    if (fontStarted_) {
        BmLibFontClose();
        int status = 0;
        sceKernelStopModule(fontId_, 0, nullptr, &status, nullptr);
        sceKernelUnloadModule(fontId_);
        fontStarted_ = 0;
        fontId_ = -1;
    }
    // Utility modules go in the reverse of their load order, after the font module, which was
    // loaded last.
    for (int i = kUtilityModules - 1; i >= 0; --i) {
        if (loaded_[i]) {
            sceUtilityUnloadModule(kModules[i].number);
            loaded_[i] = 0;
        }
    }
    print("Module unload end.");
}

int BmPadManagerInit() {
    BmPadManager* manager = new GameApplicationPadManager;
    // The 9 slots match the entries of kBmPadClientNames, which the loop below reads by slot
    // number; change both together.
    if (!manager || !manager->Init(9)) {
        YqPrintf("**** Pad Manager Init failed. ****\n");
        delete manager;
        return 0;
    }
    for (int i = 0; i < 9; ++i)
        manager->SetSlotName(i, kBmPadClientNames[i]);
    manager->SetActiveSlot(0);
    manager->SetGameSlot(-1);
    KdSettings* s = KdSystemGetSettings();
    // A nonzero confirm-button setting turns on the pad's swap; with no settings it is left alone.
    if (s && s->words[kKdSettingConfirmButton])
        YqPadSetSwap(1);
    return 1;
}

void BmPadManagerTerm() {
    // Deleting a null manager does nothing, so this may also run when there is none.
    delete g_pBmPadManager;
}
