/*
 * Shows a web page in the system's viewer, driven by step_: 1 brings up the network libraries, 2
 * opens the viewer, 3 waits for it to quit, 4 asks for its shutdown, 5 waits for the end and takes
 * the libraries down, 6 is done. Start only arms this, and a call of Step makes at most one move.
 * While the viewer is visible, Draw links the draw object into the scene, and that object's own
 * Draw updates the viewer.
 */
#include "standard/app/HtmlViewer.h"

#include <cstdio>
#include <string>

#include "platform/base/HostOptions.h"
#include "platform/module/Module.h"
#include "platform/utility/NetLibraries.h"
#include "platform/utility/SystemParam.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/UtilityDialogBase.h"

namespace {

constexpr int kModules[] = {0x100, 0x102, 0x103, 0x104, 0x105, 0x106};
void (*gObserver)(const char*) = nullptr;

void Tell(const char* stage) {
    if (gObserver != nullptr) {
        gObserver(stage);
    }
}

}  // namespace

void HtmlViewer::SetStageObserver(void (*observer)(const char* stage)) {
    gObserver = observer;
}

HtmlViewer::HtmlViewer() = default;

HtmlViewer::~HtmlViewer() {
    drawObject_.groupLink.Unlink();
}

// Keeps only the pointer; the viewer is given this memory to work in, so it has to stay valid
// until step 5 has finished.
void HtmlViewer::Start(void* memory, uint32_t size, uint32_t mode) {
    started_ = 1;
    step_ = 1;
    memory_ = memory;
    memorySize_ = size;
    mode_ = mode;
}

// Lower layers come first, since HTTPS builds on SSL and HTTP, and HTTP on the network.
void HtmlViewer::BringUp() {
    for (const int m : kModules) {
        sceUtilityLoadModule(m);
    }
    sceNetInit(0x20000, 42, 0x1000, 42, 0x1000);
    sceNetInetInit();
    sceNetResolverInit();
    sceNetApctlInit(0x5400, 48);
    sceSslInit(0x28000);
    sceHttpInit(153600);
    sceHttpsInit(0, 0, 0, 0);
    sceHttpsLoadDefaultCert(0, 0);
    Tell("libraries up");
    sceHttpLoadSystemCookie();
    Tell("cookies loaded");
}

// Cookies are saved while HTTP is still up; then the layers end in the reverse order of BringUp.
void HtmlViewer::TearDown() {
    sceHttpSaveSystemCookie();
    Tell("cookies saved");
    sceHttpsEnd();
    sceHttpEnd();
    sceSslEnd();
    sceNetApctlTerm();
    sceNetResolverTerm();
    sceNetInetTerm();
    sceNetTerm();
    for (int i = static_cast<int>(sizeof kModules / sizeof kModules[0]) - 1; i >= 0; --i) {
        sceUtilityUnloadModule(kModules[i]);
    }
    Tell("libraries down");
}

void HtmlViewer::Fill() {
    const std::string page = host::setting(kHtmlViewerPageSetting, "");
    std::snprintf(url_, sizeof url_, "%s", page.c_str());
    int buttons = 0;
    if (sceUtilityGetSystemParamInt(PSP_SYSTEMPARAM_ID_INT_UNKNOWN, &buttons) != 0) {
        buttons = 0;
    }
    SceUtilityHtmlViewerParam& p = params_;
    // Fields not set below must be 0, on a second run too.
    p = SceUtilityHtmlViewerParam{};
    UtilityDialogBase(p.base, sizeof p, buttons);
    p.memaddr = guest::GuestPtr<void>(memory_);
    p.memsize = memorySize_;
    p.initialurl = url_;
    p.homeurl = url_;
    p.numtabs = 1;
    p.interfacemode = 1;
    p.options = 2;
    p.cookiemode = 3;
    p.unknown3 = mode_;
    p.textsize = 2;
    p.displaymode = 0;
}

void HtmlViewer::Step() {
    if (started_ == 0) {
        return;
    }
    switch (step_) {
        case 1:
            BringUp();
            Fill();
            step_ = 2;
            break;
        case 2:
            // A ready_ that says no keeps this step, and it is asked again at the next Step;
            // without one the viewer opens at once.
            if (ready_ != nullptr && !ready_()) {
                break;
            }
            if (sceUtilityHtmlViewerInitStart(&params_) != 0) {
                // The viewer cannot open: nothing to wait for.
                std::fprintf(stderr, "web page: the viewer does not start\n");
                TearDown();
                step_ = 6;
                break;
            }
            Tell("viewer started");
            // Unlinked first, so a second run cannot append a link that is still in a group.
            drawObject_.groupLink.Unlink();
            group_.Append(&drawObject_.groupLink, &drawObject_);
            step_ = 3;
            break;
        case 3:
            if (sceUtilityHtmlViewerGetStatus() == PSP_UTILITY_DIALOG_QUIT) {
                step_ = 4;
            }
            break;
        case 4:
            if (sceUtilityHtmlViewerGetStatus() == PSP_UTILITY_DIALOG_QUIT) {
                sceUtilityHtmlViewerShutdownStart();
                step_ = 5;
            }
            break;
        case 5: {
            const int s = sceUtilityHtmlViewerGetStatus();
            // The viewer may still use the libraries until it reports NONE, so they go down only
            // here.
            if (s == PSP_UTILITY_DIALOG_NONE) {
                Tell("viewer shut down");
                TearDown();
                drawObject_.groupLink.Unlink();
                step_ = 6;
            }
            break;
        }
        default:
            break;
    }
}

void HtmlViewer::Draw() {
    // Once Step has seen the quit, or while the viewer is not visible, nothing is linked, so no
    // update is drawn.
    if (step_ == 3 && sceUtilityHtmlViewerGetStatus() == PSP_UTILITY_DIALOG_VISIBLE &&
        gSceneManager != nullptr) {
        gSceneManager->LinkObjects(group_);
    }
}

// The viewer draws with the GE itself: the frame's work in flight is finished and the sprite
// batch closed around its update.
void HtmlViewer::DrawObject::Draw() {
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->BeginForeignDraw();
    }
    // The viewer is told how many vertical blanks a frame takes; 2 matches the fallback in
    // Present.
    sceUtilityHtmlViewerUpdate(gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2);
    if (gGeFrameManager != nullptr) {
        gGeFrameManager->EndForeignDraw();
    }
}
