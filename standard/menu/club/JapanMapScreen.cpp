/*
 * Keeps a map part, the lit region and the cursor frame moving together under one pan offset.
 * SetArea lights a region and gives the pan its target, Update moves the offset one step before
 * the grid updates, and the attachment writes it into the map part. A region chosen before OnStart
 * is remembered and applied once the parts exist.
 */
#include "standard/menu/club/JapanMapScreen.h"

#include "standard/app/ScreenLayoutPack.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kPanPart = 1;
constexpr int32_t kFirstFocus = 56;
constexpr float kCentreX = 240.0f;
constexpr float kCentreY = 134.3f;

// Indexed by prefecture minus 1: prefecture 3 has item 5.
constexpr int32_t kCellItems[47] = {2,  3,  5,  4,  7,  6,  8,  13, 14, 15, 12, 10, 11, 16, 17, 19,
                                    9,  22, 23, 25, 21, 18, 20, 24, 26, 29, 30, 31, 27, 28, 33, 35,
                                    32, 34, 36, 37, 38, 40, 39, 41, 42, 43, 45, 44, 46, 47, 48};

}  // namespace

void MapPanAttachment::Apply(QlvPart* part) {
    part->SetFloatProperty(QlvPart::kX, x);
    part->SetFloatProperty(QlvPart::kY, y);
}

void MapPanAttachment::Reset() {
    x = y = startX = startY = targetX = targetY = 0;
    // t at 1 means at rest, so Step leaves the offset alone until PanTo sets it to 0.
    t = 1;
}

void MapPanAttachment::PanTo(float tx, float ty) {
    // Starts from the present offset, so a new region chosen during a pan turns the map without a
    // jump.
    startX = x;
    startY = y;
    targetX = tx;
    targetY = ty;
    t = 0;
}

void MapPanAttachment::Step() {
    if (t >= 1) {
        return;
    }
    t += 0.1f;
    // The clamp stops rounding in the repeated additions from carrying the map past its target. A
    // pan from 0 to 50 stands at 5 after the first step.
    if (t > 1) {
        t = 1;
    }
    x = startX + (targetX - startX) * t;
    y = startY + (targetY - startY) * t;
}

int32_t JapanMapScreen::CellItem(int32_t prefecture) {
    return prefecture >= 1 && prefecture <= kPrefectures ? kCellItems[prefecture - 1] : -1;
}

void JapanMapScreen::ReleaseResources() {
    // The control holds regionPart_ as a fixed part, so it is released before that part and before
    // the layouts.
    control.Release();
    if (built_) {
        regionPart_.Release();
        built_ = false;
    }
    cursor_.Close();
    pack_.Release(*this);
}

void JapanMapScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(heap)) {
        return;
    }
    cursor_.Open(ScreenLayoutPack::kCommonPack, "cursor", heap);
    DrawObjectQlvBase* main = control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), nullptr, 0,
                                             1, 0, 10000, 0, heap, 2);
    if (main != nullptr) {
        if (QlvPart* land = main->FindPartById(kPanPart)) {
            // The region part and the cursor frame are attached to this same part below, which
            // keeps them aligned with the panned map.
            land->SetModifier(&pan_);
        }
    }
    control.AllocAttachSlots(48);
    control.AllocFixedParts(1);
    control.AllocCells(kPrefectures);
    regionPart_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    regionPart_.AllocAttachSlots(7);
    regionPart_.AllocSubParts(7);
    for (int32_t r = 0; r < kRegions; ++r) {
        // Region r takes place 2 + r and item 8 + 2r, so region 3 uses place 5 and item 14; all
        // start unlit.
        regionPart_.AddSubPart(2 + r, pack_.Item(kParts, 8 + 2 * r), pack_.Set(kParts));
        regionPart_.SetSubPartEnabled(r, 0);
    }
    control.AddFixedPart(kPanPart, &regionPart_);
    pan_.Reset();
    for (int32_t i = 0; i < kPrefectures; ++i) {
        control.AddCell(i, kCellItems[i], nullptr, kCellItems[i], 0);
    }
    control.CreateCursorFrame(cursor_.ItemByName("japan_map_cursor"), cursor_.Set(), kPanPart);
    built_ = true;
    const int32_t area = area_;
    // SetArea ignores the current region, so the remembered one is cleared first; otherwise it
    // would be neither lit nor panned to.
    area_ = -1;
    if (area >= 0) {
        SetArea(area);
    }
    Update();
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

void JapanMapScreen::SetArea(int32_t r) {
    if (r == area_ || r < 0 || r >= kRegions) {
        return;
    }
    area_ = r;
    // The region is already stored, which is all OnStart needs to apply it later.
    if (!built_) {
        return;
    }
    for (int32_t k = 0; k < kRegions; ++k) {
        regionPart_.SetSubPartEnabled(k, k == r ? 1 : 0);
    }
    // The focus part's place on the map without the pan.
    float x = 0;
    float y = 0;
    if (const DrawObjectQlvBase* main = control.Main()) {
        if (const QlvPart* focus = main->FindPartById(kFirstFocus + r)) {
            focus->GetPosition(&x, &y);
            // The position read includes the current pan. With the focus at x 300 and a pan of 20,
            // its own place is 280 and the target becomes 240 - 280 = -40, which brings it to the
            // centre.
            x -= pan_.x;
            y -= pan_.y;
        }
    }
    pan_.PanTo(kCentreX - x, kCentreY - y);
    control.SetLayer(static_cast<uint8_t>(sortLayer));
}

void JapanMapScreen::Update() {
    // Stepped first so that the grid update below works with this frame's offset.
    pan_.Step();
    MenuGridScreen::Update();
}
