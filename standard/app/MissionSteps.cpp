#include "standard/app/MissionSteps.h"

#include <cstdio>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/ScreenFade.h"

#if __has_include("standard/app/TaskMenuResident.h")
#include "standard/app/TaskMenuResident.h"
#define MISSION_HAS_RESIDENT 1
#endif
#if __has_include("standard/app/TaskSystemDialog.h")
#include "standard/app/TaskSystemDialog.h"
#define MISSION_HAS_DIALOG 1
#endif
#if __has_include("standard/app/TaskPanel.h")
#include "standard/app/TaskPanel.h"
#define MISSION_HAS_PANEL 1
#endif
#if __has_include("standard/app/TaskHtmlViewer.h")
#include "standard/app/TaskHtmlViewer.h"
#define MISSION_HAS_WEB_VIEWER 1
#endif
#if __has_include("standard/app/MenuOpeners.h")
#define MISSION_HAS_OPENERS 1
#endif

namespace {

constexpr int32_t kMenuRow = 1;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kPanelRow = 13;
constexpr int32_t kWebViewerRow = 21;
constexpr int32_t kDialogRow = 25;
constexpr float kFadeSeconds = 0.2f;

TaskBase* Row(int32_t row) {
    return gTaskManager != nullptr ? gTaskManager->GetTask(row) : nullptr;
}

TaskBase* CreateRow(int32_t row) {
    return gTaskManager != nullptr ? gTaskManager->CreateTask(row, 0, nullptr) : nullptr;
}

#ifndef MISSION_HAS_DIALOG
// Until the dialog task exists, a message counts as open from its request to its close.
int32_t gFallbackDialogKind = 0;
bool gFallbackDialogClosed = true;
#endif

}  // namespace

void MissionOpenMenu(int32_t menu) {
    TaskBase* task = Row(kMenuRow);
    if (task == nullptr) {
        task = CreateRow(kMenuRow);
    }
#ifdef MISSION_HAS_OPENERS
    if (task != nullptr) {
        static_cast<TaskMenu*>(task)->OpenMenu(menu);
    }
#else
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr, "flow: menu %d not opened: the menu openers are not built\n",
                     static_cast<int>(menu));
    }
#endif
}

bool MissionMenuRunning() {
    return Row(kMenuRow) != nullptr;
}

void MissionFadeIn() {
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeIn(0, kFadeSeconds);
    }
}

void MissionFadeOut() {
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeOut(0, kFadeSeconds);
    }
}

void MissionCover() {
    if (gScreenFade != nullptr) {
        gScreenFade->Cover(0);
    }
}

void MenuStepOpen(int32_t menu) {
    MissionOpenMenu(menu);
    MissionFadeIn();
}

bool MenuStepClosed() {
    if (MissionMenuRunning()) {
        return false;
    }
    MissionFadeOut();
    return true;
}

bool MenuStepCovered() {
    return gScreenFade == nullptr || gScreenFade->IsCovered();
}

void MissionResidentCreate(int32_t background, bool showTopBar) {
    TaskBase* task = CreateRow(kResidentRow);
#ifdef MISSION_HAS_RESIDENT
    if (task != nullptr) {
        auto* resident = static_cast<TaskMenuResident*>(task);
        if (background >= 0) {
            resident->SetBackground(background);
        }
        if (!showTopBar) {
            resident->ShowTopBar(false);
        }
    }
#else
    (void)task;
    (void)background;
    (void)showTopBar;
#endif
}

bool MissionResidentReady() {
#ifdef MISSION_HAS_RESIDENT
    TaskBase* task = Row(kResidentRow);
    return task != nullptr && static_cast<TaskMenuResident*>(task)->IsReady();
#else
    return true;
#endif
}

void MissionResidentSetFigures(int32_t a, int32_t b) {
#ifdef MISSION_HAS_RESIDENT
    if (TaskBase* task = Row(kResidentRow)) {
        static_cast<TaskMenuResident*>(task)->SetTopBarFigures(a, b);
    }
#else
    (void)a;
    (void)b;
#endif
}

void MissionDialogRequest(int32_t kind) {
#ifdef MISSION_HAS_DIALOG
    if (TaskBase* task = Row(kDialogRow)) {
        static_cast<TaskSystemDialog*>(task)->SetRequest(kind);
    }
#else
    if (kind != gFallbackDialogKind) {
        gFallbackDialogKind = kind;
        gFallbackDialogClosed = kind == 0;
    }
#endif
}

int32_t MissionDialogPhase() {
#ifdef MISSION_HAS_DIALOG
    TaskBase* task = Row(kDialogRow);
    return task != nullptr ? static_cast<TaskSystemDialog*>(task)->GetPhase() : 0;
#else
    return gFallbackDialogClosed ? 3 : 1;
#endif
}

int32_t MissionDialogResult() {
#ifdef MISSION_HAS_DIALOG
    TaskBase* task = Row(kDialogRow);
    return task != nullptr ? static_cast<TaskSystemDialog*>(task)->GetResult() : -1;
#else
    return -1;
#endif
}

void MissionDialogClose() {
#ifdef MISSION_HAS_DIALOG
    if (TaskBase* task = Row(kDialogRow)) {
        static_cast<TaskSystemDialog*>(task)->Close();
    }
#else
    gFallbackDialogClosed = true;
#endif
}

void MissionPanelCreate(int32_t variant) {
    TaskBase* task = CreateRow(kPanelRow);
#ifdef MISSION_HAS_PANEL
    if (task != nullptr) {
        static_cast<TaskPanel*>(task)->CreatePanel(variant);
    }
#else
    (void)task;
    (void)variant;
#endif
}

void MissionPanelSetVisible(bool visible) {
#ifdef MISSION_HAS_PANEL
    if (TaskBase* task = Row(kPanelRow)) {
        static_cast<TaskPanel*>(task)->SetVisible(visible);
    }
#else
    (void)visible;
#endif
}

void MissionPanelSetContent(int32_t a, int32_t b) {
#ifdef MISSION_HAS_PANEL
    if (TaskBase* task = Row(kPanelRow)) {
        static_cast<TaskPanel*>(task)->SetContent(a, b);
    }
#else
    (void)a;
    (void)b;
#endif
}

void MissionWebViewerStart() {
#ifdef MISSION_HAS_WEB_VIEWER
    if (TaskBase* task = Row(kWebViewerRow)) {
        static_cast<TaskHtmlViewer*>(task)->startFlag = 1;
    }
#endif
}

bool MissionWebViewerFinished() {
#ifdef MISSION_HAS_WEB_VIEWER
    TaskBase* task = Row(kWebViewerRow);
    return task == nullptr || static_cast<TaskHtmlViewer*>(task)->finishedFlag != 0;
#else
    return true;
#endif
}
