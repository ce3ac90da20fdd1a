/*
 * Supplies the panels of four card pages: comments with position aptitudes, the season record,
 * play styles and traits. A page copies what it needs from a member or edit record in its store
 * hook and turns that copy into texts, marks and icons later in ShowPagePlayer, so the two run
 * apart and share member fields. BuildPage reserves items in a fixed order, and the show methods
 * address them by index after the header's six text boxes and six part slots. Pages that attach
 * panels to the control release the control before those panels.
 */
#include "standard/menu/player/CardPages.h"

#include <cstring>

#include "standard/menu/player/CardText.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

// The six slots are listed as position icon, photo, ones digit, tens digit, flag and emblem. The
// pages repeat one header, so a part number here plus another page's item gives that page's
// number: the position icon's 6 becomes 43 + 6 = 49, then 101 and 148. The chart part doesn't
// follow this rule. CardPageScreen keeps a reference to its descriptor, so these objects have to
// outlive the screens.
const CardPageDescriptor kCardCommentPage = {
    1, 0, {7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 19, 20}, {6, 3, 4, 5, 14, 11}, 42};
const CardPageDescriptor kCardRecordPage = {
    2, 43, {50, 51, 52, 53, 55, 56, 58, 59, 60, 61, 62, 63}, {49, 46, 47, 48, 57, 54}, 94};
const CardPageDescriptor kCardStylePage = {
    3,
    95,
    {102, 103, 104, 105, 107, 108, 110, 111, 112, 113, 114, 115},
    {101, 98, 99, 100, 109, 106},
    141};
const CardPageDescriptor kCardTraitPage = {
    4,
    142,
    {149, 150, 151, 152, 154, 155, 157, 158, 159, 160, 161, 162},
    {148, 145, 146, 147, 156, 153},
    168};

namespace {

constexpr int32_t kEmptyWord = 31;
constexpr int32_t kMarkItem = 183;
constexpr int32_t kTextUnits = 24;
constexpr int32_t kShown = 0x10000;
// Part slots after the six of the header.
constexpr int32_t kFirstPageSlot = CardPageScreen::kHeaderSlots;
// Text boxes after the six of the header.
constexpr int32_t kFirstPageBox = 6;

const char16_t* EmptyText() {
    return SysMsgTable4Text(kEmptyWord);
}

// The text of an id in a page file's table; the empty word while the file is absent.
const char16_t* NameOf(const FileBase* file, int32_t id) {
    if (!FileBase::IsLoaded(file) || file->size <= 0) {
        return EmptyText();
    }
    const MessageTable table(file->GetData(), static_cast<uint32_t>(file->size));
    return MessageTableGetTextOrBlank(table, id);
}

FileBase* AcquirePageFile(MenuScreen& screen, int32_t id) {
    HeapScope scope(screen.heap);
    FileBase* file = ScreenAcquireFile(screen.owner, id, screen.heap);
    screen.AddResourceWait(file);
    return file;
}

const PlayerExtension* ExtensionOf(int32_t playerId) {
    const PlayerMaster* master = sim_player_master(playerId);
    return master != nullptr ? sim_player_extension(master) : nullptr;
}

}  // namespace

// Page 0: comments and aptitudes.

CardCommentScreen::~CardCommentScreen() {
    // The base destructor can no longer reach this override, so the page's file is released here.
    CardCommentScreen::ReleasePageFiles();
}

void CardCommentScreen::AcquirePageFiles() {
    texts_ = AcquirePageFile(*this, kTextFile);
}

void CardCommentScreen::ReleasePageFiles() {
    // The table refers to the file's data, so it is emptied before the file goes.
    table_ = MessageTable();
    ScreenReleaseResource(owner, texts_);
    texts_ = nullptr;
}

int32_t CardCommentScreen::LevelComment(int32_t grade, int32_t position) {
    static constexpr int32_t kLevels[16] = {100, 200, 300, 300, 400, 400, 500, 500,
                                            600, 600, 700, 700, 800, 800, 900, 1000};
    if (grade < 0 || grade > 15 || position < 0 || position > 12) {
        return kNone;
    }
    // The grade picks a hundred and the position is added, so grade 4 at position 7 gives 400 + 7
    // = 407. Grades 2 and 3 share a level, as do the pairs after them up to 12 and 13.
    return kLevels[grade] + position;
}

int32_t CardCommentScreen::PersonalityComment(int32_t personality, int32_t age) {
    if (personality < 0 || personality > 7 || age < 16 || age > 44) {
        return kNone;
    }
    // Each entry is the last age of its band, three years apart. Age 25 is over 24 but within 27,
    // so it falls in band 3, and with personality 3 the id is 2000 + 300 + 3 = 2303. Ages were
    // limited to 16 to 44 above, so one band always matches.
    static constexpr int32_t kBands[10] = {18, 21, 24, 27, 30, 33, 36, 39, 42, 45};
    int32_t band = 10;
    for (int32_t n = 0; n < 10; ++n) {
        if (age <= kBands[n]) {
            band = n;
            break;
        }
    }
    return 2000 + 100 * personality + band;
}

void CardCommentScreen::ChooseComments(const SquadMember& m, int32_t personality, int32_t out[2]) {
    out[1] = 0;
    // The first condition that holds sets one comment and leaves the second at 0; a member
    // matching none gets the level and personality comments. The order matters for a member with
    // several conditions, as flag 0x20000 hides all the others.
    if ((m.flags & 0x20000u) != 0) {
        out[0] = 11000;
    } else if ((m.flags & 0x10000000u) != 0) {
        out[0] = 12000;
    } else if (sim_member_has_status(m)) {
        out[0] = sim_member_is_sent_off(m) ? 10001 : 10000;
    } else if ((m.flags & 0x10000u) != 0) {
        out[0] = 11100;
    } else {
        out[0] = LevelComment(m.exp_grade, m.position);
        out[1] = PersonalityComment(personality, m.age);
    }
}

int32_t CardCommentScreen::Aptitude(int32_t position) const {
    return position >= 0 && position < kPositions ? aptitudes_[position] : 0;
}

void CardCommentScreen::BuildPage() {
    control.AddMessageBox(21, 2);
    control.AddMessageBox(25, 2);
    for (int32_t p = 0; p < kPositions; ++p) {
        control.AddPartInstance(29 + p, parts_.Item(kMarkItem), parts_.Set(), 186);
    }
}

void CardCommentScreen::StorePlayer(const SquadMember& m) {
    const PlayerExtension* ext = ExtensionOf(m.player_id);
    ChooseComments(m, ext != nullptr ? ext->growth_curve : -1, comments_);
    counter_ = m.target_counter;
    for (int32_t p = 0; p < kPositions; ++p) {
        aptitudes_[p] = sim_member_position_aptitude(m, p);
    }
}

void CardCommentScreen::StoreEditPlayer(const CardEditPlayer& player) {
    // SetEditPlayer has already refused a null record and has filled info_ with the age used
    // below.
    const EditPlayerRecord& r = *player.record;
    const int32_t grade = player.head != nullptr ? player.head->exp_grade : r.exp_grade;
    const int32_t position = player.head != nullptr ? player.head->position : r.position;
    comments_[0] = LevelComment(grade, position);
    comments_[1] = PersonalityComment(r.extension.growth_curve, info_.age);
    counter_ = 0;
    for (int32_t p = 0; p < kPositions; ++p) {
        aptitudes_[p] = player.head != nullptr ? sim_member_position_aptitude(*player.head, p) : 0;
    }
}

void CardCommentScreen::ShowPageEmpty() {
    table_ = TableOf(texts_);
    control.SetMessageBoxMessage(0, &table_, 100, 0);
    control.SetMessageBoxMessage(1, &table_, 2001, 0);
    for (int32_t k = 0; k < 2; ++k) {
        control.SetMessageBoxStyle(k, 3);
    }
    for (int32_t p = 0; p < kPositions; ++p) {
        control.SetPartSlotHidden(kFirstPageSlot + p, 0);
        control.PlayPartAnimation(kFirstPageSlot + p, 186);
    }
}

void CardCommentScreen::ShowPagePlayer() {
    table_ = TableOf(texts_);
    FormatInt(counterText_, sizeof counterText_ / sizeof counterText_[0], counter_);
    // The counter goes into argument slot 0 before the messages are set, so a message that uses
    // the slot finds the current player's figure.
    MessageArgA(counterText_, 0);
    for (int32_t k = 0; k < 2; ++k) {
        control.SetMessageBoxMessage(k, comments_[k] != 0 ? &table_ : nullptr, comments_[k], 0);
        control.SetMessageBoxStyle(k, 3);
    }
    for (int32_t p = 0; p < kPositions; ++p) {
        const int32_t a = aptitudes_[p];
        // Aptitudes 1 to 3 play animations 184 to 186; any other value hides the mark. The slot is
        // shown again here because an earlier player may have hidden it.
        control.SetPartSlotHidden(kFirstPageSlot + p, a >= 1 && a <= 3 ? 0 : 1);
        if (a >= 1 && a <= 3) {
            control.PlayPartAnimation(kFirstPageSlot + p, 183 + a);
        }
    }
}

// Page 1: the season record.

void CardRecordScreen::BuildPage() {
    // The six captions are added before the six values, so captions take text boxes 6 to 11 and
    // values 12 to 17, the numbers SetValue relies on. Caption 1 uses parts 68 and 69 and its
    // value parts 70 and 71.
    for (int32_t j = 0; j < 6; ++j) {
        control.AddTextBox(64 + 4 * j, 65 + 4 * j, SysMsgTable4Text(43 + j), 1, kTextUnits);
        control.SetTextBoxFontSize(kFirstPageBox + j, 18);
    }
    for (int32_t j = 0; j < 6; ++j) {
        control.AddEmptyTextBox(66 + 4 * j, 67 + 4 * j, 1, kTextUnits);
    }
    // The mark takes the first page slot and the stars follow it, which is the order ShowMarks
    // assumes.
    control.AddPartInstance(93, parts_.Item(197), parts_.Set(), 199);
    for (int32_t s = 0; s < kStars; ++s) {
        control.AddPartInstance(88 + s, parts_.Item(197), parts_.Set(), 198);
    }
}

void CardRecordScreen::SetValue(int32_t k, const char16_t* text) {
    // The array holds the pointer, so a text passed in must stay valid; the page's own strings are
    // kept in texts_.
    values_[k] = text;
    control.SetText(kFirstPageBox + 6 + k, text);
}

void CardRecordScreen::ShowMarks(int32_t stars, int32_t mark) {
    control.SetPartSlotHidden(kFirstPageSlot, mark != 0 ? 0 : 1);
    control.PlayPartAnimation(kFirstPageSlot, 199);
    starsShown_ = stars < 0 ? 0 : stars > kStars ? kStars : stars;
    for (int32_t s = 0; s < kStars; ++s) {
        control.SetPartSlotHidden(kFirstPageSlot + 1 + s, s < starsShown_ ? 0 : 1);
        control.PlayPartAnimation(kFirstPageSlot + 1 + s, 198);
    }
}

void CardRecordScreen::StorePlayer(const SquadMember& m) {
    // Both flags are cleared first, so a return before one is set shows blanks for its group
    // rather than the previous player's figures.
    fromRecord_ = ownValues_ = 0;
    appearances_ = valueC_ = valueD_ = rating_ = stars_ = mark_ = 0;
    const int32_t club = info_.clubId;
    const int32_t competition = sim_in_first_division(club)    ? 1
                                : sim_in_second_division(club) ? 2
                                                               : 0;
    if (competition == 0) {
        return;
    }
    CompetitionResult result;
    std::memset(&result, 0, sizeof result);
    // Nonzero once the season's competition has finished: no figures from its record then.
    const bool finished = sim_club_competition_result(&result, competition, club) != 0;
    const PlayerCompetitionRecord* record =
        finished ? nullptr : sim_player_competition_record_of(competition, club, m.player_id);
    if (record != nullptr) {
        // One byte carries both: the low seven bits count the stars and the top bit is the mark,
        // so 0x83 means three stars with the mark.
        stars_ = record->discipline & 0x7F;
        mark_ = (record->discipline & 0x80) != 0 ? 1 : 0;
    }
    if (!sim_is_own_club(club)) {
        if (record != nullptr) {
            fromRecord_ = 1;
            appearances_ = record->matches;
            valueC_ = record->goals;
            valueD_ = record->assists;
            rating_ = record->rating;
        }
        return;
    }
    const SquadRecord& squad = sim_state().own.squad;
    int32_t slot = -1;
    for (int32_t s = 0; s < kSimSquadSlots && slot < 0; ++s) {
        if (squad.members[s].player_id == m.player_id && m.player_id != 0) {
            slot = s;
        }
    }
    if (slot < 0) {
        return;  // not in the own squad: the own club's values are not shown
    }
    ownValues_ = 1;
    ownCount_ = m.contract_years_left;
    ownMoney_ = m.salary;
    // The own club's season entry of the player's squad slot.
    const uint8_t* entry = sim_current_season_entry(slot);
    fromRecord_ = 1;
    appearances_ = entry[kSimMonthCountingListed];
    valueC_ = entry[kSimMonthGoals];
    valueD_ = entry[kSimMonthAssists];
    rating_ = entry[kSimMonthRating];
}

void CardRecordScreen::ShowPageEmpty() {
    for (int32_t k = 0; k < 6; ++k) {
        SetValue(k, EmptyText());
    }
    control.SetPartSlotHidden(kFirstPageSlot, 0);
    control.PlayPartAnimation(kFirstPageSlot, 199);
    for (int32_t s = 0; s < kStars; ++s) {
        control.SetPartSlotHidden(kFirstPageSlot + 1 + s, 0);
        control.PlayPartAnimation(kFirstPageSlot + 1 + s, 198);
    }
    starsShown_ = kStars;
}

void CardRecordScreen::ShowPagePlayer() {
    constexpr size_t kUnits = sizeof texts_[0] / sizeof texts_[0][0];
    if (fromRecord_ != 0) {
        cardtext::Builder(texts_[0]).Int(appearances_);
        SetValue(0, texts_[0]);
        // A rating is shown just for a player who has appeared. It is stored in tenths, so 65
        // reads 6.5.
        if (appearances_ != 0) {
            FormatOneDecimal(texts_[1], kUnits, static_cast<float>(rating_) / 10.0f);
            SetValue(1, texts_[1]);
        } else {
            SetValue(1, EmptyText());
        }
        cardtext::Builder(texts_[2]).Int(valueC_);
        SetValue(2, texts_[2]);
        cardtext::Builder(texts_[3]).Int(valueD_);
        SetValue(3, texts_[3]);
    } else {
        for (int32_t k = 0; k < 4; ++k) {
            SetValue(k, EmptyText());
        }
    }
    if (ownValues_ != 0) {
        cardtext::Builder(texts_[4])
            .Text(SysMsgTable4Text(49))
            .Int(ownCount_)
            .Text(SysMsgTable4Text(6));
        SetValue(4, texts_[4]);
        FormatMoneyOrNone(texts_[5], kUnits, ownMoney_);
        SetValue(5, texts_[5]);
    } else {
        SetValue(4, EmptyText());
        SetValue(5, EmptyText());
    }
    // Stars read for a player who then turned out not to be in the own squad are suppressed here,
    // because fromRecord_ is still 0.
    ShowMarks(fromRecord_ != 0 ? stars_ : 0, fromRecord_ != 0 ? mark_ : 0);
}

// Page 2: play styles.

CardStyleScreen::~CardStyleScreen() {
    CardStyleScreen::ReleasePageFiles();
}

void CardStyleScreen::AcquirePageFiles() {
    names_ = AcquirePageFile(*this, kNameFile);
    skills_ = AcquirePageFile(*this, kSkillFile);
    icons_ = AcquirePageFile(*this, kIconFile);
}

void CardStyleScreen::ReleasePageFiles() {
    // Called before the control is released: the panels go first, then the icon textures.
    control.Release();
    for (PanelPart& p : panels_) {
        p.Release();
    }
    HeapScope scope(heap);
    // Pointers are nulled after deletion, so a second run, from the destructor after an earlier
    // release, deletes nothing twice.
    for (int32_t k = 0; k < kStyles; ++k) {
        delete iconTexture_[k];
        iconTexture_[k] = nullptr;
        icon_[k].Release();
    }
    iconLayout_.Close();
    for (FileBase** f : {&names_, &skills_, &icons_}) {
        ScreenReleaseResource(owner, *f);
        *f = nullptr;
    }
}

void CardStyleScreen::BuildPage() {
    iconLayout_.Open(kCommonPack, "playstyle_icon", heap);
    // Each stored style has its own texture and starts with image 0; StorePlayer later loads the
    // style's icon into the same texture.
    for (int32_t k = 0; k < kStyles; ++k) {
        icon_[k].CreateTexture();
        if (FileBase::IsLoaded(icons_)) {
            icon_[k].LoadFromPack(0, icons_->GetData());
        }
        iconTexture_[k] = new QlvSingleTexture;
        iconTexture_[k]->Bind(icon_[k].GetTextureId(), heap);
    }
    // Slots: the main icon and number, then icon and number of each other style.
    static constexpr int32_t kIconParts[kStyles] = {116, 125, 129, 133, 137};
    static constexpr int32_t kNumberParts[kStyles] = {119, 128, 132, 136, 140};
    static constexpr int32_t kNameParts[kStyles][2] = {
        {117, 118}, {126, 127}, {130, 131}, {134, 135}, {138, 139}};
    // Icon and number are added in turn, so place k has its icon at slot 6 + 2k and its number one
    // higher; ShowStyle counts on this.
    for (int32_t k = 0; k < kStyles; ++k) {
        control.AddPartInstance(kIconParts[k], iconLayout_.FirstItem(), iconTexture_[k], kShown);
        control.AddPartInstance(kNumberParts[k], parts_.Item(200), parts_.Set(), 1);
        control.AddEmptyTextBox(kNameParts[k][0], kNameParts[k][1], k == 0 ? 0 : 1, kTextUnits);
        control.SetTextBoxFontSize(kFirstPageBox + k, 18);
    }
    for (int32_t k = 0; k < kSkills; ++k) {
        PanelPart& p = panels_[k];
        p.Create(parts_.Item(12), parts_.Set(), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(14, 15, 0, kTextUnits, 18);
        p.AllocSubParts(1);
        p.AddSubPart(13, parts_.Item(204), parts_.Set());
        // The control is given the panel's address, so the panels must stay alive until the
        // control is released.
        control.AddSubPart(120 + k, &p);
    }
}

void CardStyleScreen::Clear() {
    std::memset(ids_, 0, sizeof ids_);
    std::memset(ranks_, 0, sizeof ranks_);
    std::memset(skillCodes_, 0, sizeof skillCodes_);
    main_ = 0;
}

void CardStyleScreen::StorePlayer(const SquadMember& m) {
    Clear();
    for (int32_t k = 0; k < kStyles; ++k) {
        const int32_t id = m.play_styles[k];
        // An empty entry keeps its place, so ids_ may have gaps and still lines up with
        // play_style_index.
        if (id == 0) {
            continue;
        }
        ids_[k] = id;
        int32_t rank = 0;
        // The rank is the 32-bit value at byte 4 of the style's master entry, and stays 0 without
        // one.
        if (const uint8_t* master = sim_play_style_master(id)) {
            std::memcpy(&rank, master + 4, sizeof rank);
        }
        ranks_[k] = rank;
        if (FileBase::IsLoaded(icons_)) {
            icon_[k].LoadFromPack(id, icons_->GetData());
        }
    }
    main_ = m.play_style_index;
    if (main_ >= 0 && main_ < kStyles && ids_[main_] != 0) {
        const uint8_t* master = sim_play_style_master(ids_[main_]);
        int32_t first = 0;
        if (master != nullptr) {
            std::memcpy(&first, master, sizeof first);
        }
        int32_t n = 0;
        // Words 6 to 10 of the entry hold the skill codes. The first word must be nonzero, and
        // since first stays 0 without an entry, that test also keeps the loop off a null pointer.
        // Codes from 1 to 51 are packed to the front, so 12, 0, 60, 7, 0 becomes 12 and 7.
        for (int32_t w = 6; first != 0 && w <= 10; ++w) {
            int32_t code = 0;
            std::memcpy(&code, master + 4 * w, sizeof code);
            if (code > 0 && code < 52) {
                skillCodes_[n++] = code;
            }
        }
    }
}

void CardStyleScreen::StoreEditPlayer(const CardEditPlayer& player) {
    if (player.head != nullptr) {
        StorePlayer(*player.head);
    } else {
        Clear();
    }
}

void CardStyleScreen::ShowStyle(int32_t place, int32_t index) {
    // The place is the position on the page and the index is the stored style shown there; a
    // negative index empties the place. Place 2, for instance, uses slots 10 and 11.
    const int32_t iconSlot = kFirstPageSlot + 2 * place;
    if (index < 0) {
        shown_[place] = 0;
        shownRank_[place] = 0;
        control.SetPartSlotHidden(iconSlot, 1);
        control.SetPartSlotHidden(iconSlot + 1, 1);
        control.SetText(kFirstPageBox + place, u"");
        return;
    }
    shown_[place] = ids_[index];
    // Ranks count from 0 in store and from 1 on screen, where the shown rank is also the number
    // item's animation.
    shownRank_[place] = ranks_[index] + 1;
    if (iconTexture_[index] != nullptr) {
        // The icon of stored style `index` drawn in this place.
        control.ReplacePartInstance(iconSlot, iconLayout_.FirstItem(), iconTexture_[index], kShown);
        iconTexture_[index]->Rebind();
    }
    control.SetPartSlotHidden(iconSlot, 0);
    control.SetPartSlotHidden(iconSlot + 1, 0);
    control.PlayPartAnimation(iconSlot + 1, shownRank_[place]);
    control.SetText(kFirstPageBox + place, NameOf(names_, ids_[index]));
}

void CardStyleScreen::ShowPageEmpty() {
    for (int32_t k = 0; k < kStyles; ++k) {
        shown_[k] = 0;
        shownRank_[k] = 1;
        control.SetPartSlotHidden(kFirstPageSlot + 2 * k, 0);
        control.SetPartSlotHidden(kFirstPageSlot + 2 * k + 1, 0);
        control.PlayPartAnimation(kFirstPageSlot + 2 * k + 1, 1);
        control.SetText(kFirstPageBox + k, EmptyText());
    }
    for (int32_t k = 0; k < kSkills; ++k) {
        shownSkill_[k] = 0;
        panels_[k].visible = 1;
        panels_[k].SetText(0, EmptyText());
    }
}

void CardStyleScreen::ShowPagePlayer() {
    const bool hasMain = main_ >= 0 && main_ < kStyles && ids_[main_] != 0;
    ShowStyle(0, hasMain ? main_ : -1);
    int32_t place = 1;
    // The other styles close up in stored order. With ids 11, 0, 12, 13, 0 and main index 2, place
    // 0 shows 12, place 1 shows 11, place 2 shows 13 and the rest are emptied.
    for (int32_t k = 0; k < kStyles && place < kStyles; ++k) {
        if (ids_[k] != 0 && !(hasMain && k == main_)) {
            ShowStyle(place++, k);
        }
    }
    for (; place < kStyles; ++place) {
        ShowStyle(place, -1);
    }
    for (int32_t k = 0; k < kSkills; ++k) {
        shownSkill_[k] = skillCodes_[k];
        panels_[k].visible = skillCodes_[k] != 0 ? 1 : 0;
        if (skillCodes_[k] != 0) {
            panels_[k].SetText(0, NameOf(skills_, skillCodes_[k]));
        }
    }
}

// Page 3: traits.

CardTraitScreen::~CardTraitScreen() {
    CardTraitScreen::ReleasePageFiles();
}

void CardTraitScreen::AcquirePageFiles() {
    names_ = AcquirePageFile(*this, kNameFile);
}

void CardTraitScreen::ReleasePageFiles() {
    control.Release();
    for (PanelPart& p : panels_) {
        p.Release();
    }
    ScreenReleaseResource(owner, names_);
    names_ = nullptr;
}

void CardTraitScreen::BuildPage() {
    control.AttachObject(169, &marker_);
    for (int32_t k = 0; k < kTraits; ++k) {
        PanelPart& p = panels_[k];
        p.Create(parts_.Item(16), parts_.Set(), heap);
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(18, 19, 0, kTextUnits, 18);
        p.AllocSubParts(1);
        p.AddSubPart(17, parts_.Item(206), parts_.Set());
        p.PlaySubPartAnimation(0, 207);
        control.AddSubPart(163 + k, &p);
    }
}

void CardTraitScreen::StorePlayer(const SquadMember& m) {
    // Codes are cleared first so that a player without an extension shows no traits rather than
    // the last player's.
    std::memset(codes_, 0, sizeof codes_);
    if (const PlayerExtension* ext = ExtensionOf(m.player_id)) {
        std::memcpy(codes_, ext->trait_codes, sizeof codes_);
    }
    plot_[0] = m.home_x;
    plot_[1] = m.home_y;
}

void CardTraitScreen::StoreEditPlayer(const CardEditPlayer& player) {
    // An edit player's codes come from its own record, not from the master data; the plotted point
    // falls back to 0, 0 without a head.
    std::memcpy(codes_, player.record->extension.trait_codes, sizeof codes_);
    plot_[0] = player.head != nullptr ? player.head->home_x : 0;
    plot_[1] = player.head != nullptr ? player.head->home_y : 0;
}

void CardTraitScreen::ShowPageEmpty() {
    marker_.dot.SetPosition(0, 0);
    for (int32_t k = 0; k < kTraits; ++k) {
        shown_[k] = 0;
        panels_[k].visible = 1;
        panels_[k].SetText(0, EmptyText());
        panels_[k].PlaySubPartAnimation(0, 207);
    }
}

void CardTraitScreen::ShowPagePlayer() {
    marker_.dot.SetPosition(static_cast<uint16_t>(plot_[0]), static_cast<uint16_t>(plot_[1]));
    int32_t n = 0;
    for (int32_t code : codes_) {
        // Nonzero codes close up, so 0, 5, 0, 9 fills the first two panels with 5 and 9.
        if (code != 0) {
            shown_[n++] = code;
        }
    }
    for (int32_t k = 0; k < kTraits; ++k) {
        if (k >= n) {
            shown_[k] = 0;
        }
        panels_[k].visible = k < n ? 1 : 0;
        if (k < n) {
            panels_[k].SetText(0, NameOf(names_, shown_[k]));
            panels_[k].PlaySubPartAnimation(0, 207);
        }
    }
}
