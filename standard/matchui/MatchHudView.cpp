#include "standard/matchui/MatchHudView.h"

#include <algorithm>

#include "standard/matchui/MatchDrawPlacement.h"
#include "standard/matchui/MatchLayoutRecord.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchHud.h"
#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

namespace {

DrawObjectQlvBase* Make(const PkbResourceManager& m, int32_t layout, int32_t item, CHeap* heap) {
    const MatchLayoutRecord* record = m.GetLayout(layout);
    return record != nullptr ? record->CreateItem(item, heap) : nullptr;
}

void Position(const DrawObjectQlvBase* carrier, int32_t part, float* x, float* y) {
    MatchPartPosition(carrier, part, x, y);
}

void SubmitAt(DrawObjectQlvBase* o, float x, float y, uint8_t priority) {
    MatchSubmitAt(o, x, y, 0, priority);
}

void SubmitAtPart(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
                  uint8_t priority) {
    MatchSubmitAtPart(o, carrier, part, 0, priority);
}

void Select(DrawObjectQlvBase* o, int32_t animation) {
    if (o != nullptr && o->GetAnimationId() != animation) {
        o->SelectAnimationById(animation);
        o->SetTime(0);
    }
}

void DestroyAll(DrawObjectQlvBase** list, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        DrawObjectQlvBase::Destroy(list[i]);
        list[i] = nullptr;
    }
}

int32_t CountAll(DrawObjectQlvBase* const* list, int32_t n) {
    int32_t c = 0;
    for (int32_t i = 0; i < n; ++i) {
        c += list[i] != nullptr ? 1 : 0;
    }
    return c;
}

}  // namespace

void MatchHudView::Build(const PkbResourceManager& m, CHeap* heap, PkbMatchHud& hud) {
    Release();
    using R = PkbResourceManager;
    panel_ = Make(m, R::kLayoutGame, 58, heap);
    static constexpr int32_t kBackgrounds[3] = {184, 188, 192};
    for (int32_t i = 0; i < kRows; ++i) {
        rows_[i] = Make(m, R::kLayoutGame, 70, heap);
        for (int32_t k = 0; k < 3; ++k) {
            backgrounds_[k][i] = Make(m, R::kLayoutGame, kBackgrounds[k], heap);
        }
        marks1_[i] = Make(m, R::kLayoutGame2, 24, heap);
        marks2_[i] = Make(m, R::kLayoutGame2, 29, heap);
        icons_[i] = Make(m, R::kLayoutGame2, 37, heap);
        positions_[i] = Make(m, R::kLayoutGame, 406, heap);
    }
    arrows_[0] = Make(m, R::kLayoutGame, 83, heap);
    arrows_[1] = Make(m, R::kLayoutGame, 83, heap);
    bar_ = Make(m, R::kLayoutGame, 90, heap);
    popupFrame_ = Make(m, R::kLayoutGame2, 34, heap);
    popups_[0] = Make(m, R::kLayoutGame2, 0, heap);
    popups_[1] = Make(m, R::kLayoutGame2, 17, heap);
    popups_[2] = Make(m, R::kLayoutGame2, 11, heap);
    hud.SetPopupsBuilt(popups_[0] != nullptr && popups_[1] != nullptr && popups_[2] != nullptr);
}

void MatchHudView::Release() {
    DestroyAll(&panel_, 1);
    DestroyAll(rows_, kRows);
    for (auto& b : backgrounds_) {
        DestroyAll(b, kRows);
    }
    DestroyAll(marks1_, kRows);
    DestroyAll(marks2_, kRows);
    DestroyAll(icons_, kRows);
    DestroyAll(positions_, kRows);
    DestroyAll(arrows_, 2);
    DestroyAll(&bar_, 1);
    DestroyAll(&popupFrame_, 1);
    DestroyAll(popups_, 3);
    pressing_[0] = pressing_[1] = 0;
    popupShown_ = 0;
    thumb_ = -1;
}

int32_t MatchHudView::ObjectCount() const {
    int32_t n = CountAll(&panel_, 1) + CountAll(rows_, kRows) + CountAll(marks1_, kRows) +
                CountAll(marks2_, kRows) + CountAll(icons_, kRows) + CountAll(positions_, kRows) +
                CountAll(arrows_, 2) + CountAll(&bar_, 1) + CountAll(&popupFrame_, 1) +
                CountAll(popups_, 3);
    for (const auto& b : backgrounds_) {
        n += CountAll(b, kRows);
    }
    return n;
}

bool MatchHudView::Draw(PkbMatchHud& hud, bool flag) {
    // The press of an arrow is seen before the display settles it.
    const int32_t pressed[2] = {hud.GetArrowState(0), hud.GetArrowState(1)};
    hud.Draw();
    thumb_ = -1;
    if (panel_ != nullptr) {
        SubmitAt(panel_, 0, 0, 3);
        DrawRows(hud);
        DrawArrows(hud, pressed);
        DrawScrollBar(hud);
    }
    return DrawPopup(hud, flag);
}

void MatchHudView::DrawRows(const PkbMatchHud& hud) {
    for (int32_t i = 0; i < kRows; ++i) {
        const HudEventEntry* e = hud.RowEntry(i);
        if (e == nullptr || rows_[i] == nullptr) {
            continue;
        }
        float x, y;
        Position(panel_, 60 + i, &x, &y);
        SubmitAt(rows_[i], x, y, 3);
        const int32_t kind = e->rowKind >= 0 && e->rowKind <= 2 ? e->rowKind : 0;
        SubmitAtPart(backgrounds_[kind][i], rows_[i], 75, 3);
        // Goal marks: side 1 animates on 26 and rests on 25, side 2 on 31 and 30.
        if (e->markSide == 1 || e->markSide == 2) {
            DrawObjectQlvBase* mark = e->markSide == 1 ? marks1_[i] : marks2_[i];
            const int32_t base = e->markSide == 1 ? 25 : 30;
            if (mark != nullptr) {
                Select(mark, kind == 1 ? base + 1 : base);
                if (kind == 1) {
                    mark->SetTime(e->markFrames * DrawObjectQlvBase::kTicksPerFrame);
                }
                SubmitAtPart(mark, rows_[i], 75, 4);
            }
        }
        // Icons: kinds 1-5 the event icon's 38-42, 6 and 7 the player's position icon.
        if (e->iconKind >= 1 && e->iconKind <= 5) {
            Select(icons_[i], 37 + e->iconKind);
            SubmitAtPart(icons_[i], rows_[i], 76, 4);
        } else if (e->iconKind == 6 || e->iconKind == 7) {
            SubmitAtPart(positions_[i], rows_[i], 76, 4);
        }
    }
}

void MatchHudView::DrawArrows(const PkbMatchHud& hud, const int32_t states[2]) {
    for (int32_t i = 0; i < 2; ++i) {
        DrawObjectQlvBase* arrow = arrows_[i];
        if (arrow == nullptr) {
            continue;
        }
        if (states[i] == PkbMatchHud::kArrowPressed) {
            arrow->SelectAnimationById(86);
            arrow->SetTime(0);
            pressing_[i] = 1;
        }
        if (pressing_[i] != 0 && arrow->Advance(0) != 0) {
            pressing_[i] = 0;
        }
        if (pressing_[i] == 0) {
            Select(arrow, hud.GetArrowState(i) == PkbMatchHud::kArrowInactive ? 85 : 84);
        }
        SubmitAtPart(arrow, panel_, 66 + i, 3);
    }
}

void MatchHudView::DrawScrollBar(const PkbMatchHud& hud) {
    if (bar_ == nullptr || hud.GetEventCount() <= kRows) {
        return;
    }
    float x0, y0, x1, y1;
    Position(panel_, 68, &x0, &y0);
    Position(panel_, 69, &x1, &y1);
    const float h = y1 - y0;
    const int32_t n = hud.GetEventCount() - 4;
    const int32_t m = std::max(1, n);
    const float step = n > 8 ? (h - h / 8) / static_cast<float>(m - 1) : h / static_cast<float>(m);
    const int32_t first = hud.GetHoldMark() != -1 ? hud.GetHeldFirstRow() : hud.GetFirstRow();
    thumb_ = step * static_cast<float>(first);
    SubmitAt(bar_, x0, y0 + thumb_, 4);
}

bool MatchHudView::DrawPopup(PkbMatchHud& hud, bool flag) {
    const int32_t state = hud.GetPopupState();
    if (popupFrame_ == nullptr || state <= 0 || state > 9) {
        popupShown_ = 0;
        return false;
    }
    // States 1-6 pop-up A (its variant), 7 and 8 pop-up C (12 / 13), 9 pop-up B (18).
    DrawObjectQlvBase* popup = state <= 6 ? popups_[0] : state == 9 ? popups_[1] : popups_[2];
    const int32_t animation = state <= 6 ? 0x10000 + state : state == 7 ? 12 : state == 8 ? 13 : 18;
    Select(popupFrame_, state <= 6 || !flag ? 36 : 35);
    SubmitAt(popupFrame_, 0, 0, 48);
    if (popup == nullptr) {
        return false;
    }
    if (popupShown_ != state) {
        popup->SelectAnimationById(animation);
        popup->SetTime(0);
        popupShown_ = state;
    }
    SubmitAt(popup, 0, 0, 48);
    if (popup->Advance(0) == 0) {
        return false;
    }
    hud.EndPopup();
    popupShown_ = 0;
    return true;
}
