/*
 * Fills the panels for a stadium, its roof, an expansion or a facility: as a description, as an
 * offer with price and duration, or as work in progress with the weeks left. The variant number
 * picks the layout and decides which of these texts Refresh writes. OnStart creates text boxes and
 * part slots in a fixed order and Refresh addresses them by index, so the two must change
 * together. Setters store a new shown_ value and refresh, while the stadium, roof and expansion
 * progress views take it from the simulation in Open.
 */
#include "standard/menu/club/StadiumInfoViews.h"

#include <algorithm>

#include "standard/menu/club/ConstructionRules.h"
#include "standard/menu/club/ConstructionTexts.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_construction.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTextChars = 24;
// Indexed by variant, like the table below, so a variant must lie in 0..8. Variants 5 to 8 reuse
// the items of 1 to 4 and differ in the child part.
constexpr int32_t kPartsItem[9] = {0, 47, 34, 24, 13, 47, 34, 24, 13};
constexpr int32_t kChildPart[9] = {1, 2, 3, 4, 5, 6, 6, 6, 6};
constexpr int32_t kDetailChild = 6;

struct NamedBox {
    const char* position;
    const char* range;
    int32_t align;
};
// The order gives the text box numbers: these become boxes 0 to 2, and the detail or cost pair
// follows as 3 and 4.
constexpr NamedBox kStadiumBoxes[3] = {
    {"pos_word_stadium_name_m", "stadium_name_range", 1},
    {"pos_word_number_of_people_r", "number_of_people_range", 2},
    {"pos_word_number_of_space_r", "number_of_space_range", 2},
};
constexpr NamedBox kDetailBoxes[2] = {
    {"pos_word_detail01_m", "pos_word_detail01_range", 1},
    {"pos_word_detail02_m", "pos_word_detail02_range", 1},
};
constexpr NamedBox kCostBoxes[2] = {
    {"pos_word_cost_money_r", "cost_money_range", 2},
    {"pos_word_cost_period_r", "cost_period_range", 2},
};

struct Box {
    int32_t a, b, align;
};

int32_t Remaining() {
    return construction::RemainingWeeks(sim_stadium_work_remaining());
}

}  // namespace

StadiumViewBase::StadiumViewBase(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant,
                                 int32_t shown)
    : ConstructionInfoView(owner, id, heap, variant, kPack, kPartsItem[variant],
                           kChildPart[variant]),
      shown_(shown) {}

StadiumImageView::~StadiumImageView() {
    // The qualified name makes explicit which version runs: during destruction, overrides of
    // derived classes are no longer reachable.
    StadiumImageView::ReleaseResources();
}

void StadiumImageView::AcquireResources() {
    ConstructionInfoView::AcquireResources();
    TakeFile(imagePack_, kImagePack, true);
}

void StadiumImageView::ReleaseResources() {
    // The part instances go first because they draw from the image, and the image closes before
    // the pack it was opened from is dropped.
    control.DestroyPartInstances();
    image_.Close();
    DropFile(imagePack_);
    ConstructionInfoView::ReleaseResources();
}

// StadiumView and its kinds

StadiumView::StadiumView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : StadiumImageView(owner, id, heap, variant, sim_current_stadium()) {}

void StadiumView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    image_.OpenIn(imagePack_, "stadium_image", heap);
    control.AllocTextBoxes(5);
    for (const NamedBox& b : kStadiumBoxes) {
        control.AddTextBoxNamed(b.position, b.range, b.align, kTextChars);
    }
    // Both arrays must keep the same length: the conditional yields a reference to an array, and
    // types of different size would not compile.
    for (const NamedBox& b : Variant() == 0 ? kDetailBoxes : kCostBoxes) {
        control.AddTextBoxNamed(b.position, b.range, b.align, kTextChars);
    }
    for (int32_t k = 0; k < 5; ++k) {
        control.SetTextBoxFontSize(k, kFontSize);
    }
    control.AllocPartSlots(1);
    control.AddPartSlotNamed("pos_stadium_image");
    Refresh();
}

void StadiumDetailView::OnStart() {
    StadiumView::OnStart();
    control.SetPartsRoot(kDetailChild);
}

// Asking for the shown stadium again does nothing, so a change in its level or roof alone is not
// redrawn through this call.
void StadiumView::SetStadium(int32_t id) {
    if (id == shown_) {
        return;
    }
    shown_ = id;
    Refresh();
}

void StadiumView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    const uint8_t* rec = sim_stadium_master(shown_);
    char16_t text[32] = {};
    PutText(0, construction::StadiumName(shown_));
    int32_t capacity = rec[6] * 1000;
    if (Variant() == 0) {
        // Adds up the levels reached, level 0 included and 3 at most. With rec[6] = 20, rec[32] =
        // 0, rec[33] = 5 and stadium level 1 the capacity is 25000. Other variants show the base
        // figure.
        for (int32_t level = 0; level <= sim_stadium_level() && level < 4; ++level) {
            capacity += rec[32 + level] * 1000;
        }
    }
    FormatLargeCount12(text, 32, static_cast<uint32_t>(capacity));
    PutText(1, text);
    FormatCountUnit14(text, 32, rec[7]);
    PutText(2, text);
    if (Variant() == 0) {
        // The roof name takes the first free box: box 4 after an expansion name, box 3 without
        // one. Both boxes are emptied first so that no older text remains.
        int32_t box = 3;
        PutText(3, u"");
        PutText(4, u"");
        if (sim_stadium_level() > 0) {
            PutText(box++, construction::ExpansionName(sim_stadium_level()));
        }
        if (sim_stadium_has_roof()) {
            PutText(box, construction::RoofName(5));
        }
    } else if (Variant() == 2) {
        // The price byte counts in units of 10000 here; roofs, expansions and facilities use units
        // of 1000.
        FormatMoney(text, 32, sim_building_work_discounted_cost(rec[4] * 10000));
        PutText(3, text);
        FormatCountUnit10(text, 32, rec[5]);
        PutText(4, text);
    } else {
        PutText(3, SysMsgTable16Text(27));
        FormatPrefixedCount10OrNone(text, 32, Remaining());
        PutText(4, text);
    }
    // Stadiums 9 and 10 use pictures 7 and 8; numbers 9 and 10 of the same image are the ones
    // RoofView and ExpansionView show.
    picture_ = shown_ == 9 ? 7 : shown_ == 10 ? 8 : shown_;
    control.ReplacePartInstance(0, image_.Item(0), image_.Set(), picture_);
}

void StadiumProgressView::Open() {
    // Assigned directly instead of through SetStadium, so the weeks left are rewritten even if the
    // stadium id is the same as before.
    shown_ = sim_new_stadium_id();
    Refresh();
    StadiumView::Open();
}

// RoofView

RoofView::RoofView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : StadiumImageView(owner, id, heap, variant, 0) {}

void RoofView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    image_.OpenIn(imagePack_, "stadium_image", heap);
    control.AllocPartSlots(2);
    // Becomes slot 0 for the picture; the next one becomes slot 1 for the mark that Refresh
    // replaces.
    control.AddPartSlot(33);
    control.AddPartSlot(28);
    static constexpr Box kBoxes[3] = {{26, 27, 1}, {29, 30, 2}, {31, 32, 2}};
    control.AllocTextBoxes(3);
    for (int32_t k = 0; k < 3; ++k) {
        control.AddEmptyTextBox(kBoxes[k].a, kBoxes[k].b, kBoxes[k].align, kTextChars);
        control.SetTextBoxFontSize(k, kFontSize);
    }
    // The picture does not depend on the level, so it is placed once here and Refresh leaves it
    // alone.
    picture_ = 9;
    control.ReplacePartInstance(0, image_.Item(0), image_.Set(), picture_);
    Refresh();
}

void RoofView::SetLevel(int32_t level) {
    if (level == shown_) {
        return;
    }
    shown_ = level;
    Refresh();
}

void RoofView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    const uint8_t* rec = sim_stadium_master(sim_current_stadium());
    // The roof and expansion values lie in runs of four bytes, one per level. Without the limit,
    // level 4 would read rec[24], the first expansion price, as a roof duration.
    const int32_t level = std::clamp(shown_, 0, 3);
    const int32_t value = rec[36 + level];
    // Higher values use lower animation numbers: up to 1 gives 63, 2 gives 62 and anything above
    // gives 61.
    roofAnim_ = value <= 1 ? 63 : value == 2 ? 62 : 61;
    control.ReplacePartInstance(1, parts_.Item(60), parts_.Set(), roofAnim_);
    PutText(0, construction::RoofName(shown_));
    char16_t text[32] = {};
    if (Variant() == 7) {
        FormatPrefixedCount10OrNone(text, 32, Remaining());
        PutText(2, text);
        PutText(1, SysMsgTable16Text(28));
    } else {
        FormatCountUnit10(text, 32, rec[20 + level]);
        PutText(2, text);
        FormatMoneyOrNone(text, 32, sim_building_work_discounted_cost(rec[28 + level] * 1000));
        PutText(1, text);
    }
}

void RoofProgressView::Open() {
    shown_ = sim_stadium_level();
    Refresh();
    RoofView::Open();
}

// ExpansionView

ExpansionView::ExpansionView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : StadiumImageView(owner, id, heap, variant, 0) {}

void ExpansionView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    image_.OpenIn(imagePack_, "stadium_image", heap);
    // Box 3 sits between the others in part numbers but comes last here, because Refresh writes
    // the added capacity to index 3.
    static constexpr Box kBoxes[4] = {{15, 16, 1}, {19, 20, 2}, {21, 22, 2}, {17, 18, 2}};
    control.AllocTextBoxes(4);
    for (int32_t k = 0; k < 4; ++k) {
        control.AddEmptyTextBox(kBoxes[k].a, kBoxes[k].b, kBoxes[k].align, kTextChars);
        control.SetTextBoxFontSize(k, kFontSize);
    }
    control.AllocPartSlots(1);
    picture_ = 10;
    control.AddPartInstance(23, image_.Item(0), image_.Set(), picture_);
    Refresh();
}

void ExpansionView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    const uint8_t* rec = sim_stadium_master(sim_current_stadium());
    const int32_t level = std::clamp(shown_, 0, 3);
    PutText(0, construction::ExpansionName(shown_));
    char16_t text[32] = {};
    if (Variant() == 8) {
        PutText(1, SysMsgTable16Text(28));
        FormatPrefixedCount10OrNone(text, 32, Remaining());
        PutText(2, text);
    } else {
        FormatMoneyOrNone(text, 32, sim_building_work_discounted_cost(rec[24 + level] * 1000));
        PutText(1, text);
        FormatCountUnit10(text, 32, rec[16 + level]);
        PutText(2, text);
    }
    // The gain of this level alone, whereas the stadium detail adds up the levels reached.
    FormatLargeCount12(text, 32, static_cast<uint32_t>(rec[32 + level] * 1000));
    PutText(3, text);
}

void ExpansionProgressView::Open() {
    shown_ = sim_stadium_expansion_target();
    Refresh();
    ExpansionView::Open();
}

// StadiumFacilityView

StadiumFacilityView::StadiumFacilityView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : StadiumViewBase(owner, id, heap, variant, 4) {}

StadiumFacilityView::~StadiumFacilityView() {
    StadiumFacilityView::ReleaseResources();
}

void StadiumFacilityView::AcquireResources() {
    ConstructionInfoView::AcquireResources();
    TakeFile(archive_, kArchive, false);
}

void StadiumFacilityView::ReleaseResources() {
    HeapScope scope(heap);
    // Instances that use pictureSet_ must go before it is deleted, and the set goes before the
    // picture block whose texture it is bound to. The pointer is cleared so that a second release
    // deletes nothing.
    control.DestroyPartInstances();
    ConstructionInfoView::ReleaseResources();
    DropFile(archive_);
    delete pictureSet_;
    pictureSet_ = nullptr;
    FreePictureBlock(picture_);
    constructImage_.Close();
}

void StadiumFacilityView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    control.AllocPartSlots(5);
    // Parts 55 to 59 become slots 0 to 4: the picture, three effect marks and one mark of another
    // kind.
    for (int32_t part = 55; part <= 59; ++part) {
        control.AddPartSlot(part);
    }
    static constexpr Box kBoxes[3] = {{49, 50, 1}, {51, 52, 2}, {53, 54, 2}};
    control.AllocTextBoxes(3);
    for (int32_t k = 0; k < 3; ++k) {
        control.AddEmptyTextBox(kBoxes[k].a, kBoxes[k].b, kBoxes[k].align, kTextChars);
        control.SetTextBoxFontSize(k, 36);
    }
    constructImage_.Open(kCommonPack, "construct_image", heap);
    // An existing picture block is kept. If a new one cannot be had, pictureSet_ stays null and
    // Refresh skips loading a picture.
    if (picture_ == nullptr) {
        picture_ = NewPictureBlock<StadiumImageTexture>();
        if (picture_ != nullptr) {
            picture_->CreateTexture();
            pictureSet_ = new QlvSingleTexture;
            pictureSet_->Bind(picture_->GetTextureId(), heap);
        }
    }
    Refresh();
}

void StadiumFacilityView::ShowType(int32_t type) {
    if (type == shown_) {
        return;
    }
    shown_ = type;
    Refresh();
}

void StadiumFacilityView::ShowEntry(const FacilitySlot& slot) {
    // Must come before box 2 is written, because in variant 1 a refresh puts the building time
    // there. For an unchanged type it returns early, and the weeks left are still updated below.
    ShowType(slot.item_id);
    char16_t text[32] = {};
    FormatPrefixedCount10OrNone(text, 32, construction::RemainingWeeks(slot.countdown));
    PutText(2, text);
}

void StadiumFacilityView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    ++refreshes_;
    const uint8_t* rec = sim_stadium_facility_master(shown_);
    pictureEntry_ = std::clamp(shown_, 0, 38);
    // The archive may not have arrived yet; the rest of the panel is then filled without loading a
    // picture.
    if (picture_ != nullptr && FileBase::IsLoaded(archive_)) {
        picture_->LoadFromPack(pictureEntry_, archive_->GetData());
        RebindPicture(pictureSet_, *picture_);
    }
    control.ReplacePartInstanceNamed(0, constructImage_.FirstItem(), pictureSet_, "DefaultAnim");
    static constexpr int32_t kEffectAnims[5] = {64, 63, 62, 61, 61};
    // Pairs of part slot and record byte. With rec[12] = 2, slot 3 shows animation 62, kept in
    // marks_[2]. Values 3 and 4 share animation 61.
    static constexpr int32_t kEffectSlots[3][2] = {{2, 13}, {3, 12}, {1, 11}};
    for (const auto& [slot, byte] : kEffectSlots) {
        marks_[slot - 1] = kEffectAnims[std::clamp<int32_t>(rec[byte], 0, 4)];
        control.ReplacePartInstance(slot, parts_.Item(60), parts_.Set(), marks_[slot - 1]);
    }
    // Values 0 to 3 give animations 66 to 69, rising with the value, unlike the effect marks.
    marks_[3] = 66 + std::clamp<int32_t>(rec[10], 0, 3);
    control.ReplacePartInstance(4, parts_.Item(65), parts_.Set(), marks_[3]);
    if (shown_ == 20 || shown_ == 30 || shown_ == 35) {
        names_ = construction::TextTable(0);
        // The box is handed the address of names_, a member that lives as long as the view, not a
        // local that ends with this call.
        control.SetTextBoxMessage(0, names_.IsNull() ? nullptr : &names_, shown_, 0);
    } else {
        PutText(0, construction::StadiumFacilityName(shown_));
    }
    char16_t text[32] = {};
    if (Variant() == 1) {
        FormatCountUnit10(text, 32, rec[9]);
        PutText(2, text);
        FormatMoneyOrNone(text, 32, sim_stadium_facility_discounted_cost(shown_, rec[8] * 1000));
        PutText(1, text);
    } else {
        // Box 2 is left alone here; ShowEntry fills it, since the weeks left belong to the slot
        // and not to the facility type.
        PutText(1, SysMsgTable4Text(32));
    }
}
