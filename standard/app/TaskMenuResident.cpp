/*
 * Runs the shared top bar and background, picked by a kind number from the kKinds table.
 * SetBackground obtains a heap, adds the screens to it as nodes and keeps their ids in screenIds_,
 * index 0 for the bar and 2 for the background. Update waits until the screens are loaded and
 * starts them together, after which IsReady depends on the background alone. The remaining calls
 * find their screen through GetScreen and do nothing, or return a fixed answer, when it is absent.
 */
#include "standard/app/TaskMenuResident.h"

#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/ResidentBgBackground.h"
#include "standard/ui/ResidentLayoutBackground.h"
#include "standard/ui/TopBar.h"

namespace {

enum BackgroundScreen { kNone, kLayout, kImage };

// One row describes the setup of one kind. Both numbers are always passed on, but image has an
// effect only with a picture background and variant only with a layout background.
struct KindRow {
    uint32_t heapSize;
    bool fromTop;
    bool topBar;
    BackgroundScreen screen;
    int32_t image;
    int32_t variant;
};

// The index is the kind itself, so the order of the rows matters. Kind 2, for example, takes
// 194560 bytes from the top of the parent heap and shows a top bar over picture 9.
const KindRow kKinds[11] = {
    {716800, false, true, kLayout, 40, 1},  {194560, false, true, kImage, 40, 4},
    {194560, true, true, kImage, 9, 4},     {194560, true, false, kImage, 9, 4},
    {194560, false, true, kImage, 9, 4},    {194560, false, false, kImage, 9, 4},
    {409600, false, false, kLayout, 40, 2}, {409600, false, true, kImage, 40, 4},
    {409600, false, false, kImage, 18, 4},  {716800, false, false, kLayout, 40, 1},
    {409600, false, false, kImage, 40, 4},
};

// Sort layers of the three screens once they start.
constexpr int32_t kStartLayer[3] = {56, 200, 0};

}  // namespace

// The dynamic_cast gives null both when row 2 has no task and when a task of another class is
// bound there, so callers have to test the result.
TaskMenuResident* GetMenuResidentTask() {
    return dynamic_cast<TaskMenuResident*>(TaskRow(2));
}

TaskMenuResident::TaskMenuResident(int32_t row, int32_t argument, int32_t priorityList,
                                   CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument),
      parentHeap_(MemRootHeap(kHeapMode)) {
    sceneMask = 0x41;
}

TaskMenuResident::~TaskMenuResident() {
    FreeHeap();
}

void TaskMenuResident::Term() {
    FreeHeap();
}

CHeap* TaskMenuResident::CreateHeap(const char* name, uint32_t size, uint32_t alignment,
                                    bool fromTop) {
    // An existing heap is returned as it is, and the requested size, name and end are ignored
    // until FreeHeap has run.
    if (block_ != nullptr) {
        return &heap_;
    }
    if (parentHeap_ == nullptr) {
        return nullptr;
    }
    HeapScope scope(parentHeap_);
    void* block = fromTop ? MemAllocTopAligned(size, alignment, "TaskMenuResident", 0)
                          : MemAllocAligned(size, alignment, "TaskMenuResident", 0);
    if (block == nullptr) {
        return nullptr;
    }
    block_ = block;
    heap_.Init(parentHeap_, name, 0x40000, block, size, alignment);
    return &heap_;
}

// Term and the destructor both call this; clearing block_ makes the second call do nothing. The
// heap is ended before the block it manages is freed.
void TaskMenuResident::FreeHeap() {
    if (block_ == nullptr) {
        return;
    }
    heap_.Term();
    MemFree(block_);
    block_ = nullptr;
}

int32_t TaskMenuResident::SetBackground(int32_t kind) {
    if (kind >= 0 && kind <= 10) {
        const KindRow& k = kKinds[kind];
        CHeap* heap = CreateHeap("RESIDENT_ACT", k.heapSize, 16, k.fromTop);
        // Without a block of their own the screens are still created, in the task's work heap.
        if (heap == nullptr) {
            heap = workHeap;
        }
        screenIds_[0] = k.topBar ? AddNode<TopBar>(heap) : -1;
        screenIds_[2] = k.screen == kLayout ? AddNode<ResidentLayoutBackground>(heap)
                                            : AddNode<ResidentBgBackground>(heap);
        // The ids must be stored before this call, because it looks up the new background through
        // screenIds_[2].
        const int32_t selected = SelectBackgroundImage(k.image, k.variant);
        backgroundKind_ = kind;
        layerState_ = 0;
        return selected;
    }
    // Kind 11 means no screens. Update then finds nothing to wait for and sets layerState_ to 1,
    // so IsReady soon answers true.
    if (kind == 11) {
        screenIds_[0] = -1;
        screenIds_[2] = -1;
    }
    backgroundKind_ = kind;
    layerState_ = 0;
    return 0;
}

void TaskMenuResident::Update() {
    if (layerState_ != 0) {
        return;
    }
    // One screen that has not reached status 1 holds back all the others; the check is repeated on
    // the next update, and an absent screen is passed over.
    for (int32_t i = 0; i < 3; ++i) {
        if (screenIds_[i] == -1) {
            continue;
        }
        MenuScreen* s = GetScreen(i);
        if (s == nullptr || s->GetStatus() != 1) {
            return;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (MenuScreen* s = GetScreen(i)) {
            s->Start();
            s->SetSortLayer(kStartLayer[i]);
        }
    }
    layerState_ = 1;
}

bool TaskMenuResident::IsReady() const {
    return layerState_ == 1 && IsBackgroundSettled();
}

// The cast to MenuScreen is unchecked, so screenIds_ may hold only ids of nodes that are screens.
// GetTopBar relies in the same way on index 0 being a TopBar.
MenuScreen* TaskMenuResident::GetScreen(int32_t index) const {
    if (index < 0 || index > 2 || screenIds_[index] == -1) {
        return nullptr;
    }
    return static_cast<MenuScreen*>(FindNode(screenIds_[index]));
}

TopBar* TaskMenuResident::GetTopBar() const {
    return static_cast<TopBar*>(GetScreen(0));
}

// Hiding only sets the no-draw flag: the bar stays in place and still takes dates and funds.
void TaskMenuResident::ShowTopBar(bool show) {
    if (TopBar* bar = GetTopBar()) {
        if (show) {
            bar->ClearFlags(MenuScreen::kFlagNoDraw);
        } else {
            bar->SetFlags(MenuScreen::kFlagNoDraw);
        }
    }
}

void TaskMenuResident::UpdateTopBarDate() {
    const SeasonDate& d = sim_state().date;
    SetTopBarDate(d.year_index, d.month, d.week, d.half);
}

void TaskMenuResident::SetTopBarDate(int32_t year, int32_t month, int32_t week, int32_t half) {
    if (TopBar* bar = GetTopBar()) {
        bar->SetDate(year, month, week, half);
    }
}

int32_t TaskMenuResident::SetTopBarFunds(int32_t amount, int32_t animate, int32_t countUp) {
    TopBar* bar = GetTopBar();
    return bar != nullptr ? bar->SetFunds(amount, animate, countUp) : 0;
}

void TaskMenuResident::AddTopBarFunds(int32_t amount, int32_t animate, int32_t countUp) {
    if (TopBar* bar = GetTopBar()) {
        bar->AddFunds(amount, animate, countUp);
    }
}

void TaskMenuResident::SetTopBarFigures(int32_t a, int32_t b) {
    if (TopBar* bar = GetTopBar()) {
        bar->SetColours(a, b);
    }
}

// Without a top bar the answer is 7, not 0, so a caller waiting for a particular status must allow
// for it.
int32_t TaskMenuResident::GetTopBarStatus() const {
    TopBar* bar = GetTopBar();
    return bar != nullptr ? bar->GetStatus() : 7;
}

void TaskMenuResident::SetTopBarPriority(int32_t layer) {
    if (TopBar* bar = GetTopBar()) {
        bar->SetSortLayer(layer);
    }
}

// The picture background takes the image (39 keeps, 40 none), the layout background the variant
// (3 and 4 keep); the answer is the number now asked for.
int32_t TaskMenuResident::SelectBackgroundImage(int32_t image, int32_t variant) {
    // The class of the background decides which number counts. If the screen is absent both casts
    // fail and the answer is 0.
    MenuScreen* s = GetScreen(2);
    if (auto* bg = dynamic_cast<ResidentBgBackground*>(s)) {
        bg->Request(image);
        return bg->GetRequested();
    }
    if (auto* layout = dynamic_cast<ResidentLayoutBackground*>(s)) {
        layout->Request(variant);
        return layout->GetRequested();
    }
    return 0;
}

// A missing background counts as settled; otherwise IsReady would never become true for a kind
// without one.
bool TaskMenuResident::IsBackgroundSettled() const {
    MenuScreen* s = GetScreen(2);
    if (auto* bg = dynamic_cast<ResidentBgBackground*>(s)) {
        return bg->IsSettled() != 0;
    }
    if (auto* layout = dynamic_cast<ResidentLayoutBackground*>(s)) {
        return layout->IsShowing() != 0;
    }
    return true;
}

// Both backgrounds ignore the two values; the answer is whether the plain quad stands in.
int32_t TaskMenuResident::BackgroundQuery(float /*x*/, float /*y*/) const {
    auto* s = dynamic_cast<ResidentScreenBase*>(GetScreen(2));
    return s != nullptr ? s->HasNoBackground() : 0;
}
