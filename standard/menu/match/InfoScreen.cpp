/*
 * Turns the current magazine article into a page in two stages: AcquireResources requests the
 * files and, on two-club pages, the emblems, then OnStart opens the layouts, builds the view and
 * fills it. The base class owns the title, the emblems and the scrolling body, while each page
 * works out its line ids in a static function that touches no screen members. Placeholders come
 * from shared argument slots, so a page must set them before it appends a line that uses them.
 * CreateBody has to run before the first AppendLine because it reserves the rows. ReleaseResources
 * undoes both stages and may run twice.
 */
#include "standard/menu/match/InfoScreen.h"

#include <algorithm>

#include "standard/menu/match/InfoArticleRows.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kTitleChars = 64;
constexpr int32_t kNameChars = 24;

// Shootout goals count as goals, so a shootout also decides the comparisons made with this sum:
// {1, 0, 0, 0} with a shootout of 4 gives 5.
int32_t Goals(const uint8_t g[4], uint8_t shootout) {
    return g[0] + g[1] + g[2] + g[3] + shootout;
}

// The body panels by style: panel item, first row item, arrows' places and items.
struct BodyPanel {
    int32_t item, firstRow, upPlace, downPlace, upItem, downItem;
};
constexpr BodyPanel kBodyPanels[2] = {{81, 83, 125, 126, 6, 4}, {128, 130, 172, 173, 7, 4}};
constexpr int32_t kBodyWindowKind = 3;
constexpr int32_t kBodyLineHeight = 16;

}  // namespace

// A held pack marks the files as already requested, so repeated calls add no further references or
// waits until ReleaseResources clears the pointer.
void InfoScreen::AcquireArticleFiles(int32_t packId) {
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    pack_ = ScreenAcquirePack(owner, packId, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    text_ = ScreenAcquireFile(owner, kArticleText, heap);
    if (text_ != nullptr) {
        AddResourceWait(text_);
    }
}

// Users go before what they use: the control was given the body and the emblem textures, and the
// layouts were opened in the pack, so the files are released last. Pointers are nulled on the way,
// which lets the destructor run this again after an earlier release.
void InfoScreen::ReleaseResources() {
    control.Release();
    body_.Release();
    for (int32_t s = 0; s < 2; ++s) {
        delete emblemTextures_[s];
        emblemTextures_[s] = nullptr;
        emblems_[s].Release();
        emblemLoaded_[s] = false;
    }
    emblemForm_.Close();
    hasEmblems_ = false;
    main_.Close();
    parts_.Close();
    // The loop goes over the addresses of the members, so that nulling through f clears the
    // members themselves.
    for (FileBase** f : {&pack_, &text_}) {
        if (*f != nullptr) {
            ScreenReleaseResource(owner, *f);
            *f = nullptr;
        }
    }
    lineCount_ = 0;
}

int32_t InfoScreen::IsReady() {
    bool settled = true;
    for (TeamEmblemTextureM& e : emblems_) {
        // The poll stands left of the && so that both emblems are polled on each call, even when
        // the first is still loading. An emblem without a pending file counts as settled, so a
        // load that could not start does not hold the screen back.
        settled = (e.PollLoad() != 0 || e.pendingFile == nullptr) && settled;
    }
    return !hasEmblems_ || settled ? 1 : 0;
}

void InfoScreen::LoadEmblem(int32_t slot, int32_t club) {
    if (slot < 0 || slot > 1) {
        return;
    }
    HeapScope scope(heap);
    emblems_[slot].Release();
    emblems_[slot].LoadClubEmblem(club, heap);
    // The flag records that a load was requested, not that it finished; IsReady tells when it has
    // settled.
    emblemLoaded_[slot] = true;
    hasEmblems_ = true;
}

void InfoScreen::LoadPairEmblems(int32_t club0, int32_t club1) {
    LoadEmblem(0, club0);
    LoadEmblem(1, club1);
}

// A slot is attached at most once until ReleaseResources, as an existing texture ends the call.
// The control must already be created and have part slots allocated. The emblem form is opened by
// the first attachment and shared by the second.
void InfoScreen::AttachEmblem(int32_t slot, int32_t part) {
    if (slot < 0 || slot > 1 || !emblemLoaded_[slot] || emblemTextures_[slot] != nullptr) {
        return;
    }
    HeapScope scope(heap);
    if (!emblemForm_.IsOpen()) {
        emblemForm_.Open(155, "team_emblem_form", heap);
    }
    emblems_[slot].CreateTexture();
    emblemTextures_[slot] = new QlvSingleTexture;
    emblemTextures_[slot]->Bind(emblems_[slot].GetTextureId(), heap);
    control.AddPartInstance(part, emblemForm_.Item(2), emblemTextures_[slot], 0x10000);
}

void InfoScreen::AttachPairEmblems(int32_t part0, int32_t part1) {
    AttachEmblem(0, part0);
    AttachEmblem(1, part1);
}

void InfoScreen::ShowTitle(const MagazineArticle& a) {
    control.SetText(0, TitleOf(a));
    control.SetTextBoxFontSize(0, 2);
}

MessageTable InfoScreen::EntryTable(int32_t n) const {
    // A negative n is turned away here, before the cast below would make it a huge unsigned index.
    if (!FileBase::IsLoaded(text_) || n < 0) {
        return MessageTable();
    }
    const void* data = text_->GetData();
    const uint32_t size = static_cast<uint32_t>(text_->GetSize());
    // The pack is checked before its entry count is read, so a damaged file gives an empty table
    // instead of a lookup through bad data.
    if (!DataPack::Check(data, size) || static_cast<uint32_t>(n) >= DataPack::GetCount(data)) {
        return MessageTable();
    }
    const int32_t entrySize = DataPack::GetEntrySize(data, static_cast<uint16_t>(n));
    if (entrySize <= 0) {
        return MessageTable();
    }
    return MessageTable(DataPack::GetEntry(data, static_cast<uint32_t>(n)),
                        static_cast<uint32_t>(entrySize));
}

const char16_t* InfoScreen::TitleOf(const MagazineArticle& a) const {
    const bool regular = a.feature == MagazineArticle::kRegular;
    const int32_t entry = regular ? (gMagazineEdition == 1 ? 2 : 1) : 3;
    const MessageTable table = EntryTable(entry);
    return MessageTableGetTextOrBlank(table, regular ? a.regularType : a.featureType);
}

bool InfoScreen::OpenLayouts(const char* main, const char* parts) {
    HeapScope scope(heap);
    // Both layouts are tried before the results are combined; if either fails, OnStart stops
    // before it creates the view.
    const bool a = main_.OpenIn(pack_, main, heap);
    const bool b = parts_.OpenIn(pack_, parts, heap);
    return a && b;
}

void InfoScreen::AppendLine(int32_t entry, int32_t id) {
    if (lineCount_ >= kBodyRows) {
        return;
    }
    // The table goes into a member array because the row is handed its address; a local table
    // would be gone after the return.
    const int32_t k = lineCount_++;
    lines_[k] = id;
    lineTables_[k] = EntryTable(entry);
    // The placeholders are filled now, from the argument slots as they stand for this line.
    body_.SetRowMessage(k, &lineTables_[k], id);
}

namespace {

// The lines of 16 pixels that fit between two parts of a panel item (at least 1).
int32_t PanelLines(const uint8_t* item, const QlvTextureSet* set, int32_t top, int32_t bottom,
                   CHeap* heap) {
    // A temporary draw object is built only to measure the panel, and it is destroyed before the
    // return. Without it, or without one of the two parts, the answer stays 1.
    DrawObjectQlvBase* panel = QlvManager::CreateDrawObject(item, set, heap);
    if (panel == nullptr) {
        return 1;
    }
    panel->Update();
    int32_t lines = 1;
    const QlvPart* a = panel->FindPartById(top);
    const QlvPart* b = panel->FindPartById(bottom);
    if (a != nullptr && b != nullptr) {
        float x0, y0, x1, y1;
        a->GetPosition(&x0, &y0);
        b->GetPosition(&x1, &y1);
        // The distance is cut to whole pixels and then to whole lines: 100 to 395 is 295 pixels,
        // which gives 18 lines. A bottom part above the top one would give a negative count, which
        // max raises to 1.
        lines = std::max(1, static_cast<int32_t>(y1 - y0) / kBodyLineHeight);
    }
    DrawObjectQlvBase::Destroy(panel);
    return lines;
}

}  // namespace

void InfoScreen::CreateBody(int32_t style, int32_t anchorPart) {
    // Any style other than 1 falls back to panel 0, which keeps the index inside kBodyPanels.
    bodyStyle_ = style == 1 ? 1 : 0;
    const BodyPanel& b = kBodyPanels[bodyStyle_];
    HeapScope scope(heap);
    body_.Release();
    // The rows flow from the first row's first item down to the nineteenth row's second item.
    const int32_t first = b.firstRow;
    // Each row owns two consecutive items, so the nineteenth row starts 36 items after the first:
    // 83 + 36 + 1 = 120 for style 0 and 130 + 36 + 1 = 167 for style 1.
    const int32_t last = b.firstRow + 2 * 18 + 1;
    const uint8_t* item = parts_.Item(b.item);
    body_.Init(item, parts_.Set(), Input(), PanelLines(item, parts_.Set(), first, last, heap),
               heap);
    body_.SetSlotCount(kBodyRows);
    body_.ReserveTextRows(kBodyRows);
    // All rows get the same pair of items as their limits; the texts follow later, one per
    // AppendLine.
    for (int32_t k = 0; k < kBodyRows; ++k) {
        body_.AddTextRow(first, last, kBodyWindowKind);
    }
    body_.SetupArrows(b.upPlace, parts_.Item(b.upItem), parts_.Set(), b.downPlace,
                      parts_.Item(b.downItem), parts_.Set());
    control.AllocSubParts(1);
    control.AddSubPart(anchorPart, &body_);
}

// Winner and marks follow the totals with the shootout included. A 1-1 match with a 4-3 shootout
// becomes 5-4, so home gets mark 68 and away 69. On a draw both marks are 69 and the home club
// takes the winner's place, with the line read from side 0.
InfoMatchScreen::Report InfoMatchScreen::ReportOf(const FixtureRecord& f) {
    Report r{};
    r.home = f.home;
    r.away = f.away;
    r.homeGoals = Goals(f.home_goals, f.home_shootout);
    r.awayGoals = Goals(f.away_goals, f.away_shootout);
    const bool awayWin = r.awayGoals > r.homeGoals;
    const bool homeWin = r.homeGoals > r.awayGoals;
    r.homeMark = homeWin ? kHomeWin : kNoWin;
    r.awayMark = awayWin ? kHomeWin : kNoWin;
    r.homeDigit = InfoMatchScoreAnim(r.homeGoals);
    r.awayDigit = InfoMatchScoreAnim(r.awayGoals);
    r.winner = awayWin ? f.away : f.home;
    r.other = awayWin ? f.home : f.away;
    r.line = InfoResultClass(f, awayWin ? 1 : 0);
    return r;
}

void InfoMatchScreen::AcquireResources() {
    AcquireArticleFiles(kPack);
    const MagazineArticle* a = gMagazineCurrentArticle;
    // The hasEmblems_ test keeps a repeated call from releasing and restarting emblem loads
    // already under way.
    if (a != nullptr && a->fixture != nullptr && !hasEmblems_) {
        LoadPairEmblems(a->fixture->home, a->fixture->away);
    }
}

void InfoMatchScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(21), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 2);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    // Boxes are addressed by the order in which they are added: the title must come first, as
    // ShowTitle writes to box 0, and the names follow as 1 and 2.
    control.AddEmptyTextBox(23, 24, 1, kTitleChars);
    control.AddEmptyTextBox(26, 27, 1, kNameChars);
    control.AddEmptyTextBox(28, 29, 1, kNameChars);
    CreateBody(0, 25);
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr || a->fixture == nullptr) {
        return;
    }
    ShowTitle(*a);
    const Report r = ReportOf(*a->fixture);
    char16_t number[12];
    FormatInt(number, 12, r.homeGoals);
    MessageArgA(number, 0);
    FormatInt(number, 12, r.awayGoals);
    MessageArgA(number, 1);
    // An away win names the away club first.
    const bool awayFirst = r.winner == r.away && r.winner != r.home;
    control.SetText(1, ClubNameTable2(awayFirst ? r.away : r.home));
    control.SetText(2, ClubNameTable2(awayFirst ? r.home : r.away));
    // Six slots cover two emblems, two score digits and two result marks.
    control.AllocPartSlots(6);
    AttachPairEmblems(30, 31);
    control.AddPartInstance(34, parts_.Item(70), parts_.Set(), r.homeDigit);
    control.AddPartInstance(35, parts_.Item(70), parts_.Set(), r.awayDigit);
    control.AddPartInstance(32, parts_.Item(67), parts_.Set(), r.homeMark);
    control.AddPartInstance(33, parts_.Item(67), parts_.Set(), r.awayMark);
    MessageArgC(ClubNameTable1(r.winner), 0);
    MessageArgC(ClubNameTable1(r.other), 1);
    AppendLine(5, r.line);
}

void InfoTacticLines(int32_t club, const int32_t bases[6], int32_t out[6]) {
    static SquadRecord squad;
    sim_build_squad_ex(squad, club, nullptr);
    const uint8_t* t = sim_active_tactic(squad).settings;
    // Settings 3 and 4 trade places here, and the bases are indexed by output position. With t[4]
    // = 2 and a base of 480 at index 3, out[3] is 2 + 30 + 480 = 512.
    const int32_t values[6] = {t[0], t[1] + 10, t[2] + 20, t[4] + 30, t[3] + 40, t[5] + 50};
    for (int32_t k = 0; k < 6; ++k) {
        out[k] = values[k] + bases[k];
    }
}

// The league branch writes nine ids (opening, margin, six tactics, closing) and the knockout
// branch seven, both within kBodyRows. The tables are static locals that each call overwrites, so
// the function is not reentrant.
int32_t InfoChampionScreen::Lines(const MagazineArticle& a, int32_t* club, int32_t out[kBodyRows]) {
    int32_t n = 0;
    int32_t tactics[6];
    if (a.featureType == 21) {
        static LeagueTable table;
        sim_league_table_of(&table, 1);
        auto points = [](const StandingsRow& r) { return 3 * r.wins + r.draws; };
        *club = table.rows[0].club;
        const int32_t margin = points(table.rows[0]) - points(table.rows[1]);
        out[n++] = 100;
        // The limits are tested from the highest down, so a margin of 6 gives 200 and one of 3 or
        // less gives 180.
        out[n++] = margin >= 12 ? 240 : margin >= 7 ? 220 : margin >= 4 ? 200 : 180;
        static constexpr int32_t kNoBase[6] = {0, 0, 0, 0, 0, 0};
        InfoTacticLines(*club, kNoBase, tactics);
        for (int32_t t : tactics) {
            out[n++] = t;
        }
        out[n++] = 540;
        return n;
    }
    static KnockoutPlaces places;
    sim_knockout_places_of(&places, 4);
    *club = sim_knockout_winner(&places, sim_competition_club_count(4));
    static constexpr int32_t kBases[6] = {420, 440, 460, 480, 500, 520};
    InfoTacticLines(*club, kBases, tactics);
    for (int32_t t : tactics) {
        out[n++] = t;
    }
    out[n++] = 560;
    return n;
}

void InfoChampionScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(36), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 3);
    control.AllocAttachSlots(2);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(38, 39, 1, kTitleChars);
    control.AddEmptyTextBox(41, 42, 1, kNameChars);
    CreateBody(0, 40);
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr) {
        return;
    }
    ShowTitle(*a);
    int32_t club = 0;
    int32_t lines[kBodyRows];
    const int32_t n = Lines(*a, &club, lines);
    control.SetText(1, ClubNameTable2(club));
    // One argument serves the whole page, since its lines all speak of the same club.
    MessageArgC(ClubNameTable2(club), 0);
    for (int32_t i = 0; i < n; ++i) {
        AppendLine(kEntry, lines[i]);
    }
}

namespace {

// The result class of the club's first league fixture in the 8 steps before `step` that it did
// not lose, from its own side; 0 with none.
int32_t RecentUnbeatenClass(const LeagueBlock& b, int32_t club, int32_t step) {
    for (const FixtureRecord& f : b.fixtures) {
        // The window excludes the current step: at step 20 it takes steps 12 to 19. The search
        // follows the stored order of the fixtures and stops at the first hit, which need not be
        // the latest match.
        if (!sim_fixture_has_two_clubs(&f) || f.step >= step || f.step < step - 8 ||
            (f.home != club && f.away != club)) {
            continue;
        }
        const int32_t side = f.home == club ? 0 : 1;
        const int32_t home = Goals(f.home_goals, f.home_shootout);
        const int32_t away = Goals(f.away_goals, f.away_shootout);
        // Equality passes for either side, so a draw counts as not lost.
        if ((side == 0 ? home >= away : away >= home)) {
            return InfoResultClass(f, side);
        }
    }
    return 0;
}

}  // namespace

bool InfoClubPairScreen::PairOf(int32_t step, Pair* out) {
    const LeagueBlock* b = sim_league_block(1);
    if (b == nullptr) {
        return false;
    }
    int32_t best = 0;
    int32_t worst = 0;
    auto balance = [&](int32_t i) { return b->table.rows[i].wins - b->table.rows[i].losses; };
    // Strict comparisons keep the earlier row on ties. If all twenty balances are equal, both
    // indices stay 0 and the pair is the same club twice.
    for (int32_t i = 1; i < 20; ++i) {
        if (balance(i) > balance(best)) {
            best = i;
        }
        if (balance(i) < balance(worst)) {
            worst = i;
        }
    }
    out->clubA = b->table.rows[best].club;
    out->clubB = b->table.rows[worst].club;
    out->lineA = RecentUnbeatenClass(*b, out->clubA, step);
    out->lineB = 120 + RecentUnbeatenClass(*b, out->clubB, step);
    return true;
}

void InfoClubPairScreen::AcquireResources() {
    AcquireArticleFiles(kPack);
    Pair p{};
    if (gMagazineCurrentArticle != nullptr && !hasEmblems_ && PairOf(sim_state().date.step, &p)) {
        LoadPairEmblems(p.clubA, p.clubB);
    }
}

void InfoClubPairScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(56), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 4);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    control.AddEmptyTextBox(58, 59, 1, kTitleChars);
    control.AddEmptyTextBox(61, 62, 1, kNameChars);
    control.AddEmptyTextBox(63, 64, 1, kNameChars);
    CreateBody(0, 60);
    const MagazineArticle* a = gMagazineCurrentArticle;
    Pair p{};
    // The pair is worked out again rather than kept from AcquireResources, so names and emblems
    // agree only while the step and the league table stay unchanged in between.
    if (a == nullptr || !PairOf(sim_state().date.step, &p)) {
        return;
    }
    ShowTitle(*a);
    control.SetText(1, ClubNameTable2(p.clubA));
    control.SetText(2, ClubNameTable2(p.clubB));
    control.AllocPartSlots(2);
    AttachPairEmblems(65, 66);
    MessageArgC(ClubNameTable1(p.clubA), 0);
    AppendLine(kEntry, p.lineA);
    // Slot 0 still holds club A here, so B's line can name both clubs.
    MessageArgC(ClubNameTable1(p.clubB), 1);
    AppendLine(kEntry, p.lineB);
}

int32_t InfoColumnScreen::Lines(int32_t month, int32_t ownClub, int32_t out[kBodyRows],
                                Star stars[6]) {
    InfoColumnPick picks[6];
    InfoColumnPicks(month, ownClub, picks);
    int32_t n = 0;
    out[n++] = 1000;
    static SquadRecord squad;
    for (int32_t t = 0; t < 6; ++t) {
        sim_build_squad_ex(squad, picks[t].club, nullptr);
        const SquadMember* best = nullptr;
        // Starting below zero lets a member whose parameters sum to 0 still be chosen over nobody.
        int32_t bestSum = -1;
        for (const SquadMember& m : squad.members) {
            // Entries without a positive player id are not counted as members.
            if (m.player_id <= 0) {
                continue;
            }
            int32_t sum = 0;
            for (uint8_t p : m.params) {
                sum += p;
            }
            if (sum > bestSum) {
                bestSum = sum;
                best = &m;
            }
        }
        // best points into the static squad, which the next round rebuilds, so the id and the
        // growth value are copied out within this round.
        stars[t] = {picks[t].club, best != nullptr ? best->player_id : 0};
        out[n++] = 1001 + t;
        out[n++] = 3 * picks[t].grade;
        out[n++] = 100 + (best != nullptr ? best->growth_curve : 0);
    }
    return n;
}

void InfoColumnScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(44), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(5), main_.Set(), 7);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(46, 47, 1, kTitleChars);
    CreateBody(1, 48);
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr) {
        return;
    }
    ShowTitle(*a);
    int32_t lines[kBodyRows];
    Star stars[6];
    const int32_t n = Lines(sim_state().date.month, sim_own_club_number(), lines, stars);
    AppendLine(kEntry, lines[0]);
    for (int32_t t = 0; t < 6; ++t) {
        MessageArgB(PersonName(stars[t].player), 0);
        MessageArgC(ClubNameTable1(stars[t].club), 0);
        for (int32_t k = 1 + 3 * t; k < 4 + 3 * t && k < n; ++k) {
            AppendLine(kEntry, lines[k]);
        }
    }
}
