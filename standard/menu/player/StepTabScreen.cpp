/*
 * Builds a row of step tabs from two layouts of one pack and moves an animated highlight between
 * them. OnStart binds the layouts and creates the control; SetStep then puts the highlight on a
 * tab or starts hiding it, and Update follows the running animation to its end. The step survives
 * a rebuild, while the layouts and the highlight do not. TaskPanel reaches the screens through the
 * functions registered at the end.
 */
#include "standard/menu/player/StepTabScreen.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskPanel.h"
#include "standard/sys/FileKinds.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kIdleAnimation = 0x10001;
constexpr int32_t kShowAnimation = 0x10002;
constexpr int32_t kHideAnimation = 0x10003;
constexpr int32_t kStartColor = 77;

// The "QLV" resource of the name in the loaded pack, bound on the heap; its item list.
QlvTextureSet* Bind(const FileBase* pack, const char* name, CHeap* heap, QlvItemList* items) {
    const auto* resource = dynamic_cast<const QlvResource*>(
        FileBase::IsLoaded(pack) ? FileFindResource(pack, "QLV", name) : nullptr);
    // An unloaded pack, an unknown name or a resource of another type ends here as null, with the
    // caller's item list untouched.
    if (resource == nullptr || resource->layout == nullptr) {
        std::fprintf(stderr, "layout %s of pack %d is missing\n", name,
                     static_cast<int>(StepTabScreen::kPack));
        return nullptr;
    }
    // The layout data begins with two 32-bit words: the guest address of the items, which needs
    // toHost before use, and their count.
    uint32_t first = 0;
    uint32_t count = 0;
    std::memcpy(&first, resource->layout, 4);
    std::memcpy(&count, resource->layout + 4, 4);
    *items = {static_cast<const uint8_t*>(guest::toHost(first)), static_cast<int32_t>(count)};
    return QlvManager::Instantiate(resource, heap);
}

// Without an instance or a player the end is 0, so a wait on it is over at once.
int32_t EndFrameOf(const DrawObjectQlvBase* instance) {
    const QlvAnimationPlayer* player =
        instance != nullptr ? instance->GetAnimationPlayer() : nullptr;
    return player != nullptr ? player->GetEndFrame() : 0;
}

}  // namespace

// The first number is the tab count and must match the length of the part list, here five for 20
// to 24.
const StepTabScreen::Layout StepTabScreen::kLayout = {5, 14, 2, {20, 21, 22, 23, 24}, {19, 18}};
const StepTabScreen::Layout StepTabScreen2::kLayout = {2, 25, 2, {32, 31}, {30, 29}};
const StepTabScreen::Layout StepTabScreen8::kLayout = {
    8, 0, 1, {6, 7, 8, 9, 10, 11, 12, 13}, {-1, -1}};

StepTabScreen::StepTabScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : StepTabScreen(owner, id, heap, kLayout) {}

// Only the address of the layout is kept, so it must outlive the screen; the static tables do.
StepTabScreen::StepTabScreen(TaskBase* owner, int32_t id, CHeap* heap, const Layout& layout)
    : MenuViewScreen(owner, id, heap), layout_(&layout) {}

StepTabScreen2::StepTabScreen2(TaskBase* owner, int32_t id, CHeap* heap)
    : StepTabScreen(owner, id, heap, kLayout) {}

StepTabScreen8::StepTabScreen8(TaskBase* owner, int32_t id, CHeap* heap)
    : StepTabScreen(owner, id, heap, kLayout) {}

StepTabScreen::~StepTabScreen() {
    ReleaseResources();
}

void StepTabScreen::AcquireResources() {
    if (pack_ != nullptr || owner == nullptr) {
        return;
    }
    pack_ = owner->AcquireResource(kPack, heap, 0);
    if (pack_ != nullptr) {
        HeapScope scope(heap);
        AddResourceWait(pack_);
    }
}

// The control goes before the texture sets its parts were created from. The highlight belongs to
// the control, so its pointer is only dropped. Either set may be null after a failed build.
void StepTabScreen::ReleaseLayouts() {
    control.Release();
    highlight_ = nullptr;
    if (layoutSet_ != nullptr) {
        QlvTextureSet::Destroy(layoutSet_);
    }
    if (partsSet_ != nullptr) {
        QlvTextureSet::Destroy(partsSet_);
    }
    layoutSet_ = partsSet_ = nullptr;
    partsLayout_ = highlightItem_ = nullptr;
}

void StepTabScreen::ReleaseResources() {
    ReleaseLayouts();
    if (pack_ != nullptr && owner != nullptr) {
        owner->ReleaseResource(pack_);
    }
    pack_ = nullptr;
}

void StepTabScreen::OnStart() {
    HeapScope scope(heap);
    ReleaseLayouts();
    Build(*layout_);
    // Over the menus and their backgrounds unless a layer was given.
    SetSortLayer(sortLayer != 0 ? sortLayer : kDefaultLayer);
}

void StepTabScreen::Build(const Layout& layout) {
    QlvItemList layoutItems{nullptr, 0};
    QlvItemList partsItems{nullptr, 0};
    layoutSet_ = Bind(pack_, "layout", heap, &layoutItems);
    partsSet_ = Bind(pack_, "parts", heap, &partsItems);
    // A set that did bind stays held until the next ReleaseLayouts.
    if (layoutSet_ == nullptr || partsSet_ == nullptr) {
        return;
    }
    control.Create(QlvLayout::FindItemById(partsItems, layout.mainItem), partsSet_, Input(), 0, 4,
                   heap);
    control.CreatePartsInstance(QlvLayout::FindItemById(layoutItems, 0), layoutSet_,
                                layout.childPart);
    control.AllocAttachSlots(layout.tabs);
    control.AllocPartSlots(layout.tabs);
    for (int32_t k = 0; k < layout.tabs; ++k) {
        control.AddPartSlot(layout.tabParts[k]);
    }
    highlightItem_ = QlvLayout::FindItemById(partsItems, kHighlightItem);
    // A first tint part of -1, as in the eight-tab layout, means no tinting; the second is not
    // tested by itself.
    if (layout.tintParts[0] >= 0 && control.Main() != nullptr) {
        control.Main()->SetPartModifierById(layout.tintParts[0], &tintA_);
        control.Main()->SetPartModifierById(layout.tintParts[1], &tintB_);
        SetColors(kStartColor, kStartColor);
    }
    // A step set before the start is shown now.
    const int32_t pending = shownStep_;
    // SetStep ignores the step already shown, so a pending 3 would be dropped if shownStep_ still
    // held 3.
    shownStep_ = -1;
    highlightedTab_ = -1;
    if (pending >= 0) {
        SetStep(pending);
    }
}

// A negative step hides the highlight. With five tabs 0 to 4 are accepted, while 5 is logged and
// changes nothing. Before the start a tab is only recorded, and Build picks it up.
void StepTabScreen::SetStep(int32_t n) {
    if (n == shownStep_) {
        return;
    }
    if (n >= layout_->tabs) {
        std::fprintf(stderr, "step tabs: no tab %d\n", static_cast<int>(n));
        return;
    }
    if (n < 0) {
        DrawObjectQlvBase::PlayAnimation(highlight_, kHideAnimation);
    } else if (state == kStarted) {
        // Clearing the other tabs also removes a highlight whose hide animation is still running.
        for (int32_t k = 0; k < layout_->tabs; ++k) {
            if (k != n) {
                control.DestroyPartInstance(k);
            }
        }
        highlight_ = control.ReplacePartInstance(n, highlightItem_, partsSet_, kShowAnimation);
        highlightedTab_ = n;
    }
    highlightTicks_ = 0;
    // Holds back the end test in the next Update, so the new animation gets at least one update.
    changed_ = 1;
    shownStep_ = n;
    SetSortLayer(sortLayer);
}

void StepTabScreen::SetColors(int32_t a, int32_t b) {
    GetPaletteColor(colorA_, a);
    GetPaletteColor(colorB_, b);
    tintA_.SetColor(colorA_);
    tintB_.SetColor(colorB_);
}

// The end test comes before the ticks are added. After the show animation the idle one plays, and
// it is started again each time the count reaches the end frame.
void StepTabScreen::Update() {
    if (changed_ == 0 && highlight_ != nullptr && highlightTicks_ >= EndFrameOf(highlight_)) {
        // The hide animation has run out; only now is the instance destroyed, on the tab
        // remembered in highlightedTab_.
        if (shownStep_ < 0) {
            control.DestroyPartInstance(highlightedTab_);
            highlight_ = nullptr;
            highlightedTab_ = -1;
        } else {
            DrawObjectQlvBase::PlayAnimation(highlight_, kIdleAnimation);
        }
        highlightTicks_ = 0;
    }
    changed_ = 0;
    if (highlight_ != nullptr) {
        highlightTicks_ += DrawObjectQlvBase::kTicksPerFrame;
    }
    MenuViewScreen::Update();
}

namespace {

// Variant 1 has two tabs, 2 has eight, and any other value gives the five-tab screen.
MenuScreen* MakeStepTabs(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant) {
    HeapScope scope(heap);
    switch (variant) {
        case 1:
            return new StepTabScreen2(owner, id, heap);
        case 2:
            return new StepTabScreen8(owner, id, heap);
        default:
            return new StepTabScreen(owner, id, heap);
    }
}

// Here the two numbers are palette colours; a panel of another type is left alone.
void StepTabsContent(MenuScreen* panel, int32_t a, int32_t b, const void* /*data*/) {
    if (auto* tabs = dynamic_cast<StepTabScreen*>(panel)) {
        tabs->SetColors(a, b);
    }
}

void StepTabsStep(MenuScreen* panel, int32_t n) {
    if (auto* tabs = dynamic_cast<StepTabScreen*>(panel)) {
        tabs->SetStep(n);
    }
}

}  // namespace

void RegisterStepTabScreens() {
    TaskPanel::SetPanelMaker(&MakeStepTabs, &StepTabsContent);
    TaskPanel::SetPanelStepHook(&StepTabsStep);
}
