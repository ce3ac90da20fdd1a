/*
 * Registers the save, screenshot and data install tasks with the task manager and hands the
 * storage modules their callbacks: an emblem source, the volatile heap's dialog release and a
 * screen cover. The emblem manager and the screen fade are looked up when a callback runs, so
 * either may still be absent when the rows are bound.
 */
#include "standard/app/StorageTaskRows.h"

#include "platform/base/SettingKeys.h"
#include "standard/app/HtmlViewer.h"
#include "standard/app/TaskDataInstall.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskSaveLoad.h"
#include "standard/app/TaskScreenshot.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sys/DataInstall.h"
#include "standard/sys/SaveFiles.h"
#include "standard/ui/ScreenFade.h"

namespace {

const host::SettingKey kWebPageKey{kHtmlViewerPageSetting};

// State 0 counts as ready as well, so in that state the answer is yes even when no release has
// been made.
bool DialogMemoryReady() {
    VolatileHeap& heap = GetVolatileHeap();
    return heap.GetState() == 0 || heap.IsReleasedForDialog();
}

// The club's small emblem for the slot headers, from the emblem manager.
const uint8_t* SmallEmblem(uint32_t* size) {
    // Without a manager the caller gets null and `size` is left unwritten.
    if (gEditEmblemManager == nullptr) {
        return nullptr;
    }
    *size = EditEmblemManager::GetSmallEmblemSize(0);
    return gEditEmblemManager->GetSmallEmblem(0);
}

}  // namespace

void BindStorageTaskRows() {
    SaveSetEmblemSource(&SmallEmblem);
    TaskManager::BindRow(9, &CreateRowTask<TaskSaveLoad>);
    TaskManager::BindRow(17, &CreateRowTask<TaskScreenshot>);
    TaskManager::BindRow(18, &CreateRowTask<TaskDataInstall>);
    DataInstallHooks hooks;
    hooks.requestDialogRelease = [] { GetVolatileHeap().RequestDialogRelease(); };
    hooks.isReleasedForDialog = &DialogMemoryReady;
    hooks.endDialogRelease = [] { GetVolatileHeap().EndDialogRelease(); };
    hooks.cover = [](bool on) {
        if (gScreenFade == nullptr) {
            return;
        }
        if (on) {
            gScreenFade->StartFadeOut(0xFF000000u, 0.2f);
        } else {
            gScreenFade->StartFadeIn(0xFF000000u, 0.2f);
        }
    };
    DataInstallSetHooks(hooks);
}
