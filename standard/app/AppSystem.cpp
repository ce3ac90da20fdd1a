/*
 * Brings the program up, runs its frames and takes it down. module_start creates a user thread,
 * which splits its argument block and calls StandardMain; that runs Init, boot frames until
 * bootDone is set, Start, then Frame for as long as it returns false, and after that End and Term.
 * The managers live in global pointers and are created and deleted with the instance heap pushed.
 * Platform callbacks and hooks reach them through those pointers, and many test for null because
 * they may be called before a manager exists or after it is gone.
 */
#include "standard/app/AppSystem.h"

#include "standard/app/AppGameRecord.h"
#include "standard/app/SmallTaskRows.h"
#include "standard/app/StorageTaskRows.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPhotoStudio.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/base/SettingKeys.h"
#include "platform/display/Display.h"
#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/MemoryBlocks.h"
#include "platform/mem/SdkVersion.h"
#include "platform/umd/Umd.h"
#include "platform/utility/MsgDialog.h"
#include "platform/utility/SystemParam.h"
#include "standard/app/AppPkbInterfaces.h"
#include "standard/app/DecompressWorker.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionTrialInstaller.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TrialInstallerState.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/ModelFile.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTexts.h"
#include "standard/sys/ModuleSet.h"
#include "standard/sys/SystemServices.h"
#include "standard/ui/ImageSetKinds.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/ResourceSet.h"
#include "standard/ui/ScreenFade.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/UtilityDrawProxy.h"
#include "standard/wq/wqLibrary.h"

namespace {

// Resource sets find their models, motions and animations through the model file finders.
ResourceSetModelReader ModelReader() {
    ResourceSetModelReader r;
    // The three finders share one rule: a result of 1 with a null object still counts as not
    // found.
    r.findObject = [](void* entry, uint32_t size, const void** out) {
        return ModelFile::FindObject(out, entry, size) == 1 && *out != nullptr;
    };
    r.findMotion = [](void* entry, uint32_t size, const void** out) {
        return ModelFile::FindMotion(out, entry, size) == 1 && *out != nullptr;
    };
    r.findAnimation = [](void* entry, uint32_t size, const void** out) {
        return ModelFile::FindWumaRecord(out, entry, size) == 1 && *out != nullptr;
    };
    return r;
}

constexpr int kMaxArgs = 20;
constexpr SceSize kCLibraryHeapSize = 51200;
constexpr unsigned kStickRegister = 0x02415821;
constexpr unsigned kStickUnregister = 0x02415822;
constexpr int kPowerStandby = 0x00080000;

// The disc callback writes both flags and the main code reads them, hence volatile. A removal
// stays recorded when a disc comes back, until it is cleared explicitly.
volatile int gDiscRemoved = 0;
volatile int gDiscReady = 0;
SceUID gCLibraryHeap = 0;

// The application's world matrix stack (32 entries above its base) and the library's second
// buffer.
wqMatrixStack gWorldStack;
WqMatrix gWorldMatrices[33];
WqMatrix gSecondBuffer[32];

GuFrameDevice gFrameDevice;
GuGeSink gGeSink;

// Sets up one scene slot: its camera, then the view on the world stack, then its lights. LightSet
// is given this same stack in Init, so the view is loaded before the lights are applied.
void SlotBegin(int slot) {
    const WqMatrix* view = nullptr;
    if (gCameraSet != nullptr) {
        gCameraSet->ActivateSlot(slot);
        view = &gCameraSet->View();
    }
    // The push happens even without a camera, because SlotEnd pops unconditionally and the two
    // must balance.
    wqMatStackPush(&gWorldStack, nullptr);
    if (view != nullptr) {
        wqMatStackLoad(&gWorldStack, view);
    }
    if (gLightSetTable != nullptr) {
        gLightSetTable->Apply(slot);
    }
}

void SlotEnd(int) {
    wqMatStackPop(&gWorldStack);
}

// The wait of a mission switch: one vertical blank (callbacks run there).
void SwitchWait() {
    sceDisplayWaitVblankStartCB();
}

void BeforeVolatileUnlock() {
    if (gGeFrameManager != nullptr) {
        // The wait comes first, so that the saved screen is a finished picture. FrameDrawPhase
        // shows a saved screen in run mode 1.
        gGeFrameManager->WaitDrawIdle();
        gGeFrameManager->SaveScreen();
    }
}

void DialogRelease() {
    GetVolatileHeap().RequestDialogRelease();
}

void DialogRefill() {
    GetVolatileHeap().EndDialogRelease();
}

// The dialog table passes an untyped block, so the cast is made here. The other four dialog calls
// fit the table as they are.
int MsgDialogStart(void* block) {
    return sceUtilityMsgDialogInitStart(static_cast<SceUtilityMsgDialogParams*>(block));
}

void GeSync() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->Sync();
    }
}

// Stops the data installer, removes the files of a trial installation under way, then ends.
int32_t FramesPerTick() {
    // The fallback of 2 is needed because Init registers this source before the task manager
    // exists, and Term deletes the input manager before it.
    return gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
}

void GeDrawIdle() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->WaitDrawIdle();
    }
}

void TextDialog(const char* text, int32_t keepMemory, uint32_t options) {
    if (gTaskManager != nullptr) {
        gTaskManager->ShowTextDialog(text, keepMemory, options);
    }
}

// Answers the system's request to quit. The installer is paused and the partial files are removed
// before sceKernelExitGame, since that call ends the program and nothing after it can be relied
// on.
int ExitCallback(int, int, void*) {
    DataInstallPause();
    TrialInstallerRemovePartialFiles();
    sceKernelExitGame();
    return 0;
}

// The state is a set of bits, so removal and readiness are tested separately. For example,
// NOT_PRESENT alone gives removed 1 and ready 0; a later READY gives ready 1 but leaves removed at
// 1, so the main code can still notice the swap.
int DiscCallback(int, int state, void*) {
    if ((state & PSP_UMD_NOT_PRESENT) != 0 && (state & PSP_UMD_PRESENT) == 0) {
        gDiscRemoved = 1;
        gDiscReady = 0;
    }
    if ((state & PSP_UMD_READY) != 0) {
        gDiscReady = 1;
    } else if ((state & PSP_UMD_INITING) != 0 && (state & PSP_UMD_INITED) == 0 &&
               (state & PSP_UMD_PRESENT) != 0) {
        sceUmdGetErrorStat();
    }
    return 0;
}

// Event 2 is handled as removal and event 1 as insertion. The installer hears of both, the file
// layer only while it is watching the stick.
int StickCallback(int, int event, void*) {
    if (event == 2) {
        DataInstallSetStickRemoved(true);
        if (FileIsStickWatched()) {
            FileStickRemoved();
        }
    } else if (event == 1) {
        DataInstallSetStickRemoved(false);
        if (FileIsStickWatched()) {
            FileStickInserted();
        }
    }
    return 0;
}

// One call may carry several bits, so suspend and resume are tested independently, with suspend
// first. Standby and suspending are treated alike.
int PowerCallback(int, int bits, void*) {
    if ((bits & (kPowerStandby | PSP_POWER_CB_SUSPENDING)) != 0) {
        GetVolatileHeap().OnPowerSuspend();
    }
    if ((bits & PSP_POWER_CB_RESUME_COMPLETE) != 0) {
        GetVolatileHeap().OnPowerResume();
    }
    return 0;
}

// Takes the pointer by reference so that the global becomes null after the delete. The null tests
// in the hooks depend on this, and a second call on the same pointer does nothing.
template <class T>
void Delete(T*& p) {
    delete p;
    p = nullptr;
}

// Shared by boot frames and ordinary frames. In run mode 1 the saved screen is drawn first, so
// that the scenes lie over it. Slots go in ascending order and empty ones are skipped; the tasks
// of a slot run between its BeginSlot and DrawSlot.
void FrameDrawPhase() {
    if (gTaskManager->GetRunMode() == 1) {
        gGeFrameManager->DrawSavedScreen();
    }
    for (int slot = 0; slot < SceneManager::kSlots; ++slot) {
        if (gSceneManager->GetScene(slot) != nullptr) {
            gSceneManager->BeginSlot(slot);
            gTaskManager->RunSceneSlot(slot);
            gSceneManager->DrawSlot(slot);
        }
    }
    gTaskManager->EndFrame();
}

}  // namespace

bool IsDiscRemoved() {
    return gDiscRemoved != 0;
}

void ClearDiscRemoved() {
    gDiscRemoved = 0;
}

bool IsDiscReady() {
    return gDiscReady != 0;
}

// The host setting that picks the first request of a run.
static const host::SettingKey kFirstRequestKey{"standard.first_request"};

int32_t AppSystem::FirstRequest() {
    const std::string v = host::setting(kFirstRequestKey.key, "");
    if (!v.empty()) {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        // The whole text must be a decimal number from 0 to kRequests - 1. "3x" fails on the
        // trailing character, "-1" on the lower bound, and a text without digits leaves end at the
        // start. An overflowing number is clamped by strtol and fails the upper bound. All of
        // these fall through to the built-in first request.
        if (end != v.c_str() && *end == '\0' && n >= 0 && n < GameFlowRequest::kRequests) {
            return static_cast<int32_t>(n);
        }
    }
    return kFirstRequest;
}

void AppSystem::Init() {
    AppGameRecord::Clear();
    exitCallback_ = sceKernelCreateCallback("exit", &ExitCallback, nullptr);
    sceKernelRegisterExitCallback(exitCallback_);
    discCallback_ = sceKernelCreateCallback("DVDUMD", &DiscCallback, nullptr);
    sceUmdRegisterUMDCallBack(discCallback_);

    GetMemoryManager().Init();
    // Everything created up to the matching MemPopHeap comes from the instance heap. Start, End
    // and Term push the same heap around their own work.
    MemPushHeap(MemRootHeap(kHeapInstance));

    InputManager::SetFramesPerTickSource(&FramesPerTick);
    MenuFrameStepSetSource(&FramesPerTick);
    gInputManager = new InputManager;
    gInputManager->Init();
    // The language is forced to 0, Japanese, whatever the settings say, while the enter button is
    // the one the input manager holds. This must therefore follow the manager's Init.
    sceImposeSetLanguageMode(0, gInputManager->GetEnterButton());

    // Zero means that there is no disc in the drive, so start-up waits here until one is inserted.
    if (sceUmdCheckMedium() == 0) {
        sceUmdWaitDriveStat(PSP_UMD_PRESENT);
    }
    // A negative result is an error, and activation is tried again until it is accepted. The wait
    // after it holds start-up until the drive is ready.
    while (sceUmdActivate(1, "disc0:") < 0) {
    }
    sceUmdWaitDriveStat(PSP_UMD_READY);
    // The flag is set by hand because the plain wait above does not run callbacks, so DiscCallback
    // may not have seen the ready state yet.
    gDiscReady = 1;

    gModuleSet = new ModuleSet;
    gModuleSet->LoadAll();

    gGameFlowRequest = new GameFlowRequest;
    gGameFlowRequest->pending = 0;
    gMissionManager = new MissionManager;
    MissionManager::SetSwitchWaitHook(&SwitchWait);
    gTaskManager = new TaskManager;
    TaskManager::SetDialogMemoryHooks(&DialogRelease, &DialogRefill);
    TaskManager::SetGeSyncHook(&GeSync);
    MsgDialogApi dialogApi;
    dialogApi.initStart = &MsgDialogStart;
    dialogApi.update = &sceUtilityMsgDialogUpdate;
    dialogApi.abort = &sceUtilityMsgDialogAbort;
    dialogApi.shutdownStart = &sceUtilityMsgDialogShutdownStart;
    dialogApi.getStatus = &sceUtilityMsgDialogGetStatus;
    TaskManager::SetMsgDialogApi(dialogApi);
    BindStorageTaskRows();
    BindMenuTaskRows();
    BindSmallTaskRows();
    BindTrialInstaller();

    // Display lists live in a block of their own, outside the heaps.
    listBlock_ = sceKernelAllocPartitionMemory(kPartitionUser, "GeDisplayLists", PSP_SMEM_Low,
                                               GeFrameManager::ListMemorySize(), nullptr);
    wqSetGeSink(&gGeSink);
    gGeFrameManager = new GeFrameManager;
    gGeFrameManager->Init(&gFrameDevice, sceKernelGetBlockHeadAddr(listBlock_));

    wqMatStackInit(&gWorldStack, gWorldMatrices, 32);
    std::memset(&gWorldMatrices[32], 0xEF, sizeof gWorldMatrices[32]);
    wqRegisterMatrixBuffer(gSecondBuffer, 32);

    gSceneManager = new SceneManager;
    gSceneManager->Init();
    SceneManager::SetSlotBeginHook(&SlotBegin);
    SceneManager::SetSlotEndHook(&SlotEnd);
    // The boot frames draw too (the start mission's loading animation): the screens reach the
    // scenes from the start.
    ScreenDrawDepthSetSource(
        [] { return gGeFrameManager != nullptr ? gGeFrameManager->GetDrawDepth() : -1.0f; });
    // The link stays installed after Term deletes the scene manager, so the pointer is tested on
    // each call and objects offered without a manager are ignored.
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        if (gSceneManager != nullptr) {
            gSceneManager->LinkObjects(objects);
        }
    });
    gCameraSet = new CameraSet;
    gLightSetTable = new LightSetTable;
    LightSet::SetWorldStack(&gWorldStack);
    gDecompressWorker = new DecompressWorker;
    gDecompressWorker->Start();
    // Set before the texture manager exists and cleared in Term only after it is deleted, so the
    // wait for the GE is available for its whole life.
    TextureSetGeWait(&GeDrawIdle);
    gTextureManager = new TextureManager;
    gTextureManager->Init();
    ResourceSetSetModelReader(ModelReader());
    gFileDevice = new FileDevice;
    gFileManager = new FileManager;
    gFileManager->Init();
    // The file manager is given the very flag that DiscCallback raises, so a removal needs no
    // further call to reach it.
    FileManager::SetDiscChangedFlag(&gDiscRemoved);
    FileManager::SetTextDialog(&TextDialog);
    // The season data reads file 298 through the file layer.
    sim_set_archive_source(&FileLoadedData);
    gDraw2DContext = new Draw2DContext;
    gScreenFade = new ScreenFade;
    gScreenFade->Init();
    gTutorialTrigger = new TutorialTrigger;
    MemPopHeap();

    std::printf("total:%08x max:%08x\n", static_cast<unsigned>(sceKernelTotalFreeMemSize()),
                static_cast<unsigned>(sceKernelMaxFreeMemSize()));
    std::fflush(stdout);

    // Registered last, when the file layer that StickCallback calls into is in place. The devctl
    // takes the callback id through its input buffer, so a copy is passed by address.
    stickCallback_ = sceKernelCreateCallback("FatmsCallBack", &StickCallback, nullptr);
    SceUID id = stickCallback_;
    sceIoDevctl("fatms0:", kStickRegister, &id, sizeof id, nullptr, 0);
}

// A shorter form of Frame for the time before Start. It leaves out the volatile heap and the photo
// texture, which Start sets up, and also input, sound and the advance of the fade, though the fade
// is still drawn.
void AppSystem::BootFrame() {
    gGeFrameManager->BeginFrame();
    gTaskManager->ApplyPendingMode();
    wqMatStackReset(&gWorldStack);
    gFileManager->Update();
    gGameFlowRequest->Step();
    gMissionManager->Update();
    gTaskManager->Update();
    gMissionManager->LateUpdate();
    gGeFrameManager->EndUpdate();
    gGeFrameManager->BeginDraw();
    FrameDrawPhase();
    gScreenFade->Draw();
    gGeFrameManager->EndDraw();
    gGeFrameManager->Present();
}

bool AppSystem::BootLoop() {
    while (gGameFlowRequest->bootDone == 0) {
        BootFrame();
    }
    // The first request is placed only when the boot is done, and the next Step that can see it
    // runs in Frame, after Start has finished.
    gGameFlowRequest->Request(FirstRequest());
    return true;
}

// The second stage of set-up. It runs after the boot loop because some of its objects read files
// that were loaded during the boot. The instance heap is popped again before the season data is
// set up.
void AppSystem::Start() {
    MemPushHeap(MemRootHeap(kHeapInstance));
    gSystemFont = new SystemFont;
    gSystemFont->Init();
    // These hooks are in place before the heap is locked further down, so that font pages can be
    // loaded and dropped along with the volatile memory.
    VolatileHeap::SetFontPageHooks(
        [](CHeap* heap) {
            if (gSystemFont != nullptr) {
                gSystemFont->Load(heap);
            }
        },
        [] {
            if (gSystemFont != nullptr) {
                gSystemFont->Unload();
            }
        });
    UtilityForeignDrawSetHooks(
        [] {
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->BeginForeignDraw();
            }
        },
        [] {
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->EndForeignDraw();
            }
        });
    AppPkbInstallDrawServices();
    // The address is asked for on each call and not remembered, because the volatile heap can be
    // given up and taken back while the program runs.
    PersonNameSetSource([]() -> const void* { return GetVolatileHeap().GetSecondBlock(); });
    sim_set_person_name_source(
        [](int32_t person) { return reinterpret_cast<const uint16_t*>(PersonName(person)); });
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->Init();
    TaskPhotoStudioInstallServices();
    gRenderTextureHumanPhoto = new RenderTextureHumanPhoto;
    gRenderTextureHumanPhoto->Init();
    gEditEmblemManager = new EditEmblemManager;
    gEditEmblemManager->Init();
    // The picture textures take the edited emblems (the own club's in slot 0) from the manager.
    ImageSetEditedEmblemSetSource([](int32_t slot, int32_t large) -> const void* {
        if (gEditEmblemManager == nullptr) {
            return nullptr;
        }
        return large != 0 ? gEditEmblemManager->GetEmblemImage(slot)
                          : gEditEmblemManager->GetSmallEmblemImage(slot);
    });
    gEditFaceManager = new EditFaceManager;
    gEditFaceManager->Init();
    gImageSetPalettes = new ImageSetPalettes;
    gImageSetPalettes->Init();
    gImageArchiveHeaders = new ImageArchiveHeaders;
    gImageArchiveHeaders->Init();
    // The shared palettes point into files 21 and 46, which the start mission loaded.
    gPaletteSlots->LoadResident();
    gImageSetPalettes->Load();
    MemPopHeap();

    // The season data's start-up objects (the text match among them), then the cleared state.
    sim_static_init();
    sim_state_setup();
    // The hook and the first lock come before the power callback is registered, as that callback
    // starts suspending and resuming this heap as soon as it is active.
    VolatileHeap::SetUnlockHook(&BeforeVolatileUnlock);
    GetVolatileHeap().Lock();
    powerCallback_ = sceKernelCreateCallback("PowerCallBack", &PowerCallback, nullptr);
    scePowerRegisterCallback(0, powerCallback_);
}

bool AppSystem::Frame() {
    gGeFrameManager->BeginFrame();
    // When Step returns true, the frame is opened, closed and presented with nothing drawn. This
    // keeps the frame manager's calls paired while tasks, missions and input are skipped.
    if (GetVolatileHeap().Step()) {
        gGeFrameManager->EndUpdate();
        gGeFrameManager->BeginDraw();
        gGeFrameManager->EndDraw();
        gGeFrameManager->Present();
        return false;
    }
    // A requested mode takes effect here, ahead of the run mode tests below.
    gTaskManager->ApplyPendingMode();
    wqMatStackReset(&gWorldStack);
    // Run mode 1 holds back the fade, files, game flow and missions, while input, tasks, sound and
    // drawing go on. The same test further down skips the missions' late update, so a mission
    // never gets one half of its pair through this choice alone.
    if (gTaskManager->GetRunMode() == 1) {
        gInputManager->Update();
    } else {
        // The fade advances by display frames, not by ticks: with 2 frames per tick it moves 2
        // steps here, so its duration does not change with the tick rate.
        gScreenFade->Update(gTaskManager->GetFramesPerTick());
        gInputManager->Update();
        gFileManager->Update();
        gGameFlowRequest->Step();
        gMissionManager->Update();
    }
    gTaskManager->Update();
    if (gTaskManager->GetRunMode() != 1) {
        gMissionManager->LateUpdate();
    }
    sound_update();
    gRenderTextureHumanPhoto->Update();
    gGeFrameManager->EndUpdate();
    gGeFrameManager->BeginDraw();
    FrameDrawPhase();
    GetMemoryManager().Update();
    // Drawn after the scenes, so that the fade covers them.
    gScreenFade->Draw();
    gGeFrameManager->EndDraw();
    gGeFrameManager->Present();
    return false;
}

// Undoes Start, with the power callback removed first so that no suspend or resume notice reaches
// the heap while it is being unlocked.
void AppSystem::End() {
    scePowerUnregisterCallback(0);
    sceKernelDeleteCallback(powerCallback_);
    // The unlock hook waits for drawing and saves the screen through the GE frame manager, which
    // therefore has to outlive this call; Term deletes it.
    GetVolatileHeap().Unlock();
    sound_term();
    MemPushHeap(MemRootHeap(kHeapInstance));
    gImageArchiveHeaders->Term();
    Delete(gImageArchiveHeaders);
    gImageSetPalettes->Term();
    Delete(gImageSetPalettes);
    gEditFaceManager->Term();
    Delete(gEditFaceManager);
    // The source reads from the emblem manager, so it is taken away before the manager is torn
    // down.
    ImageSetEditedEmblemSetSource(nullptr);
    gEditEmblemManager->Term();
    Delete(gEditEmblemManager);
    gRenderTextureHumanPhoto->Term();
    Delete(gRenderTextureHumanPhoto);
    gPaletteSlots->Term();
    Delete(gPaletteSlots);
    gSystemFont->Term();
    // This also leaves gSystemFont null, which turns the font page hooks still set on the volatile
    // heap into calls that do nothing.
    Delete(gSystemFont);
    MemPopHeap();
}

// Undoes Init. The stick callback goes first, because it calls into the file layer that is
// dismantled below.
void AppSystem::Term() {
    SceUID id = stickCallback_;
    sceIoDevctl("fatms0:", kStickUnregister, &id, sizeof id, nullptr, 0);
    sceKernelDeleteCallback(stickCallback_);
    MemPushHeap(MemRootHeap(kHeapInstance));
    // Missions and tasks go before the managers they use.
    if (gMissionManager != nullptr) {
        gMissionManager->EndCurrent();
    }
    for (int row = 0; row < TaskManager::kRows; ++row) {
        gTaskManager->DeleteTask(row, 0);
    }
    Delete(gTutorialTrigger);
    gScreenFade->Term();
    Delete(gScreenFade);
    Delete(gDraw2DContext);
    // Files still hold registered textures: release them while the texture manager lives.
    sim_set_archive_source(nullptr);
    gFileManager->ReleaseAll();
    gTextureManager->Term();
    Delete(gTextureManager);
    TextureSetGeWait(nullptr);
    gFileManager->Term();
    Delete(gFileManager);
    FileManager::SetDiscChangedFlag(nullptr);
    FileManager::SetTextDialog(nullptr);
    Delete(gFileDevice);
    gDecompressWorker->Stop();
    Delete(gDecompressWorker);
    gInputManager->Term();
    Delete(gInputManager);
    InputManager::SetFramesPerTickSource(nullptr);
    MenuFrameStepSetSource(nullptr);
    UtilityForeignDrawSetHooks(nullptr, nullptr);
    AppPkbRemoveDrawServices();
    Delete(gLightSetTable);
    Delete(gCameraSet);
    gSceneManager->Term();
    Delete(gSceneManager);
    gGeFrameManager->Term();
    Delete(gGeFrameManager);
    wqSetGeSink(nullptr);
    // Deleted late, because the frame step source and the text dialog hook call into the task
    // manager; both have been cleared by now.
    Delete(gTaskManager);
    Delete(gMissionManager);
    Delete(gGameFlowRequest);
    gModuleSet->UnloadAll();
    Delete(gModuleSet);
    MemPopHeap();
    // Only a positive id is a real block, as a failed allocation leaves a negative error code. The
    // block holds the display lists, so it is freed after the frame manager is gone.
    if (listBlock_ > 0) {
        sceKernelFreePartitionMemory(listBlock_);
    }
    listBlock_ = 0;
    // Comes after the last Delete, since the managers were allocated from the heaps it ends.
    GetMemoryManager().Term();
    sceUmdUnRegisterUMDCallBack(discCallback_);
    sceKernelDeleteCallback(discCallback_);
}

int StandardMain(int, char**) {
    AppSystem app;
    app.Init();
    if (app.BootLoop()) {
        app.Start();
        while (!app.Frame()) {
        }
        app.End();
    }
    app.Term();
    return 0;
}

namespace {

int UserMain(SceSize args, void* argp) {
    gCLibraryHeap =
        sceKernelAllocPartitionMemory(kPartitionUser, "UserSbrk", PSP_SMEM_LowAligned,
                                      kCLibraryHeapSize, reinterpret_cast<void*>(uintptr_t{4096}));
    // The argument block: NUL-terminated strings one after another, at most 20.
    char* argv[kMaxArgs + 1] = {};
    int argc = 0;
    char* block = static_cast<char*>(argp);
    SceSize offset = 0;
    // As an example, the 9 bytes "ab", NUL, "cde", NUL, "f", NUL give offsets 0, 3 and 7; the next
    // offset is 9, equal to args, and the loop ends with argc 3. The search is limited to the
    // bytes left, so it stays within the block. Null argp gives argc 0.
    while (block != nullptr && offset < args && argc < kMaxArgs) {
        argv[argc++] = block + offset;
        const void* nul = std::memchr(block + offset, 0, args - offset);
        if (nul == nullptr) {
            break;
        }
        offset = static_cast<SceSize>(static_cast<const char*>(nul) - block) + 1;
    }
    // The array has 21 slots, so the closing null fits even after 20 arguments.
    argv[argc] = nullptr;
    const int result = StandardMain(argc, argv);
    sceKernelExitThread(result);
    return result;
}

}  // namespace

// Returns as soon as the thread is started; the program itself runs there. The thread gets
// priority 32 and a stack of 102400 bytes, and the VFPU attribute is what allows it to use the
// vector unit.
int module_start(SceSize args, void* argp) {
    sceKernelSetCompiledSdkVersion(kSdkVersion);
    sceKernelSetCompilerVersion(kCompilerVersion);
    const SceUID thread = sceKernelCreateThread(
        "user_main", &UserMain, 32, 102400, PSP_THREAD_ATTR_USER | PSP_THREAD_ATTR_VFPU, nullptr);
    if (thread >= 0) {
        sceKernelStartThread(thread, args, argp);
    }
    return 0;
}

int module_stop(SceSize, void*) {
    // Only a positive id names a block. Clearing it afterwards keeps a second call from freeing
    // the same block again.
    if (gCLibraryHeap > 0) {
        sceKernelFreePartitionMemory(gCLibraryHeap);
    }
    gCLibraryHeap = 0;
    return 0;
}
