/*
 * Fills a view of one competition from three loaded files and the competition's master record; a
 * Desc of part numbers and flags makes the two views differ. AcquireResources puts the files on
 * the wait list, and OnStart builds the boxes, plate and logo panel from them. SetCompetition may
 * come before or after OnStart: it stores the id, and Fill does nothing until built_ is set, which
 * is why OnStart ends with a Fill of its own. Fill also sets enabled_, which DrawContents obeys.
 */
#include "standard/menu/club/CompetitionInfoViews.h"

#include <cstdio>
#include <cstring>

#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kAnswerMode = 5;
constexpr int32_t kPlateItem = 124;
constexpr int32_t kTextChars = 16;
constexpr int32_t kAmounts = 3;
// Byte offsets in the master record: a 32-bit kind at 12 and, from 34 on, one byte for each of the
// kAmounts amounts.
constexpr int32_t kKindOffset = 12;
constexpr int32_t kAmountOffset = 34;

// By competition id 0..23.
constexpr int32_t kPlateAnimation[CompetitionInfoView::kCompetitions] = {
    140, 128, 128, 129, 129, 130, 131, 125, 126, 127, 133, 133,
    134, 135, 135, 136, 139, 138, 139, 140, 141, 142, 143, 144};
// Part numbers at which the plate is anchored in view A. Each entry of kPlacePartB is 58 higher,
// and the two logo tables differ by 58 as well wherever they are not -1.
constexpr int32_t kPlacePartA[CompetitionInfoView::kCompetitions] = {
    28, 28, 28, 29, 29, 30, 31, 25, 26, 27, 32, 32, 33, 34, 34, 35, 36, 37, 38, 39, 40, 41, 42, 42};
constexpr int32_t kLogoPartA[CompetitionInfoView::kCompetitions] = {
    -1, -1, -1, 49, 49, 50, 51, 46, 47, 48, 52, 52, 53, 54, 54, 55, 56, 57, 58, 59, 60, 61, 62, 62};
constexpr int32_t kPlacePartB[CompetitionInfoView::kCompetitions] = {
    86, 86, 86, 87, 87, 88, 89, 83, 84, 85, 90,  90,
    91, 92, 92, 93, 94, 95, 96, 97, 98, 99, 100, 100};
constexpr int32_t kLogoPartB[CompetitionInfoView::kCompetitions] = {
    -1,  -1,  -1,  107, 107, 108, 109, 104, 105, 106, 110, 110,
    111, 112, 112, 113, 114, 115, 116, 117, 118, 119, 120, 120};

}  // namespace

CompetitionInfoView::CompetitionInfoView(TaskBase* owner, int32_t id, CHeap* heap, const Desc& desc)
    : MenuViewScreen(owner, id, heap), desc_(desc) {}

// The release has to run here, since by the time the base destructor runs this override can no
// longer be reached.
CompetitionInfoView::~CompetitionInfoView() {
    CompetitionInfoView::ReleaseResources();
}

// The values follow the field order of Desc. Eight texts from part 8 take the pairs 8, 9 to 22,
// 23, and the plate follows at 24. Eight is also kMaxTexts, the size of text_, so a view cannot
// have more.
CompetitionInfoViewA::CompetitionInfoViewA(TaskBase* owner, int32_t id, CHeap* heap)
    : CompetitionInfoView(
          owner, id, heap,
          {0, 1, 13, 8, 8, 24, {2, 4, 6}, 45, kPlacePartA, kLogoPartA, true, false}) {}

// Four texts from part 74 take parts 74 to 81, and the plate follows at 82. With logoAtStart set,
// entry 0 is loaded in OnStart even if Fill then finds that the competition belongs to the other
// view.
CompetitionInfoViewB::CompetitionInfoViewB(TaskBase* owner, int32_t id, CHeap* heap)
    : CompetitionInfoView(
          owner, id, heap,
          {66, 2, 8, 4, 74, 82, {68, 70, 72}, 103, kPlacePartB, kLogoPartB, false, true}) {}

void CompetitionInfoView::AcquireResources() {
    // A held pack_ marks the files as acquired, so a repeated call does not take them twice.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    texts_ = ScreenAcquireFile(owner, kTextFile, heap);
    logos_ = ScreenAcquireFile(owner, kLogoArchive, heap);
    for (FileBase* f : {pack_, texts_, logos_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void CompetitionInfoView::ReleaseResources() {
    HeapScope scope(heap);
    // Users go before what they use: the control was given logoPanel_, the panel was given
    // logoSet_, and logoSet_ is bound to the texture of logo_.
    control.Release();
    logoPanel_.Release();
    layout_.Close();
    parts_.Close();
    logoForm_.Close();
    delete logoSet_;
    logoSet_ = nullptr;
    FreePictureBlock(logo_);
    // The tables were made from texts_, so they are cleared before that file is given back.
    for (MessageTable& t : templates_) {
        t = MessageTable();
    }
    for (FileBase** f : {&pack_, &texts_, &logos_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
    logoEntry_ = -1;
    // From here on SetCompetition just stores its id, until OnStart has built the parts again.
    built_ = false;
}

MessageTable CompetitionInfoView::Template(uint32_t n) const {
    return PackMessageTable(texts_, n);
}

void CompetitionInfoView::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "competition information: pack %d lacks its layouts\n",
                     static_cast<int>(kPack));
        return;
    }
    control.Create(parts_.Item(desc_.viewItem), parts_.Set(), Input(), 0, kAnswerMode, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), desc_.childPart);
    control.AllocAttachSlots(desc_.attachSlots);
    control.AllocTextBoxes(desc_.texts);
    for (int32_t k = 0; k < desc_.texts; ++k) {
        // Each box takes two neighbouring parts: in view B, k = 3 gives 74 + 6 = 80 and the pair
        // 80, 81.
        const int32_t a = desc_.firstText + 2 * k;
        control.AddEmptyTextBox(a, a + 1, 0, kTextChars);
    }
    control.AllocPartSlots(1);
    control.AddPartInstance(desc_.plateChild, parts_.Item(kPlateItem), parts_.Set(), 0);
    control.AllocMessageBoxes(3);
    for (int32_t part : desc_.messageParts) {
        control.AddMessageBox(part, 0);
    }
    for (uint32_t n = 0; n < 3; ++n) {
        templates_[n] = Template(n);
    }
    logoForm_.Open(kCommonPack, "competition_logo_l", heap);
    logo_ = NewPictureBlock<TaikaiLogoTexture>();
    logoSet_ = new QlvSingleTexture;
    if (logo_ != nullptr) {
        logo_->CreateTexture();
        logoSet_->Bind(logo_->GetTextureId(), heap);
    }
    const void* archive = FileBase::IsLoaded(logos_) ? logos_->GetData() : nullptr;
    if (desc_.logoAtStart && logo_ != nullptr && archive != nullptr) {
        logo_->LoadFromPack(0, archive);
        RebindPicture(logoSet_, *logo_);
        logoEntry_ = 0;
    }
    control.AllocSubParts(1);
    logoPanel_.Create(logoForm_.FirstItem(), logoSet_, heap);
    control.AddSubPart(desc_.logoFrame, &logoPanel_);
    built_ = true;
    Fill();
}

void CompetitionInfoView::DrawContents() {
    // A view of the wrong kind stays built and just skips drawing, so a later SetCompetition can
    // bring it back.
    if (enabled_ != 0) {
        MenuViewScreen::DrawContents();
    }
}

void CompetitionInfoView::SetCompetition(int32_t competition) {
    // The tables know competitions 0..23 only.
    competition_ = sim_is_index(competition, kCompetitions) ? competition : 0;
    Fill();
}

const char16_t* CompetitionInfoView::Text(int32_t k) const {
    return k >= 0 && k < desc_.texts ? text_[k] : nullptr;
}

const char16_t* CompetitionInfoView::MessageText(int32_t n) const {
    if (n < 0 || n >= 3 || templates_[n].IsNull()) {
        return nullptr;
    }
    return MessageTable::GetText(&templates_[n], competition_, nullptr);
}

void CompetitionInfoView::Fill() {
    if (!built_) {
        return;
    }
    const int32_t c = competition_;
    const auto* record = reinterpret_cast<const uint8_t*>(sim_competition_master(c));
    int32_t kind = 0;
    // The record is read as raw bytes, so the kind is copied out rather than read through a cast
    // pointer. Without a record the kind stays 0, which view B accepts and view A refuses.
    if (record != nullptr) {
        std::memcpy(&kind, record + kKindOffset, sizeof kind);
    }
    const bool kinds23 = kind == 2 || kind == 3;
    // For kind 3 kinds23 is true, so view A goes on and view B stops here. The early return leaves
    // the plate, places, logo and texts as they were before.
    if (kinds23 != desc_.kinds23) {
        enabled_ = 0;
        return;
    }
    enabled_ = 1;
    // The tables are indexed without a check, which relies on SetCompetition keeping competition_
    // within 0..23.
    plate_ = kPlateAnimation[c];
    place_ = desc_.placeParts[c];
    control.PlayPartAnimation(0, plate_);
    control.SetPartSlotAnchor(0, place_);
    const void* archive = FileBase::IsLoaded(logos_) ? logos_->GetData() : nullptr;
    // The picture is loaded even where the logo has no place: competition 1 sets logoEntry_ to 1
    // and is then hidden below.
    if (logo_ != nullptr && archive != nullptr) {
        logo_->LoadFromPack(c, archive);
        RebindPicture(logoSet_, *logo_);
        logoEntry_ = c;
    }
    logoPlace_ = desc_.logoParts[c];
    if (logoPlace_ < 0) {
        control.SetSubPart(0, nullptr);
    } else {
        // The panel is attached again each time, as an earlier competition without a logo may have
        // detached it.
        control.SetSubPartAnchor(0, logoPlace_);
        control.SetSubPart(0, &logoPanel_);
    }
    for (int32_t n = 0; n < 3; ++n) {
        control.SetMessageBoxMessage(n, templates_[n].IsNull() ? nullptr : &templates_[n], 0, c);
    }
    for (int32_t k = 0; k < desc_.texts; ++k) {
        // Just the first three texts have a record byte, so texts 3 and up get the unit word. A
        // byte of 25 is shown as 25000, and the largest, 255, as 255000.
        const uint8_t amount = k < kAmounts && record != nullptr ? record[kAmountOffset + k] : 0;
        if (amount != 0) {
            FormatMoney(text_[k], 32, amount * 1000);
        } else {
            FormatUnitWord31(text_[k], 32);
        }
        control.SetText(k, text_[k]);
    }
}
