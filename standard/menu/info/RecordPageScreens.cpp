/*
 * Fills the data pages of the records area: the competition list, the detail of one competition,
 * the player rankings and the league totals. Each page opens its layout and parts in OnStart, then
 * copies simulation data into its own text buffers and hands those to the control. Logos load in
 * the background, so the list reports readiness through IsReady and the detail page polls from
 * UpdateContents. The detail page also drives a separate trophy task, which it must show, hide and
 * place itself. Releasing goes from the control down to the pack its parts came from.
 */
#include "standard/menu/info/RecordPageScreens.h"

#include <cstdio>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskModelShowcase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/event/RecordTexts.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/MenuControlServices.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kNoRepeat = 10000;
constexpr int32_t kTrophyRow = 14;

// Turns a whole number of thousandths into a decimal text: 512 is formatted from 0.512.
void Thousandths(char16_t* out, size_t capacity, int32_t v) {
    FormatThreeDecimals(out, capacity, static_cast<float>(v) / 1000.0f);
}

}  // namespace

// --- competition lists

CompeListScreen::CompeListScreen(TaskBase* owner, int32_t id, CHeap* heap, int32_t kind)
    : MenuListScreen(owner, id, heap), kind_(kind) {
    // The count is fixed here, and the loops over logos, texts and rows run to it. It has to stay
    // within the 20 logo slots that ReleaseResources walks.
    count_ = CompetitionPairsOf(kind, &pairs_);
}

void CompeListScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    records_.Acquire(*this, 335);
    // The flag keeps a repeated AcquireResources from starting the loads again; ReleaseResources
    // clears it so that the next round loads afresh.
    if (!logosAsked_) {
        logosAsked_ = true;
        HeapScope scope(heap);
        for (int32_t i = 0; i < count_; ++i) {
            logos_[i].Load(pairs_[i].competition, heap);
        }
    }
}

int32_t CompeListScreen::IsReady() {
    // Ready once every middle logo has loaded (or could not start).
    bool ready = true;
    for (int32_t i = 0; i < count_; ++i) {
        // PollLoad stands before ready on purpose: with ready first, one unfinished logo would
        // stop the ones after it from being polled in this call.
        ready = (logos_[i].PollLoad() != 0 || logos_[i].pendingFile == nullptr) && ready;
    }
    return ready ? 1 : 0;
}

void CompeListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (int32_t i = 0; i < 20; ++i) {
        // The texture wrapper goes before its logo, because it was bound to the texture id that
        // the logo owns. Deleting null is harmless, so rows without a logo need no test.
        delete logoTextures_[i];
        logoTextures_[i] = nullptr;
        logos_[i].Release();
    }
    logosAsked_ = false;
    logoForm_.Close();
    header_.Release();
    footer_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    records_.Release(*this);
    pack_.Release(*this);
}

void CompeListScreen::OnStart() {
    HeapScope scope(heap);
    const MessageTable t = records_.Table();
    CopyRecordText(title_, 32, MessageTable::GetText(&t, CompetitionListTitle(kind_), nullptr));
    shown_ = 0;
    for (int32_t i = 0; i < count_; ++i) {
        // A competition without history shows the common text 706 instead of its name, and further
        // down it gets no logo. shown_ counts only those with history.
        if (CompetitionHistoryKind(pairs_[i]) == 0) {
            CopyRecordText(texts_[i], 32, MessageTable::GetText(&t, 706, nullptr));
        } else {
            ++shown_;
            CopyRecordText(texts_[i], 32, SysMsgTable34Text(pairs_[i].competition));
        }
    }
    if (!pack_.Open(kLayout, "compe_layout", heap) || !pack_.Open(kParts, "compe_parts", heap)) {
        return;
    }
    logoForm_.Open(155, "competition_logo_m", heap);
    control.Create(pack_.Item(kLayout, 0), pack_.Set(kLayout), Input(), 1, 5, count_, 1, kNoRepeat,
                   heap);
    // At most five rows are visible. Three competitions use places 2 to 4 with the footer at 5;
    // eight use 2 to 6 with the footer at 7.
    for (int32_t r = 0; r < (count_ < 5 ? count_ : 5); ++r) {
        control.AddRow(2 + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, 0), pack_.Set(kParts), heap);
    header_.AllocAttachSlots(2);
    header_.AllocTextBoxes(1);
    header_.AddTextBox(3, 4, title_, 0, 32, 18);
    header_.AllocSubParts(1);
    // This is the header's sub part 0, the one whose number Slide and Update change.
    header_.AddSubPart(2, pack_.Item(kParts, 15), pack_.Set(kParts));
    control.AddFixedPart(1, &header_, 0, 0);
    footer_.Create(pack_.Item(kParts, 13), pack_.Set(kParts), heap);
    control.AddFixedPart(2 + (count_ < 5 ? count_ : 5), &footer_, 0, 0);
    for (int32_t i = 0; i < count_; ++i) {
        ListPart& p = rows_[i];
        p.Create(pack_.Item(kParts, 5), pack_.Set(kParts), heap);
        p.SetCursorLayout(7, pack_.Item(kParts, 19), pack_.Set(kParts));
        p.AllocAttachSlots(4);
        p.AllocTextBoxes(1);
        p.AddTextBox(10, 11, texts_[i], 0, 32, 42);
        p.AllocSubParts(3);
        // The same test as for the texts, so name, logo and backing part appear together or not at
        // all.
        if (CompetitionHistoryKind(pairs_[i]) != 0) {
            if (sim_competition_history(pairs_[i].competition).best_result == 1) {
                p.AddSubPart(12, pack_.Item(kParts, 30), pack_.Set(kParts));
            }
            // The image was requested in AcquireResources, and IsReady waits for it, so the
            // texture can be made here.
            logos_[i].CreateTexture();
            logoTextures_[i] = new QlvSingleTexture;
            logoTextures_[i]->Bind(logos_[i].GetTextureId(), heap);
            p.AddSubPart(9, logoForm_.Item(0), logoTextures_[i]);
            p.AddSubPart(8, pack_.Item(kParts, 56), pack_.Set(kParts));
        }
        control.AttachRowPart(&p, 0);
    }
}

CompetitionPair CompeListScreen::GetCursorEntry() {
    const int32_t c = control.GetCursor();
    // A cursor outside the list answers with the first pair, so callers get an entry in any case.
    return pairs_[c >= 0 && c < count_ ? c : 0];
}

// Marks the list as sliding for the next Update only. To keep the sign up, it has to be called
// again before each Update. With signHidden_ set the header stays untouched, but the sound still
// plays.
void CompeListScreen::Slide(int32_t sign) {
    sliding_ = true;
    if (!signHidden_) {
        sign_ = sign;
        header_.SetSubPartNumber(0, sign);
    }
    MenuPlaySeOfBank(0, 3);
}

void CompeListScreen::Update() {
    // The first Update after Slide finds sliding_ set and merely clears it; the next one, without
    // a new Slide, puts the sign back to 0x10000. Comparing with that value first avoids setting
    // it again every frame.
    if (!sliding_ && !signHidden_ && sign_ != 0x10000) {
        sign_ = 0x10000;
        header_.SetSubPartNumber(0, sign_);
    }
    sliding_ = false;
    MenuListScreen::Update();
}

// --- competition detail

CompeDetailScreen::CompeDetailScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuViewScreen(owner, id, heap) {
    if (gTaskManager != nullptr) {
        // The cast gives null when the created task is of another type; the code below then works
        // without a trophy.
        trophy_ =
            dynamic_cast<TaskModelShowcase*>(gTaskManager->CreateTask(kTrophyRow, 0, nullptr));
    }
}

CompeDetailScreen::~CompeDetailScreen() {
    ReleaseResources();
    // The row may hold another task by now, so it is deleted only while it still holds the one
    // made by this screen.
    if (trophy_ != nullptr && gTaskManager != nullptr &&
        gTaskManager->GetTask(kTrophyRow) == trophy_) {
        gTaskManager->DeleteTask(kTrophyRow, 0);
    }
    trophy_ = nullptr;
}

void CompeDetailScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    records_.Acquire(*this, 335);
}

void CompeDetailScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    delete logoTexture_;
    logoTexture_ = nullptr;
    logo_.Release();
    logoForm_.Close();
    // Forgetting both numbers makes the next ShowCompetition load its logo again, even for the
    // same competition, since the image has just been released.
    wantedLogo_ = loadedLogo_ = -1;
    records_.Release(*this);
    pack_.Release(*this);
}

// The text is copied into texts_ first, because callers format into one short-lived buffer and
// overwrite it for the next box.
void CompeDetailScreen::Put(int32_t k, const char16_t* text) {
    CopyRecordText(texts_[k], 32, text);
    control.SetText(k, texts_[k]);
}

void CompeDetailScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "compe_layout", heap) || !pack_.Open(kParts, "compe_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 35), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 13), pack_.Set(kLayout), 14);
    // Attach slots cover text boxes and parts together: six boxes and three parts make nine.
    control.AllocAttachSlots(9);
    control.AllocTextBoxes(6);
    // The boxes use the item pairs 37/38 to 47/48. Boxes 0 to 2 hold the fixed captions set below,
    // 3 to 5 the values that ShowCompetition writes.
    for (int32_t i = 0; i < 6; ++i) {
        control.AddEmptyTextBox(37 + 2 * i, 38 + 2 * i, 0, 32);
    }
    control.AllocPartSlots(3);
    control.AddPartSlot(53);
    control.AddPartSlot(52);
    control.AddPartSlot(49);
    logoForm_.Open(155, "competition_logo_l", heap);
    logo_.CreateTexture();
    logoTexture_ = new QlvSingleTexture;
    logoTexture_->Bind(logo_.GetTextureId(), heap);
    const MessageTable t = records_.Table();
    for (int32_t k = 0; k < 3; ++k) {
        Put(k, MessageTable::GetText(&t, 700 + k, nullptr));
    }
}

// The trophy belongs to another task and does not vanish with this screen's parts, so the hidden
// flag and phases 3 and 4 have to be tested here.
bool CompeDetailScreen::TrophyVisible() const {
    return won_ && phase != 3 && phase != 4 && (screenFlags & kFlagHidden) == 0;
}

void CompeDetailScreen::UpdateContents() {
    // One large logo loads at a time; the latest competition asked for follows.
    if (logo_.pendingFile != nullptr) {
        logo_.PollLoad();
    } else if (wantedLogo_ >= 0 && wantedLogo_ != loadedLogo_) {
        HeapScope scope(heap);
        // Noted before the load starts, so a logo that fails is not requested again every frame.
        // If 5 is loading while 7 and then 9 are asked for, 7 is skipped and 9 follows.
        loadedLogo_ = wantedLogo_;
        logo_.Load(wantedLogo_, heap);
    }
    if (trophy_ == nullptr) {
        return;
    }
    trophy_->enabled = TrophyVisible() ? 1 : 0;
    const QlvPart* a = control.FindPart(50);
    const QlvPart* b = control.FindPart(51);
    // Parts 50 and 51 mark opposite corners. With (100, 50) and (300, 250) the viewport is centred
    // on (200, 150) and is 200 by 200. It is worked out on each update, so it follows the parts
    // when they move.
    if (a != nullptr && b != nullptr) {
        float x0, y0, x1, y1;
        a->GetPosition(&x0, &y0);
        b->GetPosition(&x1, &y1);
        trophy_->SetViewport((x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0);
    }
}

void CompeDetailScreen::ShowCompetition(const CompetitionPair& pair) {
    shown_ = pair.competition;
    const CompetitionDetail d = CompetitionDetailOf(pair);
    char16_t s[32];
    won_ = d.won;
    // Without history the three values show the same placeholder word, and the logo and its
    // backing are removed. wantedLogo_ is left alone, so no load starts.
    if (d.history == 0) {
        FormatUnitWord31(s, 32);
        for (int32_t k = 3; k <= 5; ++k) {
            Put(k, s);
        }
        control.DestroyPartInstance(0);
        control.DestroyPartInstance(1);
        return;
    }
    // A ready-made message has priority; otherwise the stage text is built from the competition's
    // format and the best result.
    if (d.bestMessage != 0) {
        const MessageTable t = records_.Table();
        Put(3, MessageTable::GetText(&t, d.bestMessage, nullptr));
    } else {
        FormatStage(s, 32, sim_competition_master(pair.competition)->format, d.bestResult,
                    d.bestDetail);
        Put(3, s);
    }
    FormatCountUnit11(s, 32, d.entries);
    Put(4, s);
    if (d.won) {
        FormatCountUnit7(s, 32, d.titleSeason);
    } else {
        FormatUnitWord31(s, 32);
    }
    Put(5, s);
    // Only the request is stored here; UpdateContents starts the load once no other is pending.
    wantedLogo_ = pair.competition;
    if (logoTexture_ != nullptr) {
        control.SetPartSlotItem(0, logoForm_.Item(0), logoTexture_, 0x10000);
    }
    control.SetPartSlotItem(1, pack_.Item(kParts, 57), pack_.Set(kParts), 0x10000);
    // Either the trophy model or the still picture in part slot 2 is shown: a won competition
    // removes the picture, and TrophyVisible then lets the model appear.
    if (d.won) {
        if (trophy_ != nullptr) {
            trophy_->SetCompetition(pair.competition);
        }
        control.DestroyPartInstance(2);
    } else {
        control.SetPartSlotItem(2, pack_.Item(kParts, 32), pack_.Set(kParts), 0x10000);
    }
}

// --- rankings

void RankingListScreen::FormatValue(char16_t* out, size_t capacity, int32_t category,
                                    uint32_t value) {
    const int32_t v = static_cast<int32_t>(value);
    switch (category) {
        case 0:
            FormatCountUnit23(out, capacity, v);
            break;
        case 1:
        case 5:
        case 6:
            FormatCountUnit29(out, capacity, v);
            break;
        case 2:
            FormatCountUnit25(out, capacity, v);
            break;
        case 3:
            FormatCountUnit19(out, capacity, v);
            break;
        case 4:
            // The value counts tenths: 57 is split into 5 and 7 and formatted from 5.7.
            FormatOneDecimal(out, capacity,
                             static_cast<float>(v / 10) + static_cast<float>(v % 10) / 10.0f);
            break;
        case 7:
        case 12:
            FormatCountUnit11(out, capacity, v);
            break;
        case 11:
            FormatCountUnit6(out, capacity, v);
            break;
        // Within the range ShowCategory accepts, this covers categories 8, 9 and 10, which are
        // amounts of money.
        default:
            FormatMoneyOrNone(out, capacity, v);
            break;
    }
}

void RankingListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    title_.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    iconForm_.Close();
    pack_.Release(*this);
    // From here on ShowCategory only fills the text buffers and leaves the released parts alone.
    started_ = false;
}

void RankingListScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "ranking_layout", heap) ||
        !pack_.Open(kParts, "ranking_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 3), pack_.Set(kParts), Input(), 0, 10, 10, 1, kNoRepeat,
                   heap);
    control.CreateFrameLayout(pack_.Item(kLayout, 2), pack_.Set(kLayout), 3);
    for (int32_t r = 0; r < 10; ++r) {
        // The places run backwards: the first rank sits at 15 and the tenth at 6, which leaves 5
        // for the title.
        control.AddRow(15 - r, 0, 0);
    }
    title_.Create(pack_.Item(kParts, 19), pack_.Set(kParts), heap);
    control.AddFixedPart(5, &title_, 0, 0);
    iconForm_.Open(155, "position_icon", heap);
    // Must be set before ShowCategory, which otherwise returns without building any rows.
    started_ = true;
    ShowCategory(0);
}

void RankingListScreen::ShowCategory(int32_t n) {
    // Asking for the category already shown does nothing, which also keeps the cursor where it is.
    // builds_ counts the calls that get past this test.
    if (n < 0 || n > 12 || n == shown_) {
        return;
    }
    shown_ = n;
    ++builds_;
    HeapScope scope(heap);
    for (int32_t i = 0; i < 10; ++i) {
        const RankingTableEntry& e = sim_ranking_table_entry(n, i);
        own_[i] = false;
        // A player id of 0 marks an empty rank; name and value then both show the placeholder
        // word.
        if (e.player_id != 0) {
            // Room for 18 characters and a terminator. The buffer starts zeroed, so a name that
            // fills all 18 is still terminated.
            char16_t name[19] = {};
            for (int32_t k = 0; k < 18 && e.name[k] != 0; ++k) {
                name[k] = e.name[k];
            }
            CopyRecordText(texts_[i][0], 40, name);
            FormatValue(texts_[i][1], 40, n, e.value);
            // Club 226 counts as own in addition to the clubs sim_is_own_club accepts.
            own_[i] = e.club == 226 || sim_is_own_club(e.club);
        } else {
            FormatUnitWord31(texts_[i][0], 40);
            FormatUnitWord31(texts_[i][1], 40);
        }
    }
    if (!started_) {
        return;
    }
    // Categories 9 and 10 share title animation 29, so from 11 on the number is no longer 20 plus
    // the category.
    constexpr int32_t kTitles[13] = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 29, 30, 31};
    title_.PlayAnimation(kTitles[n]);
    control.ResetCursor();
    for (int32_t i = 0; i < 10; ++i) {
        ListPart& p = rows_[i];
        // The row parts are reused for each category, so the old contents are released before they
        // are built anew.
        p.Release();
        p.Create(pack_.Item(kParts, 33), pack_.Set(kParts), heap);
        p.AllocAttachSlots(4);
        p.AllocTextBoxes(2);
        p.AddTextBox(36, 37, texts_[i][0], 0, 24, 64);
        p.AddTextBox(38, 39, texts_[i][1], 0, 16, 18);
        p.AllocSubParts(2);
        const RankingTableEntry& e = sim_ranking_table_entry(n, i);
        if (e.player_id != 0) {
            p.AddSubPart(40, own_[i] ? pack_.Item(kParts, 16) : nullptr, pack_.Set(kParts));
            // The icon is animated only if the sub part could be made; the player's position is
            // first reduced to its line.
            if (DrawObjectQlvBase* icon =
                    p.AddSubPart(35, iconForm_.FirstItem(), iconForm_.Set())) {
                DrawObjectQlvBase::PlayAnimation(icon,
                                                 PositionIconAnimId(sim_position_line(e.position)));
            }
        }
        control.AttachRowPart(&p, 0);
    }
}

// --- totals

void TotalScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    pack_.Release(*this);
}

void TotalScreen::Put(int32_t k, const char16_t* text) {
    CopyRecordText(texts_[k], 32, text);
    control.SetText(k, texts_[k]);
}

void TotalScreen::OnStart() {
    HeapScope scope(heap);
    // The page range is taken before the packs are opened, because ShowPage below runs whether or
    // not they open.
    pages_ = TotalsPagesOf();
    page_ = pages_.first;
    if (pack_.Open(kLayout, "total_layout", heap) && pack_.Open(kParts, "total_parts", heap)) {
        control.Create(pack_.Item(kParts, 3), pack_.Set(kParts), Input(), 0, 3, heap);
        control.CreatePartsInstance(pack_.Item(kLayout, 2), pack_.Set(kLayout), 3);
        // Again one slot for each box and part: 22 and 4 make 26.
        control.AllocAttachSlots(26);
        control.AllocTextBoxes(22);
        control.AddEmptyTextBox(9, 10, 0, 24);
        for (int32_t i = 0; i < 21; ++i) {
            control.AddEmptyTextBox(11 + 2 * i, 12 + 2 * i, 0, 16);
        }
        control.AllocPartSlots(4);
        control.AddPartInstance(8, pack_.Item(kParts, 56), pack_.Set(kParts), 58);
        for (int32_t part : {53, 54, 55}) {
            control.AddPartInstance(part, pack_.Item(kParts, 64), pack_.Set(kParts), 75);
        }
    }
    ShowPage(page_);
}

// Splits the number into digits, lowest first, with animations 65 to 74 for 0 to 9 and 75 for an
// unused place. 47 gives 72, 69 and 75, and 0 still shows one digit. Only three places exist, so
// 1234 would show as 234.
void TotalScreen::ShowSeasonCount(int32_t n) {
    for (int32_t i = 0; i < 3; ++i) {
        counter_[i] = 75;
    }
    for (int32_t i = 0; i < 3; ++i) {
        counter_[i] = 65 + n % 10;
        n /= 10;
        if (n == 0) {
            break;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        // Part 0 is the page picture, so the digits start at part 1.
        control.PlayPartAnimation(1 + i, counter_[i]);
    }
}

void TotalScreen::ShowPage(int32_t p) {
    // A page outside 0 to 5 falls back to page 5.
    page_ = p < 0 || p > 5 ? 5 : p;
    const LeagueTotals& r = sim_league_totals(page_);
    char16_t s[32];
    char a[48];
    // Home and away wins are added before the cap, so the limit applies to the sum: 7 home and 5
    // away wins with 5 draws and 3 losses read 12-5-3.
    std::snprintf(
        a, sizeof a, "%d-%d-%d", static_cast<int>(TotalsCapped(r.home_wins + r.away_wins)),
        static_cast<int>(TotalsCapped(r.draws)), static_cast<int>(TotalsCapped(r.losses)));
    AsciiRecordText(s, 32, a);
    Put(0, s);
    // Writes into the shared buffer s, so each result must be passed to Put before the next call.
    // No games gives 0 instead of a division by zero.
    auto ratio = [&](uint32_t wins, uint32_t games) {
        FormatThreeDecimals(
            s, 32, games != 0 ? static_cast<float>(wins) / static_cast<float>(games) : 0.0f);
    };
    ratio(r.home_wins, r.home_games);
    Put(1, s);
    ratio(r.away_wins, r.away_games);
    Put(2, s);
    FormatInt(s, 32, static_cast<int32_t>(r.figure_a));
    Put(3, s);
    FormatInt(s, 32, static_cast<int32_t>(r.figure_b));
    Put(4, s);
    Thousandths(s, 32, r.rate_a);
    Put(5, s);
    // Places are stored from 0 and shown from 1.
    FormatInt(s, 32, r.place_a + 1);
    Put(6, s);
    Thousandths(s, 32, r.rate_b);
    Put(7, s);
    // Each pass fills two neighbouring boxes, a place and its figure: i = 2 writes boxes 12 and
    // 13, and the six passes cover 8 to 19.
    for (int32_t i = 0; i < 6; ++i) {
        FormatInt(s, 32, r.places[i][0] + 1);
        Put(8 + 2 * i, s);
        FormatInt(s, 32, r.places[i][1]);
        Put(9 + 2 * i, s);
    }
    FormatInt(s, 32, r.place_b + 1);
    Put(20, s);
    constexpr int32_t kPageAnims[6] = {58, 57, 61, 60, 59, 62};
    control.PlayPartAnimation(0, kPageAnims[page_]);
    // These figures do not depend on the page, so they read the same on all six.
    const SeasonStats& stats = sim_season_stats();
    ShowSeasonCount(stats.best_ranking + 1);
    FormatInt(s, 32, stats.best_ranking_year + 1);
    Put(21, s);
    // These are exactly the boxes whose number was raised by one above.
    for (int32_t k : {6, 8, 10, 12, 14, 16, 18, 20, 21}) {
        control.SetTextBoxFontSize(k, 0);
    }
}

void TotalScreen::UpdateContents() {
    // A held button counts through its repeats as well. If both buttons are active, L wins.
    const bool l = input.IsPressed(kPadL) || input.IsRepeat(kPadL);
    const bool r = input.IsPressed(kPadR) || input.IsRepeat(kPadR);
    if (!l && !r) {
        return;
    }
    const int32_t dir = l ? -1 : 1;
    // The last argument tells a fresh press from a repeat of the chosen button, so TotalsPageMove
    // can treat the two differently.
    const int32_t next = TotalsPageMove(pages_, page_, dir, input.IsPressed(l ? kPadL : kPadR));
    // An unchanged page ends here, without sound, redraw or slide animation.
    if (next == page_) {
        return;
    }
    MenuPlaySeOfBank(0, 3);
    ShowPage(next);
    if (DrawObjectQlvBase* main = control.Main()) {
        main->SelectAnimationByName(l ? "L_move" : "R_move");
    }
}
