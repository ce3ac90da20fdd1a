/*
 * Shows one club's profile by building its squad from the season data and spreading the results
 * over digit slots, text boxes, a chart, sliders and pictures. SetClub, OnStart and Fill all lead
 * to FillFrom, which records each value in members and touches the control only once started_ is
 * set. That lets a fill run before the screen starts, and OnStart fills again to draw it. The
 * pictures take a separate path: LoadPictures starts the emblem load, and UpdateContents puts flag
 * and emblem on screen when IsReady agrees.
 */
#include "standard/menu/club/TeamDetailScreen.h"

#include <cstdio>

#include "standard/menu/club/TacticSliderParts.h"
#include "standard/menu/match/tactics/TacticsScreens.h"
#include "standard/sim/sim_lineup.h"
#include "standard/sim/sim_office.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/FormationSystemIcon.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kMainChild = 2;
constexpr int32_t kChartPart = 21;
constexpr int32_t kBadgeItem = 84;
constexpr int32_t kClub228 = 228;
constexpr int32_t kClub229 = 229;
constexpr int32_t kCentred = 1;
constexpr int32_t kPictureAnimation = 0x10000;
constexpr int32_t kFlags = 126;
constexpr int32_t kSliderSubParts = 15;
constexpr int32_t kMarkReset = 3;
// The child part each part slot sits at.
constexpr int32_t kSlotParts[TeamDetailScreen::kSlots] = {7, 6, 5, 13, 20, 24, 31, 10, 9, 8};
struct TextBox {
    int32_t a, b, chars, align;
};
constexpr TextBox kTextBoxes[TeamDetailScreen::kTexts] = {
    {11, 12, 18, 0}, {14, 15, 25, 0}, {16, 17, 30, 0}, {18, 19, 30, 0}, {22, 23, 18, kCentred}};

// Keeps at most capacity - 1 characters plus the terminator; null text gives an empty string.
void Copy(char16_t* out, int32_t capacity, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && text[n] != 0 && n + 1 < capacity; ++n) {
        out[n] = text[n];
    }
    out[n] = 0;
}

const char16_t* TextOf(const FileBase* file, int32_t id) {
    // A text file that is not loaded yields an empty text, so the rest of the profile can still be
    // filled.
    if (!FileBase::IsLoaded(file)) {
        return u"";
    }
    const MessageTable table(file->GetData(), static_cast<uint32_t>(file->GetSize()));
    return MessageTableGetTextOrBlank(table, id);
}

}  // namespace

TeamDetailScreen::~TeamDetailScreen() {
    ReleaseResources();
}

void TeamDetailScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    HeapScope scope(heap);
    if (flags_ == nullptr) {
        flags_ = ScreenAcquireFile(owner, kFlagFile, heap);
        sliderPack_ = ScreenAcquirePack(owner, kSliderPack, heap);
        for (FileBase* f : {flags_, sliderPack_}) {
            if (f != nullptr) {
                AddResourceWait(f);
            }
        }
    }
    // Set before any club change can arrive, since SetClub loads pictures only while this is true.
    // Passing true forces the flag load even if the country equals the one in flagNation_, whose
    // starting value 0 could match by chance.
    acquired_ = true;
    LoadPictures(true);
    if (owner != nullptr && levels_ == nullptr) {
        levels_ = ScreenAcquireFile(owner, kLevelFile, heap);
        styles_ = ScreenAcquireFile(owner, kStyleFile, heap);
        for (FileBase* f : {levels_, styles_}) {
            if (f != nullptr) {
                HeapScope scope(heap);
                AddResourceWait(f);
            }
        }
    }
}

void TeamDetailScreen::ReleaseResources() {
    // The control goes first because it was given the slider panels, layouts and texture sets
    // released below. Each texture set is likewise deleted before the texture whose id it was
    // bound to.
    control.Release();
    for (PanelPart& p : sliders_) {
        p.Release();
    }
    slidersBuilt_ = false;
    sliderParts_.Close();
    flagLayout_.Close();
    emblemLayout_.Close();
    delete flagSet_;
    flagSet_ = nullptr;
    delete emblemSet_;
    emblemSet_ = nullptr;
    flag_.Release();
    emblem_.Release();
    for (FileBase** f : {&flags_, &sliderPack_}) {
        ScreenReleaseResource(owner, *f);
        *f = nullptr;
    }
    acquired_ = false;
    for (FileBase** f : {&levels_, &styles_}) {
        if (*f != nullptr && owner != nullptr) {
            ScreenReleaseResource(owner, *f);
        }
        *f = nullptr;
    }
    icons_.Close();
    pack_.Release(*this);
    started_ = false;
}

const uint8_t* TeamDetailScreen::PartsItem(int32_t id) const {
    return pack_.Item(kParts, id);
}

void TeamDetailScreen::CreateMainControl() {
    control.Create(PartsItem(0), pack_.Set(kParts), Input(), 0, 5, heap);
}

void TeamDetailScreen::SetupParts() {
    // Slots and text boxes are later addressed by index, so the order added here must match the
    // Slot enum and the numbers passed to SetText: the fourth entry, part 13, becomes kFlag, and
    // the first text box takes the club name.
    for (int32_t k = 0; k < kSlots; ++k) {
        control.AddPartSlot(kSlotParts[k]);
    }
    for (const TextBox& t : kTextBoxes) {
        control.AddEmptyTextBox(t.a, t.b, t.align, t.chars);
    }
}

void TeamDetailScreen::OnStart() {
    HeapScope scope(heap);
    if (pack_.Open(kLayout, "layout", heap, kPack) && pack_.Open(kParts, "parts", heap, kPack)) {
        CreateMainControl();
        control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), kMainChild);
        control.AllocAttachSlots(20);
        control.AllocPartSlots(17);
        control.AllocTextBoxes(kTexts);
        SetupParts();
        if (DrawObjectQlvBase* main = control.Main()) {
            // FillFrom later recolours these same two objects, so the parts need no new
            // registration when the club changes.
            main->SetPartModifierByName("1st_color", &colours_[0]);
            main->SetPartModifierByName("2nd_color", &colours_[1]);
        }
        control.AllocAttachedObjects(1);
        if (control.AttachObject(kChartPart, &chart_)) {
            chart_.SetAnchors(control.FindPart(kChartPart));
        }
        // From here on the setters reach the control as well as the members. It has to be set
        // before Fill below, or the values would be recorded but not drawn.
        started_ = true;
    }
    BuildPictures();
    // The sliders must exist before Fill, because ShowSliders returns at once while slidersBuilt_
    // is false.
    BuildSliders();
    Fill();
}

// Counts the floors the level reaches: 3 gives band 0, 4 gives 1, 26 gives 6, 27 gives 7 and 30 or
// more gives 8. The band is the text id looked up in the level file.
int32_t TeamDetailScreen::LevelBand(int32_t level) {
    static constexpr int32_t kFloors[8] = {4, 8, 12, 16, 20, 24, 27, 30};
    int32_t band = 0;
    for (int32_t floor : kFloors) {
        band += level >= floor ? 1 : 0;
    }
    return band;
}

int32_t TeamDetailScreen::FormationOf(const SquadRecord& squad) {
    // Masking with 1 keeps the index on one of two line-up sets, whatever other bits the field
    // carries.
    return squad.lineups[squad.active_lineup & 1].tactics[0].formation_id;
}

int32_t TeamDetailScreen::SlotAnimation(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? slots_[slot] : -1;
}

const char16_t* TeamDetailScreen::Text(int32_t k) const {
    return k >= 0 && k < kTexts ? texts_[k] : u"";
}

int32_t TeamDetailScreen::SliderMark(int32_t setting, int32_t mark) const {
    // The marks lie in one flat array, five to a setting: setting 2, mark 3 is cell 13.
    const int32_t i = 5 * setting + mark;
    return i >= 0 && i < kTacticsSliderCells ? marks_[i] : 0;
}

void TeamDetailScreen::ShowDigit(int32_t slot, int32_t digit) {
    // The digit animations are consecutive from 33, so digit 7 plays animation 40. The digit must
    // be 0 to 9.
    slots_[slot] = kDigitAnimation + digit;
    if (started_) {
        control.ReplacePartInstance(slot, PartsItem(kDigitItem), pack_.Set(kParts),
                                    kDigitAnimation + digit);
    }
}

void TeamDetailScreen::ClearSlot(int32_t slot) {
    slots_[slot] = -1;
    if (started_) {
        control.DestroyPartInstance(slot);
    }
}

void TeamDetailScreen::SetText(int32_t k, const char16_t* text) {
    // The text is copied first and the control gets the copy, so a caller may pass a local buffer,
    // as the town text does.
    Copy(texts_[k], 48, text);
    if (started_) {
        control.SetText(k, texts_[k]);
    }
}

void TeamDetailScreen::ShowClubNumber(const SquadRecord&) {
    int32_t titles = sim_own_club_title_count();
    // Two digits are the most the slots can show, so the count is held to 0..99. A count of 7 uses
    // the single small slot, while 23 puts 3 in the ones slot and 2 in the tens slot; the unused
    // slots are cleared so that no digit of an earlier fill remains.
    titles = titles < 0 ? 0 : (titles > 99 ? 99 : titles);
    if (titles < 10) {
        ShowDigit(kTitleSmall, titles);
        ClearSlot(kTitleOnes);
        ClearSlot(kTitleTens);
    } else {
        ClearSlot(kTitleSmall);
        ShowDigit(kTitleOnes, titles % 10);
        ShowDigit(kTitleTens, titles / 10);
    }
}

void TeamDetailScreen::SetClub(int32_t club) {
    // Choosing the current club again does nothing, which avoids reloading its emblem.
    if (club == club_) {
        return;
    }
    club_ = club;
    if (acquired_) {
        LoadPictures(false);
    }
    // Makes UpdateContents rebuild the pictures once the new emblem is ready. Until then both
    // picture slots are emptied below, so the old club's flag and emblem do not stand beside the
    // new club's data.
    texturesPending_ = 1;
    if (started_) {
        Fill();
        ClearSlot(kFlag);
        ClearSlot(kEmblem);
    }
}

void TeamDetailScreen::Fill() {
    // The squad is built in a shared work area between mark and clear, so it must not be used
    // after the clear; FillFrom keeps copies of what it shows. If no squad can be built, the
    // previous contents stay.
    sim_match_squads_mark();
    if (const SquadRecord* squad = sim_build_squad(club_, sim_match_squad(0))) {
        FillFrom(*squad);
    }
    sim_match_squads_clear();
}

// The ranking place and badge come from club_, while the name, texts and colours come from the
// squad's own club id, so both must mean the same club.
void TeamDetailScreen::FillFrom(const SquadRecord& built) {
    ++fills_;
    const SquadRecord* squad = &built;
    const ClubRecord* record = sim_club_record(squad->club_id);
    ShowClubNumber(*squad);
    // Ranking place: the ones always, a higher digit while the number reaches it.
    const int32_t rank = sim_club_rank_position(club_) + 1;
    ShowDigit(kRankOnes, rank % 10);
    // Here k is both the digit position and the slot number. Place 7 clears tens and hundreds;
    // place 105 shows 5, then 105 / 10 % 10 = 0, then 1, so an inner zero is still drawn.
    for (int32_t k = 1, scale = 10; k <= 2; ++k, scale *= 10) {
        if (rank >= scale) {
            ShowDigit(k, rank / scale % 10);
        } else {
            ClearSlot(k);
        }
    }
    SetText(0, ClubNameTable2(squad->club_id));
    const int32_t style = sim_team_style(*squad);
    SetText(4, SysMsgTable15Text(style));
    SetText(3, TextOf(styles_, style));
    SetText(2, TextOf(levels_, LevelBand(squad->club_level)));
    const int32_t country = record != nullptr ? record->country_id : 0;
    if (country == 1) {
        // The record cannot be null here, because a missing one gives country 0. Two clubs take
        // their town from the season state instead of their record.
        int32_t town = record->town_id;
        if (squad->club_id == kClub228) {
            town = sim_state().club228_town;
        } else if (squad->club_id == kClub229) {
            town = sim_state().club229_town;
        }
        char16_t townText[32];
        TownFullName(townText, 32, town);
        char16_t both[48];
        int32_t n = 0;
        // Joins country, slash and town. The index n runs on across the three parts and stops at
        // 47, so a long name is cut and the terminator still fits.
        for (const char16_t* part :
             {SysMsgTable0Text(1), u"/", static_cast<const char16_t*>(townText)}) {
            for (int32_t i = 0; part != nullptr && part[i] != 0 && n + 1 < 48; ++i) {
                both[n++] = part[i];
            }
        }
        both[n] = 0;
        SetText(1, both);
    } else {
        SetText(1, SysMsgTable0Text(country));
    }
    sim_lineup_mean_ratings(ratings_, *squad);
    const uint8_t* six = ratings_;
    chart_.chart.SetScheme(0);
    chart_.chart.SetValues(reinterpret_cast<const uint8_t*>(&six));
    BuildTacticSliderMarks(marks_, sim_manager_master_of(squad->manager),
                           sim_active_tactic(*squad).settings);
    ShowSliders(*squad);
    // A club without a record falls back to palette index 0 for both colours.
    colourIndex_[0] = record != nullptr ? record->kit1_colours[0] : 0;
    colourIndex_[1] = record != nullptr ? record->kit2_colours[0] : 0;
    for (int32_t k = 0; k < 2; ++k) {
        float rgba[4];
        GetPaletteColor(rgba, colourIndex_[k]);
        colours_[k].SetColor(rgba);
    }
    formation_ = FormationOf(*squad);
    slots_[kFormation] = formation_;
    slots_[kBadge] = IsBadgeClub(club_) ? kBadgeItem : -1;
    if (started_) {
        // The icon layout is opened on the first drawn fill and then kept until ReleaseResources.
        if (icons_.IsOpen() || icons_.Open(ScreenLayoutPack::kCommonPack, "system_icon", heap)) {
            control.ReplacePartInstanceNamed(
                kFormation, icons_.ItemByName(FormationSystemIconName(formation_, 0)), icons_.Set(),
                "on");
        }
        if (IsBadgeClub(club_)) {
            control.ReplacePartInstance(kBadge, PartsItem(kBadgeItem), pack_.Set(kParts), 0);
        } else {
            control.DestroyPartInstance(kBadge);
        }
        control.SetLayer(static_cast<uint8_t>(sortLayer));
    }
}

int32_t TeamDetailScreen::IsReady() {
    // With no emblem file pending the answer is also 1, so a club without a running load does not
    // hold up the pictures.
    return emblem_.PollLoad() != 0 || emblem_.pendingFile == nullptr ? 1 : 0;
}

// The flag of the club's country (reloaded only for another country unless `flag`) and the
// club's emblem, loading in the background.
void TeamDetailScreen::LoadPictures(bool flag) {
    HeapScope scope(heap);
    const ClubRecord* record = sim_club_record(club_);
    const int32_t country = record != nullptr ? record->country_id : 0;
    // The load is skipped while the flag file is not yet loaded, but flagNation_ is stored below
    // in any case, so BuildPictures can load the right flag later. A country outside 0..125 uses
    // flag 0.
    if ((flag || country != flagNation_) && FileBase::IsLoaded(flags_)) {
        flag_.LoadFromPack(country < 0 || country >= kFlags ? 0 : country, flags_->GetData());
        if (flagSet_ != nullptr) {
            flagSet_->Rebind();
        }
    }
    flagNation_ = country;
    emblem_.Release();
    emblem_.LoadClubEmblem(club_, heap);
}

void TeamDetailScreen::BuildPictures() {
    // Without the flag file neither picture is built, not even the emblem.
    if (!FileBase::IsLoaded(flags_)) {
        return;
    }
    if (flagSet_ == nullptr) {
        flag_.CreateTexture();
        flag_.LoadFromPack(flagNation_ < 0 || flagNation_ >= kFlags ? 0 : flagNation_,
                           flags_->GetData());
        flagSet_ = new QlvSingleTexture;
        flagSet_->Bind(flag_.GetTextureId(), heap);
        flagLayout_.Open(ScreenLayoutPack::kCommonPack, "country_flag", heap);
    }
    if (emblemSet_ == nullptr) {
        emblem_.CreateTexture();
        emblemSet_ = new QlvSingleTexture;
        emblemSet_->Bind(emblem_.GetTextureId(), heap);
        emblemLayout_.Open(ScreenLayoutPack::kCommonPack, "team_emblem_form", heap);
    } else if (emblemSet_->GetImage() != emblem_.GetTextureId()) {
        emblemSet_->SetImage(emblem_.GetTextureId());
    } else {
        emblemSet_->Rebind();
    }
    control.ReplacePartInstance(kFlag, flagLayout_.FirstItem(), flagSet_, kPictureAnimation);
    control.ReplacePartInstance(kEmblem, emblemLayout_.FirstItem(), emblemSet_, kPictureAnimation);
    slots_[kFlag] = 1;
    slots_[kEmblem] = 1;
}

void TeamDetailScreen::BuildSliders() {
    if (!sliderParts_.OpenIn(sliderPack_, "senjutsu_slider_parts", heap)) {
        return;
    }
    // The control's six slots must be allocated before the builder adds them by name.
    control.AllocSubParts(kSliders);
    BuildTacticSliderParts(sliderParts_, sliders_, control, kSliderSubParts, heap);
    slidersBuilt_ = true;
}

// Every mark back to the parts' item 0 in animation 3, then the active tactic's marks.
void TeamDetailScreen::ShowSliders(const SquadRecord& squad) {
    if (!slidersBuilt_) {
        return;
    }
    PanelPart* parts[kSliders];
    for (int32_t i = 0; i < kSliders; ++i) {
        for (int32_t j = 0; j < kTacticSliderMarks; ++j) {
            // The reset runs on each fill, since the panels are reused and marks set for the
            // previous club would otherwise carry over.
            sliders_[i].ReplaceSubPartAndPlay(j, sliderParts_.Item(0), sliderParts_.Set(),
                                              kMarkReset);
        }
        control.SetSubPart(i, &sliders_[i]);
        parts[i] = &sliders_[i];
    }
    SetTacticSliders(squad, parts);
}

void TeamDetailScreen::UpdateContents() {
    // The request stays pending until the screen has started and the emblem is ready, then is
    // cleared so the rebuild happens once per club change.
    if (texturesPending_ != 0 && started_ && IsReady() != 0) {
        texturesPending_ = 0;
        BuildPictures();
        // The layer is applied again after the picture parts have been replaced, as FillFrom does
        // after its own replacements.
        control.SetLayer(static_cast<uint8_t>(sortLayer));
    }
}
