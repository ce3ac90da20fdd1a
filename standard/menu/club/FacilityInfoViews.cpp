/*
 * Fills the information panels for a clubhouse level or a facility type from the simulation's
 * master records. AcquireResources requests the files, OnStart creates the part slots and text
 * boxes, and Refresh then writes into them by index. The setters may come before the view is
 * built: they store their values, Refresh returns early, and the one at the end of OnStart draws
 * them. The variant number decides which boxes exist and what they hold.
 */
#include "standard/menu/club/FacilityInfoViews.h"

#include "standard/menu/club/ConstructionRules.h"
#include "standard/menu/club/ConstructionTexts.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_construction.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kTextChars = 24;
// By variant 0..4: the "parts" item of the view and the child part of "layout" item 0.
constexpr int32_t kPartsItem[5] = {7, 0, 18, 18, 7};
constexpr int32_t kChildPart[5] = {3, 1, 2, 4, 4};

// A text box given by the layout names of its position and its range, where Box below gives the
// same pair as numbers.
struct NamedBox {
    const char* position;
    const char* range;
    int32_t align;
};
constexpr NamedBox kLevelBoxes[4] = {
    {"pos_word_clubhouse_name_m", "stadium_name_range", 1},
    {"pos_word_number_of_space_r", "number_of_space_range", 2},
    {"pos_word_cost_money_r", "cost_money_range", 2},
    {"pos_word_cost_period_r", "cost_period_range", 2},
};

struct Box {
    int32_t a, b, align;
};
constexpr Box kFacilityBoxes[5] = {{20, 21, 1}, {22, 23, 2}, {24, 25, 2}, {27, 28, 0}, {30, 31, 0}};
constexpr int32_t kPictureSlotPart = 26;
constexpr int32_t kMarkParts[2] = {29, 32};
constexpr int32_t kSizePart = 37;
constexpr int32_t kMarkItem = 38;
constexpr int32_t kSizeItem = 42;

}  // namespace

// The variant indexes both tables before the base is constructed, so it must be 0..4.
FacilityInfoView::FacilityInfoView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : ConstructionInfoView(owner, id, heap, variant, kPack, kPartsItem[variant],
                           kChildPart[variant]) {}

// ClubhouseLevelView

ClubhouseLevelView::ClubhouseLevelView(TaskBase* owner, int32_t id, CHeap* heap, int32_t variant)
    : FacilityInfoView(owner, id, heap, variant), level_(sim_clubhouse_level()) {}

// The qualified call names the release that runs here, since the parts of a derived class are
// already gone.
ClubhouseLevelView::~ClubhouseLevelView() {
    ClubhouseLevelView::ReleaseResources();
}

void ClubhouseLevelView::AcquireResources() {
    {
        HeapScope scope(heap);
        TakeFile(imagePack_, kImagePack, true);
    }
    ConstructionInfoView::AcquireResources();
}

void ClubhouseLevelView::ReleaseResources() {
    // The picture instance goes first because it was made from image_, which was opened in
    // imagePack_. The file is dropped once both users are gone.
    control.DestroyPartInstances();
    image_.Close();
    DropFile(imagePack_);
    ConstructionInfoView::ReleaseResources();
}

void ClubhouseLevelView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    image_.OpenIn(imagePack_, "clubhouse_image", heap);
    control.AllocPartSlots(1);
    control.AddPartSlotNamed("pos_clubhouse_image");
    // Variant 1 has just the name and the spaces. Refresh writes boxes 2 and 3 for variants 0 and
    // 4 alone, so the two conditions must stay in step.
    const int32_t boxes = Variant() == 1 ? 2 : 4;
    control.AllocTextBoxes(boxes);
    for (int32_t k = 0; k < boxes; ++k) {
        control.AddTextBoxNamed(kLevelBoxes[k].position, kLevelBoxes[k].range, kLevelBoxes[k].align,
                                kTextChars);
        control.SetTextBoxFontSize(k, kFontSize);
    }
    Refresh();
}

void ClubhouseLevelView::SetLevel(int32_t level) {
    level_ = level;
    Refresh();
}

void ClubhouseLevelView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    const uint8_t* rec = sim_clubhouse_level_master(level_);
    char16_t text[32] = {};
    PutText(0, construction::ClubhouseLevelName(level_));
    FormatCountUnit14(text, 32, rec[2]);
    PutText(1, text);
    // The record keeps the cost in units of 10000: a byte of 25 is 250000 before the discount.
    // Variant 4 puts a fixed text in the cost box and the remaining time in the period box.
    if (Variant() == 0) {
        FormatMoney(text, 32, sim_building_work_discounted_cost(rec[0] * 10000));
        PutText(2, text);
        FormatCountUnit10(text, 32, rec[1]);
        PutText(3, text);
    } else if (Variant() == 4) {
        PutText(2, SysMsgTable16Text(27));
        FormatPrefixedCount10OrNone(
            text, 32, construction::RemainingWeeks(sim_clubhouse_expansion_remaining()));
        PutText(3, text);
    }
    // Levels up to 0 use animation 1, level 1 uses 2, and level 2 or higher uses 3.
    picture_ = level_ <= 0 ? 1 : level_ == 1 ? 2 : 3;
    control.ReplacePartInstance(0, image_.Item(0), image_.Set(), picture_);
}

// The constructor stored the current level, so the target is read again at each opening.
void ClubhouseExpansionProgressView::Open() {
    MenuViewScreen::Open();
    SetLevel(sim_clubhouse_expansion_target());
}

// ClubhouseFacilityView

ClubhouseFacilityView::ClubhouseFacilityView(TaskBase* owner, int32_t id, CHeap* heap,
                                             int32_t variant)
    : FacilityInfoView(owner, id, heap, variant) {}

ClubhouseFacilityView::~ClubhouseFacilityView() {
    ClubhouseFacilityView::ReleaseResources();
}

void ClubhouseFacilityView::AcquireResources() {
    ConstructionInfoView::AcquireResources();
    HeapScope scope(heap);
    TakeFile(archive_, kArchive, false);
}

// Teardown runs from user to source: the instances, then the texture set bound to the picture,
// then the picture block itself. pictureSet_ is nulled so that the destructor's repeated call
// deletes nothing twice.
void ClubhouseFacilityView::ReleaseResources() {
    HeapScope scope(heap);
    control.DestroyPartInstances();
    ConstructionInfoView::ReleaseResources();
    DropFile(archive_);
    delete pictureSet_;
    pictureSet_ = nullptr;
    FreePictureBlock(picture_);
    constructImage_.Close();
}

void ClubhouseFacilityView::OnStart() {
    ConstructionInfoView::OnStart();
    HeapScope scope(heap);
    // The order of the calls fixes the slot numbers Refresh uses: 0 is the picture, 1 and 2 the
    // effect marks, 3 the size.
    control.AllocPartSlots(4);
    control.AddPartSlot(kPictureSlotPart);
    control.AddPartSlot(kMarkParts[0]);
    control.AddPartSlot(kMarkParts[1]);
    control.AddPartSlot(kSizePart);
    control.AllocTextBoxes(kTexts);
    for (int32_t k = 0; k < kTexts; ++k) {
        control.AddEmptyTextBox(kFacilityBoxes[k].a, kFacilityBoxes[k].b, kFacilityBoxes[k].align,
                                kTextChars);
        control.SetTextBoxFontSize(k, kFontSize);
    }
    constructImage_.Open(kCommonPack, "construct_image", heap);
    // The texture set is made only when the picture block was, since it binds that block's texture
    // id. The test also keeps an existing block if the screen starts again.
    if (picture_ == nullptr) {
        picture_ = NewPictureBlock<ClubhouseImageTexture>();
        if (picture_ != nullptr) {
            picture_->CreateTexture();
            pictureSet_ = new QlvSingleTexture;
            pictureSet_->Bind(picture_->GetTextureId(), heap);
        }
    }
    Refresh();
}

// An equal type returns before upgradeState is stored. A change of state alone has to go through
// ShowEntry.
void ClubhouseFacilityView::ShowType(int32_t type, int32_t upgradeState) {
    if (type == type_) {
        return;
    }
    type_ = type;
    upgrade_ = upgradeState;
    Refresh();
}

// The remaining time is written after Refresh because variant 2 puts the build time in the same
// box 2. An upgradeState of 6 takes the place of the entry's countdown, while 0 or -1 falls back
// to it.
void ClubhouseFacilityView::ShowEntry(const FacilitySlot& entry, int32_t upgradeState) {
    type_ = entry.item_id;
    upgrade_ = upgradeState;
    Refresh();
    char16_t text[32] = {};
    const int32_t halfWeeks = upgradeState > 0 ? upgradeState : entry.countdown;
    FormatPrefixedCount10OrNone(text, 32, construction::RemainingWeeks(halfWeeks));
    PutText(2, text);
}

// Looks for the slot's upgrade in the facility list and passes on the countdown of the first
// match, or -1 without one. An upgrade id of 0 skips the search, as it would otherwise match an
// empty slot.
void ClubhouseFacilityView::ShowSlot(const FacilitySlot& slot) {
    const int32_t upgrade = construction::UpgradeOf(slot.item_id);
    int32_t state = -1;
    const FacilitySlot* list = sim_clubhouse_facility_list();
    for (int32_t i = 0; upgrade != 0 && i < kSimFacilityListSlots; ++i) {
        if (list[i].item_id == upgrade) {
            state = list[i].countdown;
            break;
        }
    }
    ShowEntry(slot, state);
}

// Redraws everything from type_ and upgrade_, so both must be set before the call.
void ClubhouseFacilityView::Refresh() {
    if (!Built()) {
        return;
    }
    HeapScope scope(heap);
    ++refreshes_;
    const uint8_t* rec = sim_clubhouse_facility_master(type_);
    pictureType_ = construction::ClubhousePictureType(type_, upgrade_);
    // Until the archive is loaded the picture is not refilled, but the texts, marks and size are
    // still updated.
    if (picture_ != nullptr && FileBase::IsLoaded(archive_)) {
        picture_->LoadFromPack(pictureType_, archive_->GetData());
        RebindPicture(pictureSet_, *picture_);
    }
    control.ReplacePartInstanceNamed(0, constructImage_.FirstItem(), pictureSet_, "DefaultAnim");
    construction::EffectMarks(rec, marks_);
    // Mark s uses part slot 1 + s and text box 3 + s. The effect's strength is at byte 11 plus its
    // category: up to 1 plays animation 41, 2 plays 40, and more plays 39.
    for (int32_t s = 0; s < 2; ++s) {
        if (marks_[s] >= 0) {
            const int32_t level = rec[11 + marks_[s]];
            markAnims_[s] = level <= 1 ? 41 : level == 2 ? 40 : 39;
            control.ReplacePartInstance(1 + s, parts_.Item(kMarkItem), parts_.Set(), markAnims_[s]);
            PutText(3 + s, construction::FacilityEffectName(marks_[s]));
        } else {
            // The view is reused for other types, so an absent effect must remove the mark and
            // name left by the previous one.
            markAnims_[s] = -1;
            control.DestroyPartInstance(1 + s);
            PutText(3 + s, u"");
        }
    }
    // A size of 2 plays animation 45.
    sizeAnim_ = 43 + rec[10];
    control.ReplacePartInstance(3, parts_.Item(kSizeItem), parts_.Set(), sizeAnim_);
    PutText(0, construction::ClubhouseFacilityName(type_));
    char16_t text[32] = {};
    // Variant 2 shows the build time and the discounted cost. Otherwise box 1 gets a fixed text
    // and box 2 is left for ShowEntry to fill.
    if (Variant() == 2) {
        FormatCountUnit10(text, 32, rec[9]);
        PutText(2, text);
        FormatMoneyOrNone(text, 32, sim_construction_discounted_cost(type_, rec[8] * 10000));
        PutText(1, text);
    } else {
        PutText(1, SysMsgTable4Text(32));
    }
}
