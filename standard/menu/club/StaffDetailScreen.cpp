/*
 * Shows one staff member on a panel, joining two steps that may come in either order: OnStart
 * building the view and SetStaff delivering the person. SetStaff stores the id, skills and name
 * and requests photo and chart at once, while the name text and icon wait for the view. pending_
 * records that wait, and OnStart ends it by calling Show. The derived kind supplies skills, chart
 * and name.
 */
#include "standard/menu/club/StaffDetailScreen.h"

#include <cstdio>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/sim/sim_range.h"
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kPhotoAnimation = 0x10000;

}  // namespace

StaffDetailScreen::StaffDetailScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t mode,
                                     const Layout& layout)
    : MenuViewScreen(owner, id, heap), layout_(&layout), mode_(mode) {}

StaffDetailScreen::~StaffDetailScreen() {
    ReleaseResources();
}

void StaffDetailScreen::AcquireResources() {
    // A repeated call keeps the pack already held instead of acquiring it twice.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, layout_->pack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void StaffDetailScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The control is released first because one of its part instances was given this texture.
    delete photo_;
    photo_ = nullptr;
    main_.Close();
    parts_.Close();
    photoLayout_.Close();
    iconLayout_.Close();
    built_ = false;
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
    }
    pack_ = nullptr;
}

void StaffDetailScreen::OnStart() {
    HeapScope scope(heap);
    const Layout& l = *layout_;
    if (!main_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "staff pack %d lacks its layouts\n", static_cast<int>(l.pack));
        // built_ stays false here, so SetStaff will not call Show on text boxes and slots that
        // were not created.
        return;
    }
    photoLayout_.Open(kCommonPack, "man_photo", heap);
    iconLayout_.Open(kCommonPack, "position_icon", heap);
    photo_ = new QlvSingleTexture;
    // The photo slot is read here, so it has to be set before the start to pick the bound texture.
    // Without a photo renderer the id is -1.
    photo_->Bind(gRenderTextureHumanPhoto != nullptr
                     ? gRenderTextureHumanPhoto->GetSlotTextureId(photoSlot_)
                     : -1,
                 heap);
    control.Create(parts_.Item(l.viewItem), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), l.modeParts[mode_ != 0 ? 1 : 0]);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(1);
    control.AllocPartSlots(2);
    control.AllocAttachedObjects(1);
    control.AddEmptyTextBox(l.nameItems[0], l.nameItems[1], 0, kNameUnits);
    control.SetTextBoxFontSize(0, kFontSize);
    // The icon's slot is added before the photo, which makes it slot 0, the one Show replaces.
    control.AddPartSlot(l.iconItem);
    control.AddPartInstance(l.photoItem, photoLayout_.FirstItem(), photo_, kPhotoAnimation);
    if (control.AttachObject(l.radarItem, Chart())) {
        Chart()->SetAnchors(control.FindPart(l.radarItem));
    }
    built_ = true;
    if (pending_) {
        pending_ = false;
        Show();
    }
}

void StaffDetailScreen::SetStaff(const StaffEntry& entry) {
    // The limit itself is excluded: with idLimit 100, ids 1 to 99 pass.
    if (!sim_in_open_range(entry.staff_id, 0, layout_->idLimit)) {
        staffId_ = 0;
        for (int32_t& s : skills_) {
            s = 0;
        }
        return;
    }
    staffId_ = entry.staff_id;
    entry_ = entry;
    CountSkills(entry, skills_);
    if (gRenderTextureHumanPhoto != nullptr) {
        if (layout_->photoKind == RenderTextureHumanPhoto::kScoutPhoto) {
            gRenderTextureHumanPhoto->RequestScoutPhoto(photoSlot_, staffId_);
        } else {
            gRenderTextureHumanPhoto->RequestNonPlayerPhoto(photoSlot_, staffId_);
        }
    }
    UpdateChart(entry);
    const char16_t* name = NameOf(staffId_);
    int32_t n = 0;
    // At most 16 units are copied, so the terminator lands at index 16 at the latest, the last
    // element of name_. A null name gives an empty text.
    for (; name != nullptr && n < kNameUnits && name[n] != 0; ++n) {
        name_[n] = name[n];
    }
    name_[n] = 0;
    if (built_) {
        Show();
    } else {
        pending_ = true;
    }
}

void StaffDetailScreen::Show() {
    HeapScope scope(heap);
    control.SetText(0, name_);
    control.ReplacePartInstance(0, iconLayout_.FirstItem(), iconLayout_.Set(),
                                layout_->iconAnimation);
}
