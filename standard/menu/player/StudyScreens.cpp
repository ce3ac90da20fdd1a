/*
 * Shows a study club's details and the prices of its three plans, on two screens that share pack
 * 250 and its two layouts. In both, SetClub turns the club's record into plain members, and
 * Refresh or ShowPrices copies those to the control. SetClub may come before the screen is built:
 * the copy step returns until built_ is set, and OnStart ends by running it. OnStart needs what
 * AcquireResources took, and ReleaseResources undoes both.
 */
#include "standard/menu/player/StudyScreens.h"

#include <cstdio>

#include "standard/menu/player/PackMessageTable.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kPictureAnimation = 0x10000;
constexpr int32_t kTextUnits = 18;
// Plan k's price is byte 51 + k, so the club screen's price, byte 52, is that of plan 1.
constexpr int32_t kPriceByte = 52;
constexpr int32_t kFirstPlanByte = 51;

bool ValidClub(int32_t club) {
    return club > 0 && club < 238;
}

// Byte `at` of the club's record.
int32_t RecordByte(int32_t club, int32_t at) {
    const ClubRecord* r = sim_club_record(club);
    return r != nullptr ? reinterpret_cast<const uint8_t*>(r)[at] : 0;
}

// A file that is not loaded gives a default table, so OnStart can call this without a test of its
// own.
MessageTable TableOf(FileBase* file, uint32_t entry) {
    return FileBase::IsLoaded(file)
               ? PackEntryTable(file->GetData(), static_cast<uint32_t>(file->GetSize()), entry)
               : MessageTable();
}

}  // namespace

// ---- StudyClubScreen ----

void StudyClubScreen::AcquireResources() {
    // A pack already held means the files were requested before; going on would overwrite the
    // pointers that ReleaseResources needs.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    texts_ = ScreenAcquireFile(owner, kTextFile, heap);
    emblems_ = ScreenAcquireFile(owner, kEmblemFile, heap);
    flags_ = ScreenAcquireFile(owner, kFlagFile, heap);
    for (FileBase* f : {pack_, texts_, emblems_, flags_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

void StudyClubScreen::ReleaseResources() {
    HeapScope scope(heap);
    // The control was built on the textures and layout items, so it goes before them, and the
    // layouts close before their pack is given back.
    control.Release();
    delete emblemTexture_;
    delete flagTexture_;
    emblemTexture_ = flagTexture_ = nullptr;
    emblem_.Release();
    flag_.Release();
    layout_.Close();
    parts_.Close();
    emblemForm_.Close();
    flagLayout_.Close();
    built_ = false;
    // Nulling each pointer lets the destructor run this again without a second release, and lets
    // AcquireResources start afresh.
    for (FileBase** f : {&pack_, &texts_, &emblems_, &flags_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
        }
        *f = nullptr;
    }
}

void StudyClubScreen::OnStart() {
    HeapScope scope(heap);
    // Without both layouts built_ stays false, so later SetClub calls still store their values but
    // leave the control alone.
    if (!layout_.OpenIn(pack_, "study_layout", heap) ||
        !parts_.OpenIn(pack_, "study_parts", heap)) {
        std::fprintf(stderr, "study screen: pack %d lacks its layouts\n", static_cast<int>(kPack));
        return;
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    flagLayout_.Open(kCommonPack, "country_flag", heap);
    emblem_.CreateTexture();
    flag_.CreateTexture();
    // These first pictures, emblem 226 and flag 1, fill the textures before they are bound;
    // Refresh loads the club's own over them.
    if (FileBase::IsLoaded(emblems_)) {
        emblem_.LoadClubEmblemFromPack(kFirstEmblem, emblems_->GetData());
    }
    if (FileBase::IsLoaded(flags_)) {
        flag_.LoadFromPack(1, flags_->GetData());
    }
    emblemTexture_ = new QlvSingleTexture;
    emblemTexture_->Bind(emblem_.GetTextureId(), heap);
    flagTexture_ = new QlvSingleTexture;
    flagTexture_->Bind(flag_.GetTextureId(), heap);
    pages_ = TableOf(texts_, 0);
    explanations_ = TableOf(texts_, 1);
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 1);
    control.AllocAttachSlots(5);
    control.AllocTextBoxes(4);
    // Each text box takes two neighbouring places: box 0 has 4 and 5, box 3 has 10 and 11, and the
    // message box follows at 12.
    for (int32_t k = 0; k < 4; ++k) {
        control.AddEmptyTextBox(4 + 2 * k, 5 + 2 * k, 0, kTextUnits);
    }
    control.AllocMessageBoxes(1);
    control.AddMessageBox(12, 2);
    control.AllocPartSlots(2);
    control.AddPartInstance(2, emblemForm_.Item(2), emblemTexture_, kPictureAnimation);
    control.AddPartInstance(3, flagLayout_.FirstItem(), flagTexture_, kPictureAnimation);
    // Must be set before the call below, which would otherwise return at once and leave the boxes
    // empty.
    built_ = true;
    Refresh();
}

void StudyClubScreen::SetClub(int32_t club) {
    if (ValidClub(club)) {
        club_ = club;
        country_ = sim_club_record(club)->country_id;
        // A record byte of 25 gives a price of 2500; one byte limits the price to 25500.
        price_ = RecordByte(club, kPriceByte) * 100;
    } else {
        club_ = country_ = price_ = 0;
    }
    spare_ = 0;
    Refresh();
}

void StudyClubScreen::Refresh() {
    if (!built_) {
        return;
    }
    HeapScope scope(heap);
    control.SetText(0, ClubNameTable2(club_));
    control.SetText(1, SysMsgTable0Text(country_));
    char16_t price[24] = {};
    FormatMoney(price, 24, price_);
    control.SetText(2, price);
    control.SetText(3, MessageTable::GetText(&explanations_, club_, nullptr));
    control.SetMessageBoxMessage(0, &pages_, 0, club_);
    if (FileBase::IsLoaded(emblems_) && ValidClub(club_)) {
        emblem_.LoadClubEmblemFromPack(club_, emblems_->GetData());
        // The texture object stays the same for every club, so it is bound again after the picture
        // behind it has changed.
        emblemTexture_->Rebind();
        control.PlayPartAnimation(0, kPictureAnimation);
    }
    // Country 0 stands for no club, so no flag is loaded for it.
    if (FileBase::IsLoaded(flags_) && country_ > 0) {
        flag_.LoadFromPack(country_, flags_->GetData());
        flagTexture_->Rebind();
    }
}

// ---- StudyPlanScreen ----

void StudyPlanScreen::AcquireResources() {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
}

void StudyPlanScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The cells are created just before built_ is set, so the flag tells whether there are any to
    // release. The control holds pointers to them and is released first.
    if (built_) {
        for (ListPart& c : cells_) {
            c.Release();
        }
        built_ = false;
    }
    layout_.Close();
    parts_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
    }
    pack_ = nullptr;
}

void StudyPlanScreen::OnStart() {
    HeapScope scope(heap);
    if (!layout_.OpenIn(pack_, "study_layout", heap) ||
        !parts_.OpenIn(pack_, "study_parts", heap)) {
        std::fprintf(stderr, "study plans: pack %d lacks its layouts\n", static_cast<int>(kPack));
        return;
    }
    // The cancel result equals kPlans, one past the last plan, so it can't be mistaken for a
    // choice of 0 to 2.
    control.Create(parts_.Item(14), parts_.Set(), Input(), 0, 1, 1, kCancel, 0, heap, kPlans);
    control.CreateCursorFrame(layout_.Item(0), layout_.Set(), 2);
    control.AllocAttachSlots(kPlans);
    control.AllocTextBoxes(kPlans);
    control.AllocCells(kPlans);
    // Each plan takes three places, two for its text box and one for its cell: plan 0 has 16 to
    // 18, plan 2 has 22 to 24.
    for (int32_t k = 0; k < kPlans; ++k) {
        control.AddEmptyTextBox(16 + 3 * k, 17 + 3 * k, 2, kTextUnits);
        cells_[k].Create(parts_.Item(25), parts_.Set(), heap);
        control.AddCell(k, 18 + 3 * k, &cells_[k], 18 + 3 * k, 0);
    }
    built_ = true;
    ShowPrices();
}

void StudyPlanScreen::SetClub(int32_t club) {
    for (int32_t k = 0; k < kPlans; ++k) {
        // With bytes 10, 20 and 30 the plans cost 1000, 2000 and 3000. An invalid club sets all
        // three to 0 without reading a record.
        prices_[k] = ValidClub(club) ? RecordByte(club, kFirstPlanByte + k) * 100 : 0;
    }
    ShowPrices();
}

void StudyPlanScreen::ShowPrices() {
    if (!built_) {
        return;
    }
    for (int32_t k = 0; k < kPlans; ++k) {
        char16_t text[24] = {};
        FormatMoney(text, 24, prices_[k]);
        control.SetText(k, text);
    }
}
