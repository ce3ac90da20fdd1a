/*
 * Builds a month title card from two layout packs and a club emblem, with the month forced into
 * range before anything is looked up by it. AcquireResources starts the loads, IsReady holds the
 * card back while an emblem file is still pending, and OnStart assembles the parts with the
 * picture in "enter". Update later swaps the picture to "stay". ReleaseResources undoes all of
 * this and also runs from the destructor, so pointers are nulled as they are freed.
 */
#include "standard/menu/club/MonthTopScreen.h"

#include <cstdio>
#include <new>

#include "standard/sim/sim_range.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

namespace {

constexpr int32_t kCommonPack = 155;
// Month picture packs, January to December.
constexpr int32_t kMonthPacks[MonthTopScreen::kMonths] = {210, 209, 213, 206, 214, 212,
                                                          211, 207, 218, 216, 215, 208};
constexpr int32_t kEmblemFormItem = 4;
constexpr int32_t kTitleAnswerMode = 4;

}  // namespace

int32_t MonthTopScreen::ClampMonth(int32_t month) {
    sim_clamp_index(month, kMonths);
    return month;
}

int32_t MonthTopScreen::MonthPack(int32_t month) {
    return kMonthPacks[ClampMonth(month)];
}

// The items lie three apart: month 2 takes item 6 and month 11 item 33.
int32_t MonthTopScreen::TitleItem(int32_t month) {
    return 3 * ClampMonth(month);
}

MonthTopScreen::MonthTopScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t month)
    : MenuViewScreen(owner, id, heap), month_(month) {
    if (month_ != ClampMonth(month_)) {
        std::fprintf(stderr, "month title: month %d out of range, shown as %d\n",
                     static_cast<int>(month_), static_cast<int>(ClampMonth(month_)));
        month_ = ClampMonth(month_);
    }
}

MonthTopScreen::~MonthTopScreen() {
    ReleaseResources();
}

void MonthTopScreen::AcquireResources() {
    // A pack already held means the loads were started; going on would overwrite emblem_ and lose
    // its block.
    if (monthPack_ != nullptr || titlePack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    monthPack_ = ScreenAcquirePack(owner, MonthPack(month_), heap);
    if (monthPack_ != nullptr) {
        AddResourceWait(monthPack_);
    }
    titlePack_ = ScreenAcquirePack(owner, kTitlePack, heap);
    if (titlePack_ != nullptr) {
        AddResourceWait(titlePack_);
    }
    // If this allocation fails, emblem_ stays null, IsReady answers 1 and the card starts without
    // an emblem.
    void* block = MemAllocAligned(sizeof(TeamEmblemTextureS), 16);
    if (block != nullptr) {
        emblem_ = new (block) TeamEmblemTextureS;
        emblem_->LoadClubEmblem(sim_state().own.club_record.club_id, heap);
    }
}

// The binding goes before the texture whose id it was given. The texture was made by placement
// new, so its destructor is called by hand and the block goes back through MemFree, not delete.
void MonthTopScreen::FreeEmblem() {
    delete emblemObject_;
    emblemObject_ = nullptr;
    if (emblem_ != nullptr) {
        emblem_->~TeamEmblemTextureS();
        MemFree(emblem_);
        emblem_ = nullptr;
    }
}

void MonthTopScreen::ReleaseResources() {
    HeapScope scope(heap);
    // Users go before what they use: the control, then the layouts and the emblem, and last the
    // packs the layouts were opened from.
    control.Release();
    title_.Close();
    bg_.Close();
    emblemForm_.Close();
    FreeEmblem();
    for (FileBase** pack : {&monthPack_, &titlePack_}) {
        if (*pack != nullptr) {
            ScreenReleaseResource(owner, *pack);
            *pack = nullptr;
        }
    }
    titleItem_ = nullptr;
    stayPlayed_ = 0;
    built_ = false;
}

int32_t MonthTopScreen::IsReady() {
    if (emblem_ == nullptr) {
        return 1;
    }
    if (emblem_->PollLoad() != 0) {
        return 1;
    }
    // An emblem whose load never started (no archive, no edited image) would hold the card
    // for good: it shows empty instead.
    if (emblem_->pendingFile == nullptr) {
        static bool logged = false;
        if (!emblemFailed_ && !logged) {
            logged = true;
            std::fprintf(stderr, "month title: the club emblem did not load; shown without it\n");
        }
        emblemFailed_ = true;
        return 1;
    }
    return 0;
}

void MonthTopScreen::OnStart() {
    HeapScope scope(heap);
    if (!title_.OpenIn(titlePack_, "month_top_screen", heap) ||
        !bg_.OpenIn(monthPack_, "bg", heap)) {
        std::fprintf(stderr, "month title: packs %d and %d lack their layouts\n",
                     static_cast<int>(MonthPack(month_)), static_cast<int>(kTitlePack));
        return;
    }
    titleItem_ = title_.Item(TitleItem(month_));
    control.Create(titleItem_, title_.Set(), Input(), 0, kTitleAnswerMode, heap);
    control.AllocPartSlots(2);
    control.AllocAttachSlots(2);
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    emblemObject_ = new QlvSingleTexture;
    emblemObject_->Bind(emblem_ != nullptr ? emblem_->GetTextureId() : -1, heap);
    control.AddPartInstanceByName("pos_club_logo_M", emblemForm_.Item(kEmblemFormItem),
                                  emblemObject_, "dafault");
    // Second slot added after the emblem's, hence index 1 here and in Update.
    control.AddPartSlotNamed("Null_0019");
    control.ReplacePartInstanceNamed(1, bg_.Item(0), bg_.Set(), "enter");
    built_ = true;
}

void MonthTopScreen::Update() {
    // stayPlayed_ limits the swap to one; without it a fresh "stay" instance would replace the
    // last on each update.
    if (built_ && phase == 1 && stayPlayed_ == 0) {
        HeapScope scope(heap);
        control.ReplacePartInstanceNamed(1, bg_.Item(0), bg_.Set(), "stay");
        stayPlayed_ = 1;
    }
    MenuViewScreen::Update();
}
