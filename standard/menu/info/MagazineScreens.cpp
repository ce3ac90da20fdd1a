/*
 * Draws the magazine's cover, its index grid and a short text list, each from two layouts of one
 * shared pack. The owner hands over parameters before OnStart, which reads them once and builds
 * the whole control from them; only the list can be refilled later, through SetItems. In OnStart a
 * layout that does not open ends the build early and leaves the screen empty. Releasing goes from
 * the control to its parts and then to the pack, because the control was built from items of that
 * pack.
 */
#include "standard/menu/info/MagazineScreens.h"

#include <cstdio>

#include "standard/core/MemoryManager.h"
#include "standard/menu/event/RecordTexts.h"
#include "standard/menu/info/RecordMenuScreens.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"

namespace {

// Slots of the layout pack: 0 holds the screen's own layout, 1 the parts placed on it.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;

// H1 by feature 0..38 (0: none).
constexpr int32_t kH1[39] = {203, 204, 205, 206, 0, 207, 208, 209, 0,   210, 211, 212, 213,
                             214, 215, 216, 217, 0, 218, 219, 220, 221, 222, 0,   223, 224,
                             225, 226, 227, 0,   0, 0,   228, 229, 230, 231, 0,   232, 233};

// Place of the logo on a picture. The first five pictures are irregular and come from the table;
// from 5 on the places are eight apart, so picture 5 gives 45 and picture 23 gives 189. The
// picture must not be negative.
int32_t CoverLogoItem(int32_t picture) {
    constexpr int32_t kFirst[5] = {5, 13, 21, 27, 35};
    return picture < 5 ? kFirst[picture] : 45 + 8 * (picture - 5);
}

// First of two neighbouring coloured places; OnStart adds 0 and 1 to it. Picture 5 gives 42, so 42
// and 43 are coloured.
int32_t CoverColourItem(int32_t picture) {
    constexpr int32_t kFirst[5] = {2, 10, 18, 28, 36};
    return picture < 5 ? kFirst[picture] : 42 + 8 * (picture - 5);
}

// Applies a colour to a part of the cover.
class ColourModifier : public PartModifier {
  public:
    explicit ColourModifier(const float* rgba) : rgba_(rgba) {}
    void Apply(QlvPart* part) override { part->SetColourProperty(QlvPart::kColour, rgba_); }

  private:
    const float* rgba_;
};

}  // namespace

// Derives a default cover from the date step, so the screen has something to show without
// SetParams. Step 100 gives picture 4, logo 1 and feature 22.
CoverScreen::CoverScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuViewScreen(owner, id, heap) {
    const int32_t s = sim_state().date.step;
    params_.picture = s % 24;
    params_.logo = s % 3;
    params_.feature = s % 39;
}

// A feature outside 0..38 counts as feature 0 and gives 203. A zero in the table marks a feature
// whose headline belongs to the alternative part, and the switch then supplies its animation.
int32_t CoverScreen::Headline(int32_t feature, bool* alternative) {
    const int32_t f = feature < 0 || feature > 38 ? 0 : feature;
    *alternative = kH1[f] == 0;
    if (!*alternative) {
        return kH1[f];
    }
    switch (f) {
        case 4:
            return 236;
        case 8:
            return 237;
        case 17:
            return 238;
        case 23:
            return 239;
        case 29:
            return 240;
        case 30:
            return 241;
        case 31:
            return 242;
        // Of the features with a zero in the table, only 36 gets here.
        default:
            return 243;
    }
}

// The destructor calls this too, so it also has to work for a screen that never started.
void CoverScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void CoverScreen::OnStart() {
    HeapScope scope(heap);
    const int32_t p = params_.picture < 0 || params_.picture > 23 ? 0 : params_.picture;
    // Set before the layouts are opened, so HeadlineShown and AlternativeHeadline answer even when
    // opening fails.
    headline_ = Headline(params_.feature, &alternative_);
    if (!pack_.Open(kLayout, "cover_layout", heap) || !pack_.Open(kParts, "cover_parts", heap)) {
        return;
    }
    // Each picture owns a block of eight items: picture 3 starts at item 24, with its colours at
    // 28 and 29, its logo at 26 or 27 and its headline at 30 or 31.
    control.Create(pack_.Item(kParts, 8 * p), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), p + 1);
    control.AllocAttachSlots(2);
    control.AllocPartSlots(2);
    // The two editions use neighbouring places and different logo parts: logo 2 plays 200 at the
    // lower place for edition 1, otherwise 195 at the upper one.
    if (params_.editionFlag == 1) {
        control.AddPartInstance(CoverLogoItem(p) - 1, pack_.Item(kParts, 197), pack_.Set(kParts),
                                198 + params_.logo);
    } else {
        control.AddPartInstance(CoverLogoItem(p), pack_.Item(kParts, 192), pack_.Set(kParts),
                                193 + params_.logo);
    }
    // The alternative headline has its own place and part, so the flag and the animation must come
    // from the same Headline call.
    if (alternative_) {
        control.AddPartInstance(8 * p + 6, pack_.Item(kParts, 235), pack_.Set(kParts), headline_);
    } else {
        control.AddPartInstance(8 * p + 7, pack_.Item(kParts, 202), pack_.Set(kParts), headline_);
    }
    for (int32_t k = 0; k < 2; ++k) {
        // A picture without this place simply keeps its own colours.
        if (QlvPart* part = control.FindPart(CoverColourItem(p) + k)) {
            part->SetColourProperty(QlvPart::kColour, params_.colours[k]);
        }
    }
}

// Entry 0 picks the layout variant, 1 an animation offset, 2 to 11 are text numbers, 12 is their
// count and 13 a second offset used only when entry 0 is 1. The count is held to 0..10 because
// titles_ has ten buffers and OnStart loops up to it.
void IndexGridScreen::SetParams(const int32_t params[14]) {
    for (int32_t i = 0; i < 14; ++i) {
        params_[i] = params[i];
    }
    params_[12] = params_[12] < 0 ? 0 : params_[12] > 10 ? 10 : params_[12];
}

void IndexGridScreen::AcquireResources() {
    pack_.Acquire(*this, kMagazinePack);
    texts_.Acquire(*this, 423);
}

// The fixed parts go after the control they were added to. All three are released, although the
// third is created only for variant 1.
void IndexGridScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (PanelPart& p : fixed_) {
        p.Release();
    }
    texts_.Release(*this);
    pack_.Release(*this);
}

void IndexGridScreen::OnStart() {
    HeapScope scope(heap);
    const int32_t e = params_[0];
    const int32_t count = params_[12];
    // One cell more than there are articles: cell 0 belongs to the feature.
    cells_ = count + 1;
    const MessageTable table = texts_.Set(e == 0 ? 2 : 1);
    for (int32_t i = 0; i < count; ++i) {
        CopyRecordText(titles_[i], 34, MessageTable::GetText(&table, params_[2 + i], nullptr));
    }
    if (!pack_.Open(kLayout, "index_layout", heap) || !pack_.Open(kParts, "index_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, e == 0 ? 0 : 35), pack_.Set(kParts), Input(), 0,
                   kGridDirections, 0, 11, 1, heap, 3);
    control.CreateCursorFrame(pack_.Item(kLayout, e == 0 ? 1 : 2), pack_.Set(kLayout), 0);
    control.AllocAttachSlots(13);
    control.AllocFixedParts(3);
    control.AllocTextBoxes(10);
    fixed_[0].Create(pack_.Item(kParts, 89), pack_.Set(kParts), heap);
    fixed_[0].PlayAnimation(90 + params_[1]);
    control.AddFixedPart(e == 0 ? 2 : 38, &fixed_[0]);
    fixed_[1].Create(pack_.Item(kParts, 130), pack_.Set(kParts), heap);
    // The animations run backwards: ten articles play 131, none plays 141.
    fixed_[1].PlayAnimation(141 - count);
    control.AddFixedPart(e == 0 ? 23 : 59, &fixed_[1]);
    if (e == 1) {
        fixed_[2].Create(pack_.Item(kParts, 71), pack_.Set(kParts), heap);
        fixed_[2].PlayAnimation(72 + params_[13]);
        control.AddFixedPart(37, &fixed_[2]);
    }
    control.AllocCells(cells_);
    control.AddCell(0, e == 0 ? 34 : 70, nullptr, 87, 0);
    // Article cells follow the count's place: 24 to 33 in variant 0, 60 to 69 in the other, with
    // cell 0 right behind them at 34 or 70.
    for (int32_t i = 1; i <= count; ++i) {
        control.AddCell(i, (e == 0 ? 23 : 59) + i, nullptr, 85, 0);
    }
    for (int32_t i = 0; i < count; ++i) {
        // Each title takes two neighbouring places; in variant 0 the first uses 3 and 4, the tenth
        // 21 and 22.
        const int32_t a = (e == 0 ? 3 : 39) + 2 * i;
        control.AddTextBox(a, a + 1, titles_[i], 0, 32);
    }
}

IndexListScreen::IndexListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t style)
    : MenuListScreen(owner, id, heap), style_(style) {}

// Clearing started_ makes a later SetItems only store its items instead of drawing with a released
// pack.
void IndexListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    pack_.Release(*this);
    started_ = false;
}

// Holds the count to 0..5 and zeroes the unused entries, so ids needs only as many entries as are
// kept. Before OnStart the items are just stored; afterwards the rows are redrawn at once.
void IndexListScreen::SetItems(const int32_t* ids, int32_t n) {
    count_ = n < 0 ? 0 : n > 5 ? 5 : n;
    for (int32_t i = 0; i < 5; ++i) {
        items_[i] = i < count_ ? ids[i] : 0;
    }
    if (started_) {
        Fill();
    }
}

void IndexListScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "index_layout", heap) || !pack_.Open(kParts, "index_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 0, 5, 5, 1, 10000, heap);
    for (int32_t r = 0; r < 5; ++r) {
        control.AddRow((style_ == 0 ? 8 : 3) + r, 0, 0);
    }
    // Set only once the layouts are open and the rows exist, since Fill needs both.
    started_ = true;
    Fill();
}

// Rebuilds all five row parts, also the unused ones, so no text of a longer earlier list stays
// behind.
void IndexListScreen::Fill() {
    HeapScope scope(heap);
    const int32_t s = style_;
    control.ResetCursor();
    for (int32_t i = 0; i < 5; ++i) {
        ListPart& p = rows_[i];
        p.Release();
        p.Create(pack_.Item(kParts, s == 0 ? 148 : 143), pack_.Set(kParts), heap);
        p.SetCursorLayout(s == 0 ? 150 : 145, pack_.Item(kParts, 153), pack_.Set(kParts));
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
    }
    for (int32_t i = 0; i < count_; ++i) {
        CopyRecordText(texts_[i], 28, SysMsgTable12Text(items_[i]));
        // The last item uses part 4, whatever the count: three items take parts 0, 1 and 4, a
        // single item takes part 4.
        ListPart& p = rows_[RowPartOf(i)];
        p.AddTextBox(s == 0 ? 151 : 146, s == 0 ? 152 : 147, texts_[i], 0, 26, 0);
    }
    // Attached in item order once the texts are in, so the list order does not depend on the part
    // numbers.
    for (int32_t i = 0; i < count_; ++i) {
        control.AttachRowPart(&rows_[RowPartOf(i)], 0);
    }
}
