/*
 * Adapts the player card pages to rookies, whose details show only as far as their reveal levels
 * allow. SetRookie keeps the record, works out what is concealed, lets the page blank its own data
 * in a copy of the member, and passes that copy to the ordinary SetPlayer. ShowPlayer then lets
 * the card page draw itself and writes the school, the hidden words and the silhouette over the
 * result. The rookiepage helpers supply the concealment rules, the comment ids and the extra files
 * that the pages share.
 */
#include "standard/menu/player/RookiePages.h"

#include <cstring>

#include "standard/menu/player/PackMessageTable.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ScreenResources.h"

namespace rookiepage {

namespace {

constexpr int32_t kShown = 0x10000;
constexpr int32_t kMaxSlots = 30;

int32_t Level(const RookieRecord& r, int32_t k) {
    return r.reveal[k];
}

}  // namespace

// Each item has its own reveal entry and threshold: bodyB shows from level 1, bodyA from level 2,
// the photo and the chart from level 3.
Concealed ConcealedOf(const RookieRecord& r) {
    Concealed c;
    c.bodyB = Level(r, kRevealBodyB) == 0;
    c.bodyA = Level(r, kRevealBodyA) < 2;
    c.photo = Level(r, kRevealPhoto) < 3;
    c.chart = Level(r, kRevealChart) < 3;
    return c;
}

void OriginOf(const RookieRecord& r, int32_t* id, int32_t* kind) {
    *kind = r.special_comment != 0 ? 1 : 0;
    *id = r.special_comment != 0 ? r.special_comment : r.position_comment;
}

// Offsets the origin by school and class byte, both clamped to their table. For kind 0, school 2
// and class byte 1 give index 4 * 2 + 1 = 9, so origin + 2100. Kind 1 ignores the class byte and
// adds 1000 or 2000.
int32_t FirstComment(int32_t origin, int32_t kind, int32_t school, int32_t classByte) {
    const int32_t c = school < 0 ? 0 : school > 2 ? 2 : school;
    if (kind == 1) {
        static constexpr int32_t kSteps[3] = {1000, 1000, 2000};
        return origin + kSteps[c];
    }
    static constexpr int32_t kSteps[12] = {1000, 1100, 1200, 1300, 1000, 1100,
                                           1200, 1300, 2000, 2100, 2200, 2300};
    const int32_t k = classByte < 0 ? 0 : classByte > 3 ? 3 : classByte;
    return origin + kSteps[4 * c + k];
}

void Extras::Acquire(MenuScreen& screen) {
    HeapScope scope(screen.heap);
    if (pack_ == nullptr) {
        pack_ = ScreenAcquirePack(screen.owner, kSilhouettePack, screen.heap);
        screen.AddResourceWait(pack_);
    }
    if (texts_ == nullptr) {
        texts_ = ScreenAcquireFile(screen.owner, kTextFile, screen.heap);
        screen.AddResourceWait(texts_);
    }
}

void Extras::Release(MenuScreen& screen) {
    silhouette_.Close();
    slot_ = -1;
    ScreenReleaseResource(screen.owner, texts_);
    texts_ = nullptr;
    ScreenReleaseResource(screen.owner, pack_);
    pack_ = nullptr;
}

// Adds the silhouette at the photo's place and finds its slot number by comparing instances. If
// the layout does not open or no instance is made, slot_ stays -1 and ShowSilhouette toggles just
// the photo.
void Extras::Build(MenuScreen& screen, ViewControl& control, int32_t photoPart) {
    slot_ = -1;
    if (!silhouette_.OpenIn(pack_, "silhouette", screen.heap)) {
        return;
    }
    DrawObjectQlvBase* added =
        control.AddPartInstance(photoPart, silhouette_.FirstItem(), silhouette_.Set(), kShown);
    for (int32_t k = 0; added != nullptr && k < kMaxSlots; ++k) {
        if (control.PartSlotInstance(k) == added) {
            slot_ = k;
        }
    }
    ShowSilhouette(control, false);
}

// Photo and silhouette share one place, so exactly one is meant to be visible: showing the
// silhouette hides the photo slot, and the reverse.
void Extras::ShowSilhouette(ViewControl& control, bool shown) {
    shown_ = shown;
    control.SetPartSlotHidden(CardPageScreen::kPhotoSlot, shown ? 1 : 0);
    if (slot_ >= 0) {
        control.SetPartSlotHidden(slot_, shown ? 0 : 1);
    }
}

// Gives an empty table while the text file is not loaded or has no content. The size is tested as
// positive before it is cast to unsigned.
MessageTable Extras::Entry(uint32_t entry) const {
    return FileBase::IsLoaded(texts_) && texts_->size > 0
               ? PackEntryTable(texts_->GetData(), static_cast<uint32_t>(texts_->size), entry)
               : MessageTable();
}

}  // namespace rookiepage

namespace {

constexpr int32_t kSchoolEntry = 1;
constexpr int32_t kRegionNoneWord = 41;  // of system table 4

}  // namespace

template <class Page>
int32_t RookiePageScreen<Page>::SetRookie(const RookieRecord& r) {
    SquadMember m = r.member;
    if (!CardPageScreen::AcceptsId(m.player_id)) {
        return 0;  // what the page shows stays
    }
    // record_ has to be set before Conceal, which reads the reveal levels from it. Conceal changes
    // the local copy m, so the record keeps its full data.
    record_ = r;
    hidden_ = rookiepage::ConcealedOf(r);
    Conceal(m);
    this->SetPlayer(&m, 0, 0);
    // The rookie's name comes from the record and replaces the one in info_, so this follows
    // SetPlayer. The loop stops one unit early to leave room for the terminating 0.
    int32_t n = 0;
    for (; n + 1 < CardPageScreen::kNameUnits && r.name[n] != 0; ++n) {
        this->info_.name[n] = static_cast<char16_t>(r.name[n]);
    }
    this->info_.name[n] = 0;
    StoreRookie();
    return 1;
}

template <class Page>
void RookiePageScreen<Page>::BuildPage() {
    Page::BuildPage();
    extras_.Build(*this, this->control, this->Descriptor().slots[CardPageScreen::kPhotoSlot]);
}

template <class Page>
void RookiePageScreen<Page>::ShowPlayer() {
    // The card page draws first; the lines below overwrite its boxes and would be lost if they ran
    // before it.
    Page::ShowPlayer();
    // An empty page has nothing to conceal, so marks left by the previous rookie are taken back.
    if (this->info_.playerId == 0) {
        extras_.ShowSilhouette(this->control, false);
        this->SetChartHidden(false);
        return;
    }
    const MessageTable schools = extras_.Entry(kSchoolEntry);
    this->SetBoxText(2, MessageTableGetTextOrBlank(schools, record_.school));
    if (hidden_.bodyA) {
        this->SetBoxText(4, SysMsgTable4Text(rookiepage::kHiddenWord));
    }
    if (hidden_.bodyB) {
        this->SetBoxText(5, SysMsgTable4Text(rookiepage::kHiddenWord));
    }
    this->SetChartHidden(hidden_.chart);
    extras_.ShowSilhouette(this->control, hidden_.photo);
}

// The template's members are defined in this source file, so each page base in use needs its
// instantiation here.
template class RookiePageScreen<CardPageScreen>;
template class RookiePageScreen<CardRecordScreen>;
template class RookiePageScreen<CardStyleScreen>;
template class RookiePageScreen<CardTraitScreen>;

// Page 0: comments and aptitudes.

RookieCommentScreen::RookieCommentScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : RookiePageScreen(owner, id, heap, kCardCommentPage) {}

int32_t RookieCommentScreen::Aptitude(int32_t position) const {
    return position >= 0 && position < kPositions ? aptitudes_[position] : 0;
}

void RookieCommentScreen::BuildPage() {
    for (int32_t item : {21, 23, 25, 27}) {
        control.AddMessageBox(item, 2);
    }
    for (int32_t p = 0; p < kPositions; ++p) {
        control.AddPartInstance(29 + p, parts_.Item(183), parts_.Set(), 186);
    }
    RookiePageScreen::BuildPage();
}

// Prepares the comment ids, their tables and the aptitudes for ShowPagePlayer. A comment id of -1
// marks a line whose reveal level is too low; the first comment has no such threshold.
void RookieCommentScreen::StoreRookie() {
    const RookieRecord& r = record_;
    int32_t origin = 0;
    int32_t kind = 0;
    rookiepage::OriginOf(r, &origin, &kind);
    const int32_t grade = r.member.exp_grade > 15 ? 15 : r.member.exp_grade;
    comments_[0] = rookiepage::FirstComment(origin, kind, r.school, r.member.growth_curve);
    comments_[1] = r.reveal[kRevealComment2] == 0 ? -1 : r.best_param;
    comments_[2] = r.reveal[kRevealComment3] < 2 ? -1 : r.worst_param;
    // The grade is capped at 15 and moves the id in steps of ten: grade 0 adds 10 to the position
    // line, grade 15 adds 160.
    comments_[3] = r.reveal[kRevealComment4] < 3
                       ? -1
                       : sim_position_line(r.member.position) + 10 * (grade + 1);
    const bool shown = r.reveal[kRevealAptitude] != 0;
    for (int32_t p = 0; p < kPositions; ++p) {
        aptitudes_[p] = shown ? sim_member_position_aptitude(r.member, p) : 0;
    }
    // Entry 8 goes with a special comment and 7 with a position comment, matching the origin
    // chosen above. The other three lines use entries 9, 10 and 11.
    tables_[0] = extras_.Entry(kind == 1 ? 8 : 7);
    for (int32_t k = 1; k < 4; ++k) {
        tables_[k] = extras_.Entry(static_cast<uint32_t>(8 + k));
    }
}

void RookieCommentScreen::ShowPageEmpty() {
    for (int32_t k = 0; k < 4; ++k) {
        control.SetMessageBoxMessage(k, nullptr, 0, 0);
    }
    for (int32_t p = 0; p < kPositions; ++p) {
        control.SetPartSlotHidden(CardPageScreen::kHeaderSlots + p, 1);
    }
}

void RookieCommentScreen::ShowPagePlayer() {
    // Arguments 0 and 1, the position and region names, are set before the messages that may refer
    // to them.
    MessageArgA(SysMsgTable22Text(record_.member.position), 0);
    int32_t region = 0;
    if (const PlayerMaster* master = sim_player_master(record_.member.player_id)) {
        std::memcpy(&region, reinterpret_cast<const uint8_t*>(master) + 12, sizeof region);
    }
    MessageArgA(region != 0 ? SysMsgTable13Text(region) : SysMsgTable4Text(kRegionNoneWord), 1);
    for (int32_t k = 0; k < 4; ++k) {
        const bool shown = comments_[k] >= 0;
        control.SetMessageBoxMessage(k, shown ? &tables_[k] : nullptr, shown ? comments_[k] : 0, 0);
        control.SetMessageBoxStyle(k, 3);
    }
    for (int32_t p = 0; p < kPositions; ++p) {
        const int32_t a = aptitudes_[p];
        // Aptitudes 1 to 3 play animations 184 to 186. Any other value, including the 0 stored
        // while concealed, hides the marker.
        control.SetPartSlotHidden(CardPageScreen::kHeaderSlots + p, a >= 1 && a <= 3 ? 0 : 1);
        if (a >= 1 && a <= 3) {
            control.PlayPartAnimation(CardPageScreen::kHeaderSlots + p, 183 + a);
        }
    }
}

// Page 2: play styles, none before level 2.

void RookieStyleScreen::Conceal(SquadMember& m) {
    // Runs before SetPlayer, so the page receives a member whose styles are already cleared.
    if (record_.reveal[kRevealStyle] < 2) {
        std::memset(m.play_styles, 0, sizeof m.play_styles);
    }
}

// Page 3: traits before level 2 and the plot marker before level 3 hidden.

void RookieTraitScreen::StoreRookie() {
    if (record_.reveal[kRevealTrait] < 2) {
        std::memset(codes_, 0, sizeof codes_);
    }
    plotHidden_ = record_.reveal[kRevealPlot] < 3;
}

void RookieTraitScreen::ShowPagePlayer() {
    CardTraitScreen::ShowPagePlayer();
    // Set after the base call, so the rookie's reveal level has the last word on the dot.
    marker_.dot.SetHidden(plotHidden_);
}
