/*
 * Shows one training camp as texts, rating marks, a description page and two pictures.
 * AcquireResources requests the files, OnStart builds the control and the picture panels, and
 * SetCamp hands a changed camp to Show, which reads the camp's master record and fills every
 * piece. Pictures load in the background: Show starts a load only when the photo or country
 * differs from the last one requested, and UpdateContents polls until it ends. Until built_ is
 * set, SetCamp only remembers the camp, and OnStart shows it at its end.
 */
#include "standard/menu/club/CampPhotoView.h"

#include <cstdio>

#include "standard/menu/club/PictureBlocks.h"
#include "standard/menu/club/ScheduleBooking.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;
constexpr int32_t kAnswerCancel = 3;
// Row k gives the two layout parts of text k; kTextAlign has the alignment for the same k.
constexpr int32_t kTextParts[CampPhotoView::kTexts][2] = {{4, 5},   {6, 7},   {8, 9},
                                                          {10, 11}, {12, 13}, {14, 15}};
constexpr int32_t kTextAlign[CampPhotoView::kTexts] = {2, 0, 0, 1, 1, 1};
constexpr int32_t kTextChars = 24;
constexpr int32_t kDescriptionPart = 16;
constexpr int32_t kRatingParts[4] = {18, 19, 20, 21};
// The first three marks share item 22 and get five-level animations in Show; the fourth has its
// own item 29 and the three-level one. The order here must match ratings_.
constexpr int32_t kRatingItems[4] = {22, 22, 22, 29};
constexpr int32_t kCamps = 22;
constexpr int32_t kCountries = 126;

// Gives a null table while the file is absent or not loaded, so callers need no check of their
// own.
MessageTable TableOf(const FileBase* file) {
    return FileBase::IsLoaded(file)
               ? MessageTable(file->GetData(), static_cast<uint32_t>(file->GetSize()))
               : MessageTable();
}

// Copies at most 31 characters and always ends the text, so out needs room for 32; a null text
// gives an empty one.
void Copy(char16_t* out, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n < 31; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

}  // namespace

CampPhotoView::CampPhotoView(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuViewScreen(owner, id, heap) {}

CampPhotoView::~CampPhotoView() {
    ReleaseResources();
}

void CampPhotoView::AcquireResources() {
    // The pack pointer marks the files as requested; ReleaseResources clears it, so a later call
    // requests them again.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    campText_ = ScreenAcquireFile(owner, kCampTextFile, heap);
    campTypes_ = ScreenAcquireFile(owner, kCampTypeFile, heap);
    for (FileBase* f : {pack_, campText_, campTypes_}) {
        if (f != nullptr) {
            AddResourceWait(f);
        }
    }
}

// Takes the panel down from user to used: the control, its sub-panels, the layouts, the texture
// sets, the pictures they are bound to, and last the files. Pointers are cleared on the way, so
// the destructor can call this again after an earlier release.
void CampPhotoView::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    photoPanel_.Release();
    flagPanel_.Release();
    layout_.Close();
    parts_.Close();
    photoFrame_.Close();
    flagFrame_.Close();
    delete photoSet_;
    delete flagSet_;
    photoSet_ = flagSet_ = nullptr;
    FreePictureBlock(photo_);
    FreePictureBlock(flag_);
    for (FileBase** f : {&pack_, &campText_, &campTypes_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
    // With the pictures freed, -1 makes the next Show load both again, even for the same camp.
    photoCamp_ = flagCountry_ = -1;
    photoLoading_ = flagLoading_ = false;
    built_ = false;
}

void CampPhotoView::OnStart() {
    HeapScope scope(heap);
    // On failure built_ stays false, so SetCamp goes on storing the camp without touching the
    // control.
    if (!layout_.OpenIn(pack_, "layout", heap) || !parts_.OpenIn(pack_, "parts", heap)) {
        std::fprintf(stderr, "camp view: pack %d lacks its layouts\n", static_cast<int>(kPack));
        return;
    }
    photoFrame_.Open(kCommonPack, "camp_photo", heap);
    flagFrame_.Open(kCommonPack, "country_flag_l", heap);
    photo_ = NewPictureBlock<CampPhotoTexture>();
    flag_ = NewPictureBlock<NationFlagTextureL>();
    photoSet_ = new QlvSingleTexture;
    // A picture that could not be made binds texture -1, and Show then skips its load.
    photoSet_->Bind(photo_ != nullptr ? photo_->GetTextureId() : -1, heap);
    flagSet_ = new QlvSingleTexture;
    flagSet_->Bind(flag_ != nullptr ? flag_->GetTextureId() : -1, heap);
    control.Create(parts_.Item(0), parts_.Set(), Input(), 0, kAnswerCancel, heap);
    control.CreatePartsInstance(layout_.Item(0), layout_.Set(), 1);
    // The 13 slots match the pieces added below: 6 texts, 1 message box, 4 marks and 2 panels.
    control.AllocAttachSlots(13);
    control.AllocTextBoxes(kTexts);
    for (int32_t k = 0; k < kTexts; ++k) {
        control.AddEmptyTextBox(kTextParts[k][0], kTextParts[k][1], kTextAlign[k], kTextChars);
    }
    control.AllocMessageBoxes(1);
    control.AddMessageBox(kDescriptionPart, 0);
    control.AllocPartSlots(4);
    for (int32_t k = 0; k < 4; ++k) {
        control.AddPartInstance(kRatingParts[k], parts_.Item(kRatingItems[k]), parts_.Set(), 0);
    }
    control.AllocSubParts(2);
    photoPanel_.Create(photoFrame_.FirstItem(), photoSet_, heap);
    flagPanel_.Create(flagFrame_.FirstItem(), flagSet_, heap);
    control.AddSubPart(2, &photoPanel_);
    control.AddSubPart(3, &flagPanel_);
    built_ = true;
    const int32_t camp = camp_;
    // SetCamp ignores the camp it already holds, so the stored one is set aside first: with camp 7
    // waiting, camp_ becomes -1 and SetCamp(7) goes through to Show.
    camp_ = -1;
    SetCamp(camp);
}

void CampPhotoView::SetCamp(int32_t camp) {
    if (camp == camp_) {
        return;
    }
    camp_ = camp;
    if (!built_) {
        return;
    }
    Show();
}

void CampPhotoView::Show() {
    HeapScope scope(heap);
    // The table, cost, description and photo use the clamped id, while camp_ keeps the number as
    // it was given.
    const int32_t id = sim_clamped_index(camp_, kCamps);
    const CampMaster* m = sim_camp_master(id);
    const int32_t country = m->domestic;
    char16_t money[32] = {};
    FormatMoneyOrNone(money, 32, ScheduleCampCost(id));
    Copy(texts_[0], money);
    Copy(texts_[1], SysMsgTable0Text(country));
    Copy(texts_[2], SysMsgTable13Text(m->place));
    Copy(texts_[3], MessageTableGetTextOrBlank(TableOf(campTypes_), m->text_offset));
    Copy(texts_[4], SysMsgTable16Text(97));
    Copy(texts_[5], SysMsgTable16Text(98));
    for (int32_t k = 0; k < kTexts; ++k) {
        control.SetText(k, texts_[k]);
    }
    // Ratings 1, 4 (shown at most 9), 2 on the five-level marks; 3 on the three-level one.
    const uint16_t rating4 = static_cast<uint16_t>(m->grades[3] | m->rest[0] << 8);
    // rating4 is put together from two bytes, grades[3] low and rest[0] high: 3 and 1 make 259,
    // which is shown as 9.
    ratings_[0] = CampRatingAnimation5(m->grades[0]);
    ratings_[1] = CampRatingAnimation5(rating4 > 9 ? 9 : rating4);
    ratings_[2] = CampRatingAnimation5(m->grades[1]);
    ratings_[3] = CampRatingAnimation3(m->grades[2]);
    for (int32_t k = 0; k < 4; ++k) {
        control.PlayPartAnimation(k, ratings_[k]);
    }
    // Kept in a member because the message box is given its address; the camp id picks the page.
    campTextTable_ = TableOf(campText_);
    control.SetMessageBoxMessage(0, campTextTable_.IsNull() ? nullptr : &campTextTable_, 0, id);
    const int32_t flagCountry = sim_clamped_index(country, kCountries);
    // Camps in the same country keep the flag already requested, so moving between them starts no
    // new load.
    if (flag_ != nullptr && flagCountry != flagCountry_) {
        flagCountry_ = flagCountry;
        ++flagRequests_;
        flag_->Load(flagCountry, heap);
        flagLoading_ = true;
    }
    if (photo_ != nullptr && id != photoCamp_) {
        // Noted before the load ends: photoCamp_ is the camp asked for, and photoLoading_ tells
        // whether its picture is still on the way.
        photoCamp_ = id;
        photo_->Load(id, heap);
        photoLoading_ = true;
    }
}

void CampPhotoView::UpdateContents() {
    // Any non-zero poll result ends the polling for that picture until Show starts another load.
    if (photoLoading_ && photo_ != nullptr && photo_->PollLoad() != 0) {
        photoLoading_ = false;
    }
    if (flagLoading_ && flag_ != nullptr && flag_->PollLoad() != 0) {
        flagLoading_ = false;
    }
}
