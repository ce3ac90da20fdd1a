/*
 * Lets the player set rest for the squad or one member over eight half-weeks, starting at the
 * current week and running into the next month. SetDate caches two months of fixtures and fixed
 * half-weeks, CellWeek maps a cell to its place in them, and RefreshCells derives the marks and
 * locks that Decide obeys. OnStart builds the parts with empty pictures and then begins loading
 * the emblem and logo archives. AfterUpdate waits for those without holding the screen back, and
 * FillTexts then writes texts and pictures. SetDate may come before or after the start.
 */
#include "standard/menu/club/RestScheduleScreen.h"

#include <cstdio>

#include "standard/menu/club/PictureBlocks.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_office.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_training.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kGridItem = 0;
constexpr int32_t kLineMode = 2;
constexpr int32_t kCarrierPart = 1;
constexpr int32_t kCellPart = 1;
// Each text takes a pair of ids per cell, so cell 7 has its opponent at 24 and 25, its competition
// at 44 and 45 and its matchday at 64 and 65. The eight marks end at 77, just below the headers at
// 80.
constexpr int32_t kOpponentText = 10;
constexpr int32_t kCompetitionText = 30;
constexpr int32_t kMatchdayText = 50;
constexpr int32_t kMarkPart = 70;
constexpr int32_t kEmblemPart = 90;  // + cell: the opponent's frame
constexpr int32_t kLogoPart = 110;   // + cell: the competition's logo
constexpr int32_t kWeekHeaderPart = 80;
constexpr int32_t kMonthHeaderPart = 84;
constexpr int32_t kMarkItem = 100;
constexpr int32_t kWeekItem = 101;
constexpr int32_t kMonthItem = 102;
constexpr int32_t kTextChars = 12;
// Rest mark animations: none, rest, passed.
constexpr int32_t kMarkNone = 0;
constexpr int32_t kMarkRest = 1;
constexpr int32_t kMarkPassed = 2;
constexpr int32_t kFixedText = 99;
// The frames of the common pack: the small emblem and the small logo.
constexpr int32_t kSmallEmblemItem = 4;
constexpr int32_t kSmallLogoItem = 0;
constexpr int32_t kHomeFrame = 107;
constexpr int32_t kAwayFrame = 108;
constexpr int32_t kLogoAnimation = 0x10000;

}  // namespace

// The textures sit inline in one aligned block, while the bindings and parts are separate heap
// objects held by pointer. Destroying this struct frees the textures alone, so ReleaseResources
// has to delete the others first.
struct RestScheduleScreen::Pictures {
    TeamEmblemTextureS emblems[kCells];
    TaikaiLogoTextureS logos[kCells];
    QlvSingleTexture* emblemSets[kCells] = {};
    QlvSingleTexture* logoSets[kCells] = {};
    StatePart* emblemParts[kCells] = {};
    StatePart* logoParts[kCells] = {};
};

RestScheduleScreen::~RestScheduleScreen() {
    ReleaseResources();
}

// Takes things down from user to used: the control, then the parts, their bindings and the
// textures, then the forms and archives, and the layout pack at the end. Clearing filled_ and the
// file pointers lets StartLoading work again if the screen is started anew.
void RestScheduleScreen::ReleaseResources() {
    control.Release();
    if (pictures_ != nullptr) {
        HeapScope scope(heap);
        for (int32_t c = 0; c < kCells; ++c) {
            for (StatePart** part : {&pictures_->emblemParts[c], &pictures_->logoParts[c]}) {
                if (*part != nullptr) {
                    (*part)->Release();
                    delete *part;
                    *part = nullptr;
                }
            }
            delete pictures_->emblemSets[c];
            delete pictures_->logoSets[c];
        }
        FreePictureBlock(pictures_);
    }
    emblemForm_.Close();
    logoForm_.Close();
    for (FileBase** f : {&emblemFile_, &logoFile_}) {
        ScreenReleaseResource(owner, *f);
        *f = nullptr;
    }
    filled_ = false;
    loadFailed_ = false;
    // headers_ is walked over the same count as marks_, as it holds four week headers followed by
    // four month headers.
    for (StatePart** parts : {marks_, headers_}) {
        for (int32_t k = 0; k < kCells; ++k) {
            if (parts[k] != nullptr) {
                HeapScope scope(heap);
                parts[k]->Release();
                delete parts[k];
                parts[k] = nullptr;
            }
        }
    }
    pack_.Release(*this);
    built_ = false;
}

// Fills two rows, the date's month and the one after, with eight half-week slots each. Slot 5 is
// week 2, half 1, counted from 0.
void RestScheduleScreen::SetDate(const SeasonDate& date) {
    date_ = date;
    for (int32_t k = 0; k < 2; ++k) {
        const int32_t month = k == 0 ? date.month : date.month + 1;
        if (k == 1 && !NextMonthAvailable()) {
            // Without a next month its row is emptied, so that nothing from an earlier date
            // remains in it.
            for (int32_t s = 0; s < 8; ++s) {
                competitions_[1][s] = 0;
                fixtures_[1][s] = nullptr;
                fixed_[1][s] = false;
            }
            break;
        }
        sim_month_fixtures(competitions_[k], fixtures_[k], month);
        for (int32_t s = 0; s < 8; ++s) {
            fixed_[k][s] = sim_calendar_half_fixed(month, s / 2, s % 2);
        }
    }
    // Before the build the data is just stored, and OnStart shows it. Before the archives are
    // settled the texts are left alone too, because AfterUpdate will fill them.
    if (built_) {
        ShowFixtureMarks();
        if (filled_) {
            FillTexts();
        }
        RefreshCells();
    }
}

// The tutorial keeps OnStart from loading the archives, so turning it off on a built screen has to
// start that load here.
void RestScheduleScreen::SetTutorial(bool on) {
    tutorial_ = on;
    if (built_ && !on) {
        StartLoading();
    }
}

void RestScheduleScreen::SetTarget(int32_t mode, int32_t slot) {
    mode_ = mode;
    member_ = slot;
    // Mode 1 edits one member and mode 0 the whole squad. An unknown mode, or a slot outside the
    // squad, falls back to mode 0, where member_ is not read.
    if (mode_ < 0 || mode_ > 1 || (mode_ == 1 && (slot < 0 || slot >= kSimSquadSlots))) {
        mode_ = 0;
    }
    RefreshCells();
}

// Cells count from the current week, two to a week. With week 2, cell 5 gives 2 + 2 = 4, so it is
// week 0 of month row 1. The outputs are written even when the result is false, so a caller has to
// check it before trusting the cell.
bool RestScheduleScreen::CellWeek(int32_t c, int32_t* month, int32_t* week) const {
    const int32_t w = date_.week + c / 2;
    if (w < 4) {
        *month = 0;
        *week = w;
        return true;
    }
    *month = 1;
    *week = w - 4;
    return NextMonthAvailable();
}

// Wraps after four weeks: in week 3, header 2 plays 114 + 5 % 4 = 115.
int32_t RestScheduleScreen::HeaderWeekAnimation(int32_t i) const {
    return 114 + (date_.week + i) % 4;
}

// A header past week 3 belongs to the next month, and month 11 is followed by month 0. In month
// 11, week 3, header 0 plays 131 and header 1 plays 120.
int32_t RestScheduleScreen::HeaderMonthAnimation(int32_t i) const {
    int32_t month = date_.month;
    if (date_.week + i >= 4) {
        month = month == 11 ? 0 : month + 1;
    }
    return 120 + month;
}

// Text 2 is the matchday. Any other k outside 0 and 1 reads text 0, and a text not yet set comes
// back as an empty string, never null.
const char16_t* RestScheduleScreen::CellText(int32_t c, int32_t k) const {
    if (k == 2) {
        return matchday_[Clamp(c)];
    }
    const char16_t* t = texts_[Clamp(c)][k < 0 || k > 1 ? 0 : k];
    return t != nullptr ? t : u"";
}

// Without rest data nobody rests. Slot and cell are not checked here, so callers pass values
// already in range.
bool RestScheduleScreen::Rests(int32_t slot, int32_t c) const {
    return rest_ != nullptr && rest_[slot][c] != 0;
}

// Recomputes mark_ and lock_ for the eight cells from the date, the squad and the rest data. It
// can run before the build, when it updates the arrays and leaves the control alone.
void RestScheduleScreen::RefreshCells() {
    for (int32_t c = 0; c < kCells; ++c) {
        const int32_t h = c % 2;
        const int32_t step = (date_.week + c / 2) * 2 + h;
        // Rest mark.
        bool marked = false;
        if (squad_ != nullptr && rest_ != nullptr) {
            if (mode_ == 1) {
                marked = !sim_squad_slot_empty(*squad_, member_) && Rests(member_, c);
            } else {
                // For the whole squad the mark means that all occupied slots rest, so the first
                // member who does not clears it. Empty slots are passed over.
                marked = true;
                for (int32_t s = 0; s < kSimSquadSlots; ++s) {
                    if (!sim_squad_slot_empty(*squad_, s) && !Rests(s, c)) {
                        marked = false;
                        break;
                    }
                }
            }
        }
        mark_[c] = marked;
        // Lock.
        int32_t month = 0;
        int32_t week = 0;
        const bool available = CellWeek(c, &month, &week);
        // Both sides count half-weeks from the start of the month. In week 1, half 1, the present
        // is 3: cell 0 has step 2 and is passed, cell 1 has step 3 and is still open. Steps from 8
        // on lie in the next month and are shut when there is none.
        if (step < date_.week * 2 + date_.half || (step >= 8 && !available)) {
            lock_[c] = kPassed;
        } else if (fixed_[month][week * 2 + h]) {
            lock_[c] = kFixed;
        } else {
            lock_[c] = kEditable;
        }
        if (built_) {
            // Only passed cells are disabled. A fixed one stays enabled, so that deciding on it
            // can report kFixed, and the passed mark takes precedence over a rest mark.
            control.SetCellDisabled(c, lock_[c] == kPassed ? 1 : 0);
            if (marks_[c] != nullptr) {
                marks_[c]->PlayAnimation(lock_[c] == kPassed ? kMarkPassed
                                                             : (marked ? kMarkRest : kMarkNone));
            }
        }
    }
}

// Returns 1 in all cases; what happened is left in reported_, which is 0 unless the cell was
// passed or fixed. An edit toggles the rest, and RefreshCells then brings the marks up to date.
int32_t RestScheduleScreen::Decide(int32_t cell) {
    reported_ = 0;
    if (cell == kLeave) {
        return 1;
    }
    const int32_t c = Clamp(cell);
    const int32_t w = c / 2;
    const int32_t h = c % 2;
    switch (lock_[c]) {
        case kEditable:
            if (squad_ == nullptr) {
                break;
            }
            if (mode_ == 1) {
                if (!sim_squad_slot_empty(*squad_, member_)) {
                    sim_member_rest_set(squad_->members[member_].player_id, w, h,
                                        Rests(member_, c) ? 0 : 1);
                }
            } else {
                // The first loop settles the direction before the second writes anything, so the
                // squad ends up uniform. If two of three members rest, all three are set to rest;
                // deciding again clears all three. The week passed on is the cell's offset from
                // the current week, not the week of the month.
                bool all = true;
                for (int32_t s = 0; s < kSimSquadSlots; ++s) {
                    if (!sim_squad_slot_empty(*squad_, s) && !Rests(s, c)) {
                        all = false;
                    }
                }
                for (int32_t s = 0; s < kSimSquadSlots; ++s) {
                    if (!sim_squad_slot_empty(*squad_, s)) {
                        sim_member_rest_set(squad_->members[s].player_id, w, h, all ? 0 : 1);
                    }
                }
            }
            RefreshCells();
            break;
        case kPassed:
            reported_ = kPassed;
            break;
        default:
            reported_ = kFixed;
            break;
    }
    return 1;
}

void RestScheduleScreen::ResetDecision() {
    if (built_ && phase == 2) {
        control.SetCursor(lastCursor, 0);
    }
    MenuGridScreen::ResetDecision();
    reported_ = 0;
    RefreshCells();
}

// A cell beyond the last month gives null and competition 0, so callers need no availability check
// of their own.
const FixtureRecord* RestScheduleScreen::CellFixture(int32_t c, int32_t* competition) const {
    int32_t month = 0;
    int32_t week = 0;
    *competition = 0;
    if (!CellWeek(c, &month, &week)) {
        return nullptr;
    }
    const int32_t slot = week * 2 + c % 2;
    *competition = competitions_[month][slot];
    return fixtures_[month][slot];
}

void RestScheduleScreen::ShowFixtureMarks() {
    for (int32_t c = 0; c < kCells; ++c) {
        int32_t competition = 0;
        const FixtureRecord* f = CellFixture(c, &competition);
        // Side 1 means the own club plays away. Frame 0 stands for no fixture and hides the part.
        // The frames depend on the fixture alone and can show before the archives arrive.
        form_[c] = f == nullptr ? 0 : (sim_fixture_own_side(f) == 1 ? kAwayFrame : kHomeFrame);
        StatePart* part = pictures_ != nullptr ? pictures_->emblemParts[c] : nullptr;
        if (part != nullptr) {
            part->SetEnabled(form_[c] != 0 ? 1 : 0);
            if (form_[c] != 0) {
                part->PlayAnimation(form_[c]);
            }
        }
    }
}

// Does nothing when a file is already held or the cells are filled, so it may be called from both
// OnStart and SetTutorial. The files are not registered as a resource wait; AfterUpdate polls them
// instead.
void RestScheduleScreen::StartLoading() {
    if (tutorial_ || filled_ || emblemFile_ != nullptr || logoFile_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    emblemFile_ = ScreenAcquireFile(owner, kSmallEmblems, heap);
    logoFile_ = ScreenAcquireFile(owner, kSmallLogos, heap);
}

int32_t RestScheduleScreen::AfterUpdate() {
    if (!built_ || tutorial_ || filled_) {
        return 0;
    }
    bool failed = false;
    // One missing or failed file is enough to stop waiting. FillTexts then uses whichever archive
    // did load and skips the other's pictures.
    for (const FileBase* f : {emblemFile_, logoFile_}) {
        failed = failed || f == nullptr || f->GetState() == FileBase::kError ||
                 f->GetState() == FileBase::kErrorWait;
    }
    if (failed) {
        // The texts still show; the cells go without their pictures.
        if (!loadFailed_) {
            std::fprintf(stderr, "rest: the emblem or logo archive did not load\n");
            loadFailed_ = true;
        }
    } else if (!FileBase::IsLoaded(emblemFile_) || !FileBase::IsLoaded(logoFile_)) {
        return 0;
    }
    // From here on the polling ends, and SetDate refills the cells directly.
    filled_ = true;
    FillTexts();
    return 0;
}

void RestScheduleScreen::FillTexts() {
    const void* emblems = FileBase::IsLoaded(emblemFile_) ? emblemFile_->GetData() : nullptr;
    const void* logos = FileBase::IsLoaded(logoFile_) ? logoFile_->GetData() : nullptr;
    HeapScope scope(heap);
    for (int32_t c = 0; c < kCells; ++c) {
        int32_t month = 0;
        int32_t week = 0;
        // Clears the cell first, so that one without a fixture under a new date does not keep the
        // old texts or ids.
        texts_[c][0] = texts_[c][1] = u"";
        matchday_[c][0] = 0;
        emblemClub_[c] = logo_[c] = -1;
        const bool available = CellWeek(c, &month, &week);
        int32_t competition = 0;
        const FixtureRecord* f = CellFixture(c, &competition);
        if (f != nullptr && competition != 0) {
            // The opponent is the side the own club is not on: with own side 1 it is the home
            // club.
            const int32_t opponent = sim_fixture_own_side(f) == 1 ? f->home : f->away;
            texts_[c][0] = ClubNameTable2(opponent);
            texts_[c][1] = SysMsgTable12Text(competition);
            MatchdayText(f, competition, matchday_[c], kMatchdayChars);
            if (pictures_ != nullptr && emblems != nullptr) {
                pictures_->emblems[c].LoadClubEmblemFromPack(opponent, emblems);
                // Loading changes the image but may keep the texture id, so the binding has to be
                // refreshed after the load, not before.
                RebindPicture(pictures_->emblemSets[c], pictures_->emblems[c]);
                emblemClub_[c] = opponent;
            }
            if (pictures_ != nullptr && logos != nullptr) {
                logo_[c] = CompetitionLogoIndex(competition);
                pictures_->logos[c].LoadFromPack(logo_[c], logos);
                RebindPicture(pictures_->logoSets[c], pictures_->logos[c]);
            }
        }
        if (pictures_ != nullptr && pictures_->logoParts[c] != nullptr) {
            pictures_->logoParts[c]->SetEnabled(logo_[c] >= 0 ? 1 : 0);
            if (logo_[c] >= 0) {
                pictures_->logoParts[c]->PlayAnimation(kLogoAnimation);
            }
        }
        // A fixed half-week shows this text in place of the competition's name, whether or not it
        // has a fixture.
        if (available && fixed_[month][week * 2 + c % 2]) {
            texts_[c][1] = SysMsgTable16Text(kFixedText);
        }
        if (built_) {
            // Boxes are numbered in the order OnStart adds them, three per cell: cell 2 has its
            // opponent in box 6, its competition in 7 and its matchday in 8.
            control.SetText(3 * c, texts_[c][0]);
            control.SetText(3 * c + 1, texts_[c][1]);
            control.SetText(3 * c + 2, matchday_[c]);
        }
    }
}

void RestScheduleScreen::OnStart() {
    HeapScope scope(heap);
    // If either layout is lacking, built_ stays false, and the other methods then leave the
    // control's parts alone.
    if (!pack_.Open(kLayout, "rest_layout", heap) || !pack_.Open(kParts, "rest_parts", heap)) {
        return;
    }
    // One line of the eight half-weeks: left and right move along it.
    control.Create(pack_.Item(kParts, kGridItem), pack_.Set(kParts), Input(), 0, kLineMode, 0,
                   kLeave, 0, heap, kCells);
    control.CreateCarrierLayout(pack_.Item(kLayout, 0), pack_.Set(kLayout), kCarrierPart);
    control.AllocCells(kCells);
    control.AllocFixedParts(48);
    control.AllocAttachSlots(24);
    control.AllocTextBoxes(24);
    for (int32_t c = 0; c < kCells; ++c) {
        control.AddCell(c, kCellPart + c, nullptr, kCellPart + c, 0);
        marks_[c] = new StatePart;
        marks_[c]->Create(pack_.Item(kParts, kMarkItem), pack_.Set(kParts), heap);
        control.AddFixedPart(kMarkPart + c, marks_[c]);
        control.AddEmptyTextBox(kOpponentText + 2 * c, kOpponentText + 2 * c + 1, 0, kTextChars);
        control.AddEmptyTextBox(kCompetitionText + 2 * c, kCompetitionText + 2 * c + 1, 0,
                                kTextChars);
        control.AddEmptyTextBox(kMatchdayText + 2 * c, kMatchdayText + 2 * c + 1, 0, kTextChars);
    }
    BuildPictures();
    for (int32_t i = 0; i < 4; ++i) {
        headers_[i] = new StatePart;
        headers_[i]->Create(pack_.Item(kParts, kWeekItem), pack_.Set(kParts), heap);
        headers_[i]->PlayAnimation(HeaderWeekAnimation(i));
        control.AddFixedPart(kWeekHeaderPart + i, headers_[i]);
        headers_[4 + i] = new StatePart;
        headers_[4 + i]->Create(pack_.Item(kParts, kMonthItem), pack_.Set(kParts), heap);
        headers_[4 + i]->PlayAnimation(HeaderMonthAnimation(i));
        control.AddFixedPart(kMonthHeaderPart + i, headers_[4 + i]);
    }
    // Has to be set before RefreshCells, which would otherwise leave the marks and disabled cells
    // unset. The frames need the parts from BuildPictures, so they also come after it.
    built_ = true;
    ShowFixtureMarks();
    RefreshCells();
    StartLoading();
}

// When the block cannot be allocated, pictures_ stays null and the grid still works with marks and
// texts; users of pictures_ test it for that reason.
void RestScheduleScreen::BuildPictures() {
    emblemForm_.Open(ScreenLayoutPack::kCommonPack, "team_emblem_form", heap);
    logoForm_.Open(ScreenLayoutPack::kCommonPack, "competition_logo_s", heap);
    pictures_ = NewPictureBlock<Pictures>();
    if (pictures_ == nullptr) {
        std::fprintf(stderr, "rest: no room for the cells' pictures\n");
        return;
    }
    auto add = [&](ImageSetTexture& t, QlvSingleTexture** set, StatePart** part,
                   const uint8_t* item, int32_t at) {
        // The texture comes first because the binding takes its id, and the part then takes the
        // binding. Parts start hidden until a fixture or logo is known for the cell.
        t.CreateTexture();
        *set = new QlvSingleTexture;
        (*set)->Bind(t.GetTextureId(), heap);
        *part = new StatePart;
        (*part)->Create(item, *set, heap);
        (*part)->SetEnabled(0);
        control.AddFixedPart(at, *part);
    };
    for (int32_t c = 0; c < kCells; ++c) {
        add(pictures_->emblems[c], &pictures_->emblemSets[c], &pictures_->emblemParts[c],
            emblemForm_.Item(kSmallEmblemItem), kEmblemPart + c);
        add(pictures_->logos[c], &pictures_->logoSets[c], &pictures_->logoParts[c],
            logoForm_.Item(kSmallLogoItem), kLogoPart + c);
    }
}

// Finds the fixture by its address within the season's blocks, so `f` has to point into them; a
// copy of the record would not be found. The index counts from 0, and both outputs are 0 when the
// result is false.
bool RestScheduleScreen::Matchday(const FixtureRecord* f, int32_t competition, int32_t* index,
                                  int32_t* total) {
    *index = *total = 0;
    if (f == nullptr) {
        return false;
    }
    switch (sim_competition_format(competition)) {
        case kSimFormatLeague:
            for (int32_t b = 0; b < kSimLeagueBlocks; ++b) {
                const LeagueBlock* l = sim_league_block_at(b);
                // Ten fixtures make a league matchday: entry 57 has index 5.
                if (l->competition == competition && f >= l->fixtures && f < l->fixtures + 380) {
                    *index = static_cast<int32_t>(f - l->fixtures) / 10;
                    *total = sim_league_round_count(l);
                    return true;
                }
            }
            break;
        case kSimFormatCupGroups:
            for (int32_t b = 0; b < kSimCupGroupBlocks; ++b) {
                const CupGroupBlock* g = sim_cup_group_block_at(b);
                for (const auto& group : g->fixtures) {
                    // Each group has twelve fixtures, two to a matchday, so entry 7 of its group
                    // has index 3.
                    if (g->competition == competition && f >= group && f < group + 12) {
                        *index = static_cast<int32_t>(f - group) / 2;
                        *total = sim_cup_group_round_count(g);
                        return true;
                    }
                }
            }
            break;
        case kSimFormatKnockout:
            for (int32_t b = 0; b < kSimKnockoutBlocks; ++b) {
                const KnockoutBlock* k = sim_knockout_block_at(b);
                if (k->competition != competition || f < k->fixtures || f >= k->fixtures + 62) {
                    continue;
                }
                const int32_t at = static_cast<int32_t>(f - k->fixtures);
                const int32_t legs = sim_legs(sim_competition_rule_byte(competition, 3));
                const int32_t clubs = sim_knockout_club_count(k);
                *total = sim_knockout_round_count(k);
                // `base` is the end of round r in the fixture array. With two legs and rounds of 8
                // and 4 ties the ends are 16 and 24, so entry 17 falls in round 1.
                for (int32_t r = 0, base = 0; r < *total; ++r) {
                    base += legs * sim_knockout_ties_in_round(clubs, r);
                    if (at < base) {
                        *index = r;
                        return true;
                    }
                }
                *total = 0;
            }
            break;
        default:
            break;
    }
    return false;
}

// Index 5 of 38 is written as "6/38". A fixture that is not found leaves the text empty. The
// capacity has to be at least 1, and the n + 1 tests keep the last place for the terminator,
// cutting a longer text short.
void RestScheduleScreen::MatchdayText(const FixtureRecord* f, int32_t competition, char16_t* out,
                                      int32_t capacity) {
    int32_t index = 0;
    int32_t total = 0;
    out[0] = 0;
    if (!Matchday(f, competition, &index, &total)) {
        return;
    }
    // "%d/%d": the fixture's matchday and the competition's count.
    char16_t number[12];
    FormatInt(number, 12, index + 1);
    int32_t n = 0;
    for (int32_t k = 0; number[k] != 0 && n + 1 < capacity; ++k) {
        out[n++] = number[k];
    }
    if (n + 1 < capacity) {
        out[n++] = u'/';
    }
    FormatInt(number, 12, total);
    for (int32_t k = 0; number[k] != 0 && n + 1 < capacity; ++k) {
        out[n++] = number[k];
    }
    out[n] = 0;
}
