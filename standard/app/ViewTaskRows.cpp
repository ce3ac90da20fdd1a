/*
 * Hosts views, photos and menu screens as tasks, so that the task calls drive objects built
 * elsewhere. The face preview and the club views are published through global pointers, which are
 * null while no host has set them. Panels and plain screens come from registered maker functions
 * and are held by node id rather than by pointer. Loading is not waited for: the showcase file and
 * the club photo are polled for readiness, and a call that comes too early is either refused or
 * kept for later.
 */
#include "standard/app/ViewTaskRows.h"

#include <cstring>

#include "platform/ge/Ge.h"
#include "standard/app/PlainScreenStandIn.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"

FaceEditPreview* gFaceEditPreview = nullptr;
ClubModelView* gUniformEditView = nullptr;
ClubModelView* gEditTopView = nullptr;

namespace {

TaskPanel::PanelMaker gPanelMaker = nullptr;
TaskPanel::PanelContent gPanelContent = nullptr;
TaskSimpleScreen::ScreenMaker gScreenMaker = nullptr;

// Adds a node made by `make` with the task's next node id; -1 when none was made.
template <class Make>
int32_t AddMadeNode(TaskBase* task, CHeap* heap, Make make) {
    // The counter advances only when a node was made, so a failed make leaves the id free for the
    // next one. The node joins the list before Create runs, and the heap scope covers both making
    // and Create.
    const int32_t id = task->nextNodeId;
    HeapScope scope(heap);
    MenuScreen* node = make(id);
    if (node == nullptr) {
        return -1;
    }
    ++task->nextNodeId;
    task->nodes.Append(&node->link, node);
    node->Create();
    return id;
}

// "MODE", or the work heap while there is none.
CHeap* ViewHeap(const TaskBase* task) {
    CHeap* mode = MemRootHeap(kHeapMode);
    return mode != nullptr ? mode : task->workHeap;
}

}  // namespace

// Row 10.

TaskFaceEditPreview::TaskFaceEditPreview(int32_t row, int32_t argument, int32_t priorityList,
                                         CHeap* workHeap, int32_t creatorRow,
                                         int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    gFaceEditPreview = &preview;
}

TaskFaceEditPreview::~TaskFaceEditPreview() {
    // Another preview task may have published itself since; its pointer must survive this one's
    // end.
    if (gFaceEditPreview == &preview) {
        gFaceEditPreview = nullptr;
    }
}

void TaskFaceEditPreview::Update() {
    if (enabled != 0) {
        preview.Step();
    }
}

void TaskFaceEditPreview::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        preview.Draw();
    }
}

// The argument is ignored: the block is zero whatever is passed. The step follows at once, even
// while enabled is 0 and Update would skip it.
void TaskFaceEditPreview::SetFaceParams(int32_t /*zero*/) {
    const uint8_t zero[FaceEditPreview::kParamsSize] = {};
    preview.SetParams(zero);
    preview.Step();
}

void TaskFaceEditPreview::GetFaceParams(uint8_t out[FaceEditPreview::kParamsSize]) const {
    preview.GetParams(out);
}

// Rows 11 and 12.

TaskClubView::TaskClubView(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                           int32_t creatorRow, int32_t creatorArgument, ClubModelView** published)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument),
      published_(published) {}

void TaskClubView::Init() {
    const ClubRecord& own = sim_state().own.club_record;
    const int32_t club = own.club_id;
    view.Build(club, club == kSimOwnClubAlias ? &own : sim_club_record(club));
    *published_ = &view;
}

void TaskClubView::Term() {
    view.TearDown();
    if (*published_ == &view) {
        *published_ = nullptr;
    }
}

void TaskClubView::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        view.Draw();
    }
}

TaskUniformEdit3D::TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList,
                                     CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskClubView(row, argument, priorityList, workHeap, creatorRow, creatorArgument,
                   &gUniformEditView) {}

TaskEditTop3D::TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                             int32_t creatorRow, int32_t creatorArgument)
    : TaskClubView(row, argument, priorityList, workHeap, creatorRow, creatorArgument,
                   &gEditTopView) {}

// Row 14.

void TaskModelShowcase::Init() {
    file = QlvManager::LoadSetPack(nullptr, kFile, ViewHeap(this), 0);
}

void TaskModelShowcase::Term() {
    if (file != nullptr) {
        FileRelease(file);
        file = nullptr;
    }
}

bool TaskModelShowcase::IsReady() const {
    return FileBase::IsLoaded(file);
}

void TaskModelShowcase::Update() {
    if (IsReady() && enabled != 0) {
        // A full turn is 65536 units and takes 256 updates: 65280 + 256 is 65536, which the mask
        // brings back to 0.
        angle = (angle + 256) & 0xFFFF;
    }
}

void TaskModelShowcase::Draw(int /*sceneSlot*/) {
    if (IsReady() && enabled != 0) {
        ++draws;
    }
}

// Before the file is loaded the values are dropped, not kept, so the caller has to try again on
// false.
bool TaskModelShowcase::SetView(int32_t a, int32_t b) {
    if (!IsReady()) {
        return false;
    }
    view[0] = a;
    view[1] = b;
    return true;
}

// Row 15.

void TaskClubNenpyouPhoto::Init() {
    photo.Init(ViewHeap(this), nullptr);
}

void TaskClubNenpyouPhoto::Term() {
    photo.Term();
}

// pending[0] doubles as the marker: -1 means nothing waits, which is why Update resets just that
// slot after passing a request on.
void TaskClubNenpyouPhoto::Request(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (photo.IsReady()) {
        photo.Request(a, b, c, d);
        return;
    }
    pending[0] = a;
    pending[1] = b;
    pending[2] = c;
    pending[3] = d;
}

void TaskClubNenpyouPhoto::Update() {
    if (pending[0] != -1 && photo.IsReady()) {
        photo.Request(pending[0], pending[1], pending[2], pending[3]);
        pending[0] = -1;
    }
}

void TaskClubNenpyouPhoto::Draw(int sceneSlot) {
    // Run here as well, and before the visibility test, so a waiting request can reach the photo
    // even while drawFlag is 0.
    Update();
    if (drawFlag != 0 && sceneSlot == 1) {
        photo.Draw();
    }
}

// Row 16.

void TaskEndingPhoto::Init() {
    kind = argument;
    built = 1;
}

void TaskEndingPhoto::Term() {
    built = 0;
}

void TaskEndingPhoto::Draw(int /*sceneSlot*/) {
    if (drawFlag != 0 && built != 0) {
        ++draws;
    }
}

// Row 13.

void TaskPanel::SetPanelMaker(PanelMaker make, PanelContent contentHook) {
    gPanelMaker = make;
    gPanelContent = contentHook;
}

// A second call does nothing until Term resets panelId. A maker that returns null leaves it at -1,
// so the call can be repeated.
void TaskPanel::CreatePanel(int32_t variant) {
    if (panelId != -1 || variant < 0 || variant > 2) {
        return;
    }
    panelId = AddMadeNode(this, ViewHeap(this), [&](int32_t id) -> MenuScreen* {
        if (gPanelMaker != nullptr) {
            return gPanelMaker(this, id, ViewHeap(this), variant);
        }
        return new PlainScreenStandIn(this, id, ViewHeap(this));
    });
}

MenuScreen* TaskPanel::Panel() const {
    return panelId != -1 ? static_cast<MenuScreen*>(FindNode(panelId)) : nullptr;
}

void TaskPanel::SetVisible(bool visible) {
    if (MenuScreen* p = Panel()) {
        if (visible) {
            p->ClearFlags(MenuScreen::kFlagHidden);
        } else {
            p->SetFlags(MenuScreen::kFlagHidden);
        }
    }
}

// With no panel the values are only stored. The next SetPanelData that finds a panel and a hook
// passes them on: after SetContent(3, 5) the hook gets 3, 5 and the data.
void TaskPanel::SetContent(int32_t a, int32_t b) {
    content[0] = a;
    content[1] = b;
    if (gPanelContent != nullptr && Panel() != nullptr) {
        gPanelContent(Panel(), a, b, nullptr);
    }
}

void TaskPanel::SetPanelData(const void* panelData) {
    data = panelData;
    if (gPanelContent != nullptr && Panel() != nullptr) {
        gPanelContent(Panel(), content[0], content[1], panelData);
    }
}

void TaskPanel::Update() {
    MenuScreen* p = Panel();
    if (p == nullptr) {
        return;
    }
    // Only statuses 1 and 4 lead to a call; opening the panel is not done here, unlike in
    // TaskSimpleScreen.
    const int32_t status = p->GetStatus();
    if (status == 1) {
        p->Start();
    } else if (status == 4) {
        p->Close();
    }
}

void TaskPanel::Term() {
    if (panelId != -1) {
        DestroyNode(panelId);
        panelId = -1;
    }
}

// Row 5.

void TaskSimpleScreen::SetScreenMaker(ScreenMaker make) {
    gScreenMaker = make;
}

// The maker is read here, so one registered after Init has no effect on the screen this task
// already made.
void TaskSimpleScreen::Init() {
    screenId = AddMadeNode(this, workHeap, [&](int32_t id) -> MenuScreen* {
        if (gScreenMaker != nullptr) {
            return gScreenMaker(this, id, workHeap);
        }
        return new PlainScreenStandIn(this, id, workHeap);
    });
}

MenuScreen* TaskSimpleScreen::Screen() const {
    return screenId != -1 ? static_cast<MenuScreen*>(FindNode(screenId)) : nullptr;
}

void TaskSimpleScreen::Update() {
    MenuScreen* s = Screen();
    // The status is the only guard against starting twice, so the screen must leave 1 after this.
    if (s != nullptr && s->GetStatus() == 1) {
        s->Start();
        s->ResetDecision();
        s->SetSortLayer(240);
        s->Open();
    }
}

void TaskSimpleScreen::Term() {
    if (screenId != -1) {
        // Waits until the graphics engine has finished its queued lists, since they may still read
        // memory that destroying the screen frees.
        sceGeDrawSync(0);
        DestroyNode(screenId);
        screenId = -1;
    }
}
