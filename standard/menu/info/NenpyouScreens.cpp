/*
 * Builds the pages on which a club's past seasons are browsed, turning season records into texts,
 * messages and pictures. A screen first acquires its files, then OnStart opens the layouts,
 * creates the parts and registers them with the control, and ReleaseResources takes this down in
 * reverse, control first. The season pages finish OnStart by setting started_ and calling
 * ShowSeason(0); later calls refill the same boxes and slots for another record. Text and message
 * boxes are addressed by the order in which OnStart added them, so that order and the indexes in
 * ShowSeason must change together. The season page's photo is drawn by a separate task, which the
 * page steers through a draw flag and a position.
 */
#include "standard/menu/info/NenpyouScreens.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskClubNenpyouPhoto.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/core/RandomStreams.h"
#include "standard/menu/club/PictureBlocks.h"
#include "standard/menu/event/RecordTexts.h"
#include "standard/menu/info/RecordMenuScreens.h"
#include "standard/menu/info/ScopedStreamState.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/PhotoSource.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

// kLayout and kParts are the places in pack_ under which OnStart opens the two layouts; Item and
// Set are asked with the same numbers.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kNoExclusion = 10000;
constexpr int32_t kPhotoRow = 15;
constexpr int32_t kRandomStream = 5;
constexpr int32_t kSmallLogoFile = 17;
constexpr int32_t kPhotoItem = 256;

// "W-D-L" of the three counts.
void WinDrawLoss(char16_t* out, size_t capacity, int32_t w, int32_t d, int32_t l) {
    // Three ints of at most 11 characters, two dashes and the terminator need 36, so 40 holds
    // extreme values too.
    char s[40];
    std::snprintf(s, sizeof s, "%d-%d-%d", static_cast<int>(w), static_cast<int>(d),
                  static_cast<int>(l));
    AsciiRecordText(out, capacity, s);
}

// No games gives 0.0 instead of a division by zero; 10 wins in 17 games give about 0.588.
void Ratio(char16_t* out, size_t capacity, int32_t wins, int32_t games) {
    FormatThreeDecimals(out, capacity,
                        games > 0 ? static_cast<float>(wins) / static_cast<float>(games) : 0.0f);
}

// Null when there is no task manager or when the task in that row is of another type, so callers
// must test the result before touching the photo.
TaskClubNenpyouPhoto* PhotoTask() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskClubNenpyouPhoto*>(gTaskManager->GetTask(kPhotoRow))
               : nullptr;
}

// Two ids, 0xffff and 55535, take their names from the record itself; other ids are looked up by
// PersonName. For those two the result points into the record, so copy it if it must outlast the
// record's present contents.
const char16_t* MemberName(const MonthRecord& r, const SeasonHistoryEntry& e) {
    const uint32_t id = static_cast<uint32_t>(e.player_id);
    if (id == 0xffff) {
        return reinterpret_cast<const char16_t*>(r.edit_name_1);
    }
    if (id == 55535) {
        return reinterpret_cast<const char16_t*>(r.edit_name_2);
    }
    return PersonName(e.player_id);
}

}  // namespace

void PartAlphaModifier::Apply(QlvPart* part) {
    // The colour word holds red in its top byte and alpha in its lowest. The old alpha is dropped:
    // with flag set, 0x80402010 becomes 128, 64, 32, 0.
    const uint32_t c = part->GetColour();
    const float rgba[4] = {static_cast<float>(c >> 24), static_cast<float>((c >> 16) & 0xFF),
                           static_cast<float>((c >> 8) & 0xFF),
                           static_cast<float>(flag != 0 ? 0 : alpha)};
    part->SetColourProperty(QlvPart::kColour, rgba);
}

// --- start page

NenpyouDefScreen::NenpyouDefScreen(TaskBase* owner, int32_t id, CHeap* heap)
    : MenuGridScreen(owner, id, heap) {}

// The control goes first because it was given pointers to the panels and labels, and the pack last
// because those were created from its items. The destructor calls this as well, so it can run
// twice on one screen.
void NenpyouDefScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (ListPart& p : panels_) {
        p.Release();
    }
    for (PanelPart& p : labelParts_) {
        p.Release();
    }
    pack_.Release(*this);
}

void NenpyouDefScreen::OnStart() {
    HeapScope scope(heap);
    // The blocks and label texts are worked out before the pack is opened, so Blocks and Label
    // answer even when OnStart returns early.
    blocks_ = ChronicleBlocksOf(sim_year_index());
    for (int32_t i = 0; i < 10; ++i) {
        const ChronicleLabel l = ChronicleLabelOf(blocks_, i);
        FormatInt(labels_[i][0], 8, l.from);
        if (l.single) {
            // Emptied explicitly, so a label that covered a range on an earlier start keeps no
            // second number.
            labels_[i][1][0] = 0;
        } else {
            FormatInt(labels_[i][1], 8, l.to);
        }
    }
    if (!pack_.Open(kLayout, "nenpyou_def_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_def_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, kGridDirections, 0,
                   kNoExclusion, 2, heap, 3);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 0);
    // Only real blocks become cells the cursor can reach, though ten panels are drawn. With 6
    // blocks, cells 0 to 5 exist and panels 6 to 9 are decoration.
    control.AllocCells(blocks_.cells);
    for (int32_t i = 0; i < blocks_.cells; ++i) {
        control.AddCell(i, 4 + i, nullptr, 53, 0);
    }
    control.AllocFixedParts(20);
    control.AllocAttachSlots(20);
    control.AllocTextBoxes(20);
    // Cell i uses three places of the layout: 4 + i for the cell, 14 + i for its panel and 24 + i
    // for its label. Ten panels and ten labels fill the 20 fixed parts reserved above.
    for (int32_t i = 0; i < 10; ++i) {
        ListPart& p = panels_[i];
        p.Create(pack_.Item(kParts, i % 2 == 0 ? 45 : 49), pack_.Set(kParts), heap);
        const bool real = i < blocks_.cells;
        // The flag makes the modifier write alpha 0 for a panel without a block; such a panel also
        // plays "off" and has a different named part modified.
        alphas_[i].flag = real ? 0 : 1;
        if (DrawObjectQlvBase* main = p.Main()) {
            if (!real) {
                p.PlayAnimationNamed("off");
            }
            main->SetPartModifierByName(real ? "Cast_0050" : "Cast_0051", &alphas_[i]);
        }
        control.AddFixedPart(14 + i, &p);
        PanelPart& label = labelParts_[i];
        const ChronicleLabel l = ChronicleLabelOf(blocks_, i);
        // A single season uses item 35 with one text box, a range item 39 with two. The item and
        // the box numbers belong together, so both depend on l.single. Labels without a block are
        // created but get no text.
        label.Create(pack_.Item(kParts, l.single ? 35 : 39), pack_.Set(kParts), heap);
        label.AllocAttachSlots(2);
        label.AllocTextBoxes(2);
        if (real) {
            if (l.single) {
                label.AddTextBox(37, 38, labels_[i][0], 0, 8, 18);
            } else {
                label.AddTextBox(41, 42, labels_[i][0], 0, 8, 18);
                label.AddTextBox(43, 44, labels_[i][1], 0, 8, 18);
            }
        }
        control.AddFixedPart(24 + i, &label);
    }
}

void NenpyouDefScreen::Update() {
    MenuGridScreen::Update();
    const int32_t cursor = control.GetCursor();
    if (cursor < 0) {
        return;
    }
    // The animation starts only when the cursor moves to another cell; without the comparison it
    // would restart on each update. The limit of 10 keeps the index inside panels_.
    if (cursor != highlighted_ && cursor < 10) {
        highlighted_ = cursor;
        panels_[cursor].PlayAnimation(0x10001);
    }
}

// --- list

void NenpyouListScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    records_.Acquire(*this, kRecordTextFile);
    compe_.Acquire(*this, 426);
}

void NenpyouListScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (ListPart& r : rows_) {
        r.Release();
    }
    records_.Release(*this);
    compe_.Release(*this);
    pack_.Release(*this);
}

void NenpyouListScreen::OnStart() {
    HeapScope scope(heap);
    const int32_t year = sim_year_index();
    // texts_ and rows_ hold 50 entries, so ChronicleRowCount must stay within 50. Row 0 is the
    // overview and takes a fixed text; row i shows base_ + i, so with a base of 5, row 3 shows 8.
    rowCount_ = ChronicleRowCount(year);
    base_ = ChronicleSeasonBase(year);
    const MessageTable t = records_.Table();
    CopyRecordText(texts_[0], 16, MessageTable::GetText(&t, 710, nullptr));
    for (int32_t i = 1; i < rowCount_; ++i) {
        FormatCountUnit7(texts_[i], 16, base_ + i);
    }
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kLayout, 3), pack_.Set(kLayout), Input(), 4, 10, 50, 1, kNoExclusion,
                   heap);
    // At most ten row places are made on screen, while a part is attached for each entry: 23
    // entries give 10 places and 23 parts, and 4 entries give 4 of both.
    for (int32_t r = 0; r < (rowCount_ < 10 ? rowCount_ : 10); ++r) {
        control.AddRow(4 + r, 0, 0);
    }
    for (int32_t i = 0; i < rowCount_; ++i) {
        ListPart& p = rows_[i];
        p.Create(pack_.Item(kParts, 17), pack_.Set(kParts), heap);
        p.SetCursorLayout(19, pack_.Item(kParts, 23), pack_.Set(kParts));
        p.AllocAttachSlots(1);
        p.AllocTextBoxes(1);
        // The text box is given texts_[i] itself, which is why the row texts are filled in before
        // this loop.
        p.AddTextBox(20, 21, texts_[i], 0, 16, 18);
        control.AttachRowPart(&p, 0);
    }
}

// --- tab grid

void NenpyouTabScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (StatePart& s : looks_) {
        s.Release();
    }
    pack_.Release(*this);
}

void NenpyouTabScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 3), pack_.Set(kParts), Input(), 0, kGridDirections, 0,
                   kNoExclusion, 1, heap, 3);
    control.CreateCursorFrame(pack_.Item(kLayout, 0), pack_.Set(kLayout), 0);
    control.AllocCells(3);
    for (int32_t i = 0; i < 3; ++i) {
        control.AddCell(i, 9 + i, nullptr, 16, 0);
    }
    control.AllocAttachSlots(6);
    control.AllocFixedParts(3);
    // kItems and kFixed run in parallel with looks_: look 0 is item 12 at place 8, look 1 item 258
    // at place 5, look 2 item 263 at place 6.
    constexpr int32_t kItems[3] = {12, 258, 263};
    constexpr int32_t kFixed[3] = {8, 5, 6};
    for (int32_t i = 0; i < 3; ++i) {
        looks_[i].Create(pack_.Item(kParts, kItems[i]), pack_.Set(kParts), heap);
        control.AddFixedPart(kFixed[i], &looks_[i]);
    }
    // Applied last, since the looks must exist first. overview_ keeps its value through a release,
    // so a restarted grid shows the same state.
    SetOverview(overview_);
}

// Flag 0 enables looks 0 and 1, flag 1 enables look 2 alone, and another value disables the three
// of them.
void NenpyouTabScreen::SetOverview(int32_t flag) {
    overview_ = flag;
    looks_[0].SetEnabled(flag == 0 ? 1 : 0);
    looks_[1].SetEnabled(flag == 0 ? 1 : 0);
    looks_[2].SetEnabled(flag == 1 ? 1 : 0);
}

// --- pages

void NenpyouPage::PutText(int32_t k, const char16_t* text) {
    if (k < 0 || k >= kTexts) {
        return;
    }
    // The text is copied into the page's own buffer and the control is given that buffer, so
    // callers may pass local arrays or reuse one array for several boxes. A later call with the
    // same k overwrites what the box shows.
    CopyRecordText(texts_[k], 40, text);
    control.SetText(k, texts_[k]);
}

void NenpyouPage::PutMessage(int32_t k, int32_t set, int32_t id) {
    if (k < 0 || k >= 4) {
        return;
    }
    // Set and id are kept for MessageSet and MessageId. Each box has its own entry in tables_,
    // because the control is handed the table's address and a local table would end with this
    // call.
    messages_[k][0] = set;
    messages_[k][1] = id;
    tables_[k] = chronicle_.Set(set);
    control.SetMessageBoxMessage(k, &tables_[k], id, 0);
}

void NenpyouClubScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    chronicle_.Acquire(*this, kChronicleTextFile);
    // emblemAsked_ is not cleared on release, and emblem_ is not released there either, so the
    // load is started once in the life of the screen, however often the files are acquired.
    if (!emblemAsked_) {
        emblemAsked_ = true;
        HeapScope scope(heap);
        emblem_.LoadClubEmblem(226, heap);
    }
}

int32_t NenpyouClubScreen::IsReady() {
    // Ready once the emblem has loaded (or could not start).
    return emblem_.PollLoad() != 0 || emblem_.pendingFile == nullptr ? 1 : 0;
}

void NenpyouClubScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // Deleted after the control, whose part instance was created with this texture, and set to
    // null so that a second run from the destructor deletes nothing.
    delete emblemTexture_;
    emblemTexture_ = nullptr;
    emblemForm_.Close();
    chronicle_.Release(*this);
    pack_.Release(*this);
}

void NenpyouClubScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 38), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    control.AllocAttachSlots(4);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(40, 41, 0, 24);
    control.AddEmptyTextBox(43, 44, 0, 24);
    control.AllocMessageBoxes(1);
    control.AddMessageBox(45, 2);
    control.AllocPartSlots(1);
    // The own club's large emblem on the common pack's emblem form.
    emblemForm_.Open(155, "team_emblem_form", heap);
    // The texture must be created before the Bind below, which takes its id.
    emblem_.CreateTexture();
    emblemTexture_ = new QlvSingleTexture;
    emblemTexture_->Bind(emblem_.GetTextureId(), heap);
    if (DrawObjectQlvBase* form =
            control.AddPartInstance(42, emblemForm_.Item(0), emblemTexture_, -1)) {
        form->SelectAnimationByName("dafault");
    }
    PutText(0, ClubNameTable2(226));
    char16_t town[32];
    TownFullName(town, 32, sim_club_record(226)->town_id);
    PutText(1, town);
    // Message 0 of set 4 serves the club whose id is 226; another id picks the message of its own
    // number, so id 12 shows message 12.
    const int32_t club = sim_state().own.club_record.club_id;
    PutMessage(0, 4, club == 226 ? 0 : club);
}

void NenpyouSeasonScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    chronicle_.Acquire(*this, kChronicleTextFile);
}

void NenpyouSeasonScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // The control is released first because its slot may still use this texture. Clearing started_
    // below makes a later ShowSeason stop before it reaches the picture slot.
    delete photoTexture_;
    photoTexture_ = nullptr;
    photoAttached_ = false;
    chronicle_.Release(*this);
    pack_.Release(*this);
    started_ = false;
}

void NenpyouSeasonScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 47), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    control.AllocAttachSlots(7);
    control.AllocTextBoxes(2);
    control.AddEmptyTextBox(51, 52, 0, 32);
    control.AddEmptyTextBox(61, 62, 0, 32);
    control.AllocMessageBoxes(4);
    // The order fixes the box numbers used by PutMessage: box 2 is part 59 and box 3 is part 57,
    // not the other way round.
    for (int32_t part : {53, 55, 59, 57}) {
        control.AddMessageBox(part, 2);
    }
    control.SetMessageBoxStyle(0, 7);
    control.AllocPartSlots(1);
    control.AddPartSlot(49);
    // Without the photo task no texture is made, and ShowSeason then finds photoTexture_ null.
    // Bind gets -1 because the image id is only set once a season with a photo is shown.
    if (PhotoTask() != nullptr) {
        photoTexture_ = new QlvSingleTexture;
        photoTexture_->Bind(-1, heap);
    }
    for (int32_t i = 0; i < 3; ++i) {
        float c[4];
        // Three neighbouring palette entries starting at the club level modulo 84: level 100 gives
        // 16, 17 and 18. They tint the picture that stands in when a season has no photo.
        GetPaletteColor(c, sim_state().own.squad.club_level % 84 + i);
        colours_[i].SetColor(c);
    }
    // Must come before ShowSeason, which otherwise fills the texts and returns without a picture.
    started_ = true;
    ShowSeason(0);
}

// The photo is not one of this page's own parts, so hiding the page does not by itself stop it;
// the screen's state has to be tested here.
bool NenpyouSeasonScreen::PhotoVisible() const {
    return hasPhoto_ && phase != 4 && (screenFlags & (kFlagHidden | kFlagNoDraw)) == 0;
}

void NenpyouSeasonScreen::UpdateContents() {
    TaskClubNenpyouPhoto* task = PhotoTask();
    if (task == nullptr) {
        return;
    }
    // x stays 0 if part 50 is not found, which counts as within the limit of 480. Part 50 decides
    // whether the photo is drawn, part 49 where; the position is copied on each update so that the
    // photo follows the page as it moves.
    float x = 0, y = 0;
    if (const QlvPart* at = control.FindPart(50)) {
        at->GetPosition(&x, &y);
    }
    if (x <= 480.0f && PhotoVisible()) {
        if (const QlvPart* p = control.FindPart(49)) {
            p->GetPosition(&x, &y);
            task->photo.SetPosition(static_cast<int32_t>(x), static_cast<int32_t>(y));
        }
        task->drawFlag = 1;
    } else {
        task->drawFlag = 0;
    }
}

// Sets the flag at once from the visibility alone. The test of the horizontal position is made in
// the next UpdateContents.
void NenpyouSeasonScreen::RefreshPhoto() {
    if (TaskClubNenpyouPhoto* task = PhotoTask()) {
        task->drawFlag = PhotoVisible() ? 1 : 0;
    }
}

void NenpyouSeasonScreen::ShowSeason(int32_t n) {
    const MonthRecord& r = *sim_month_record_ago(n);
    // A negative theme means none. t is then 0 so that it can still index messages and pictures,
    // while the two theme texts are left blank.
    const int32_t theme = RecordTheme(r);
    const int32_t t = theme < 0 ? 0 : theme;
    const int32_t own = sim_state().own.club_record.club_id;
    // keep is declared before Seed so that it spans both the reseeding and the draws. The seed
    // comes from the record and the club id, so a season picks the same wording whenever it is
    // shown; adding or moving a draw would change the later ones.
    const ScopedStreamState keep;
    RandomStreams::Seed(kRandomStream,
                        static_cast<uint32_t>(r.further_words[0]) + static_cast<uint32_t>(own));
    const MessageTable set0 = chronicle_.Set(0);
    PutText(0, theme < 0 ? u"" : MessageTable::GetText(&set0, 400 + t, nullptr));
    PutText(1, theme < 0 ? u"" : MessageTable::GetText(&set0, 500 + t, nullptr));
    // Three wordings per theme: theme 4 picks one of messages 12 to 14.
    PutMessage(0, 0, 3 * t + static_cast<int32_t>(RandomStreams::Next(kRandomStream) % 3u));
    // A second choice from 0 to 2, taken from the record's figures and not from the stream.
    // Ranking 2, level 5 and word 3 sum to 10 and give 1. The sum is unsigned, so the remainder
    // cannot be negative.
    const int32_t v = static_cast<int32_t>((static_cast<uint32_t>(r.ranking) + r.club_level +
                                            static_cast<uint32_t>(r.further_words[1])) %
                                           3u);
    resultClass_ = RecordResultClass(r);
    if (resultClass_ >= 0) {
        // Class 2 with v 1 shows message 7 of set 1.
        PutMessage(1, 1, 3 * resultClass_ + v);
    } else {
        // Without a result class, the first competition in this order whose result is 1 decides.
        // The message follows its place in the list, not its number: competition 11 stands at
        // place 3, so messages 9 to 11 of set 2 are used.
        constexpr int32_t kOrder[13] = {4, 5, 4, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21};
        int32_t j = -1;
        for (int32_t k = 0; k < 13 && j < 0; ++k) {
            if (r.results[kOrder[k]][0] == 1) {
                j = k;
            }
        }
        if (j >= 0) {
            PutMessage(1, 2, 3 * j + v);
        } else {
            // Nothing was won, so a wording of the theme is drawn from a range 200 higher: theme 4
            // gives 212 to 214.
            PutMessage(1, 0,
                       3 * t + static_cast<int32_t>(RandomStreams::Next(kRandomStream) % 3u) + 200);
        }
    }
    const AwardMessage award = RecordAwardMessage(r);
    // Without an award player the argument is emptied, so the name from a season shown earlier
    // cannot stay in it.
    MessageArgB(award.player != 0 ? PersonName(award.player) : u"", 0);
    PutMessage(2, 3, award.first);
    PutMessage(3, 3, award.second);
    // The picture: the photo of the theme's line, or the layout's picture of the theme.
    photo_ = ThemePhoto(theme);
    // Reset first, so a season without a suitable player does not keep the photo state of the one
    // before.
    hasPhoto_ = false;
    photoPlayer_ = 0;
    if (photo_ != 0) {
        const int32_t line = ThemePhotoLine(theme);
        // Looks for the first starter whose position belongs to the line the theme asks for.
        // chosen is updated for each member found, so if nobody fits, the last one found is used;
        // with no members it stays -1. The remainder by 11 keeps the mapped place inside the
        // starters.
        int32_t chosen = -1;
        for (int32_t k = 0; k < 11; ++k) {
            const SeasonHistoryEntry* e = RecordMember(r, r.starters[r.place_map[k] % 11]);
            if (e == nullptr) {
                continue;
            }
            chosen = e->player_id;
            if (sim_position_line(sim_player_master(e->player_id)->position) == line) {
                break;
            }
        }
        // Both -1 and player id 0 mean no photo. hasPhoto_ is set even without the photo task;
        // only the request is skipped then.
        if (chosen > 0) {
            hasPhoto_ = true;
            photoPlayer_ = chosen;
            if (TaskClubNenpyouPhoto* task = PhotoTask()) {
                task->RequestPhoto(photo_, chosen, line, 12);
            }
        }
    }
    // Texts and photo choice are ready by now; what follows needs the opened pack and the part
    // slot.
    if (!started_) {
        return;
    }
    if (!hasPhoto_) {
        photoAttached_ = false;
        // 274 is the picture for themes without a case below. Themes 0 and 1 depend on the result
        // in competition 2: theme 0 shows 269 if it is 1 and 271 otherwise. A season without a
        // theme is treated as theme 0.
        int32_t anim = 274;
        if (t == 0) {
            anim = r.results[2][0] == 1 ? 269 : 271;
        } else if (t == 1) {
            anim = r.results[2][0] == 1 ? 270 : 271;
        } else if (t == 3) {
            anim = 271;
        } else if (t == 9) {
            anim = 272;
        } else if (t == 10) {
            anim = 273;
        }
        if (DrawObjectQlvBase* p =
                control.SetPartSlotItem(0, pack_.Item(kParts, 268), pack_.Set(kParts), anim)) {
            // Row i lists the four parts of the picture that take palette colour i.
            constexpr int32_t kParts3[3][4] = {
                {277, 281, 285, 289}, {278, 282, 286, 290}, {279, 283, 287, 291}};
            for (int32_t i = 0; i < 3; ++i) {
                for (int32_t id : kParts3[i]) {
                    p->SetPartModifierById(id, &colours_[i]);
                }
            }
        }
    } else {
        // The photo's part takes the texture the chronicle photo renders into.
        TaskClubNenpyouPhoto* task = PhotoTask();
        photoAttached_ = false;
        if (task != nullptr && photoTexture_ != nullptr) {
            // The task's texture id can differ from the one held, so it is compared on each call
            // and set only when it has changed.
            if (photoTexture_->GetImage() != task->photo.GetTextureId()) {
                photoTexture_->SetImage(task->photo.GetTextureId());
            }
            photoAttached_ = control.SetPartSlotItem(0, pack_.Item(kParts, kPhotoItem),
                                                     photoTexture_, 0x10000) != nullptr;
        } else {
            // Without a task or texture there is nothing to show, so the slot is emptied and the
            // last season's picture does not remain.
            control.DestroyPartInstance(0);
        }
    }
    // Comes last because the draw flag depends on hasPhoto_, which was settled above.
    RefreshPhoto();
}

void NenpyouSquadScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    chronicle_.Acquire(*this, kChronicleTextFile);
}

void NenpyouSquadScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    // photo_ filled a part slot of the control, so it is deleted only after the control is
    // released.
    delete photo_;
    photo_ = nullptr;
    iconForm_.Close();
    photoForm_.Close();
    chronicle_.Release(*this);
    pack_.Release(*this);
    started_ = false;
}

void NenpyouSquadScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 63), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    control.AllocAttachSlots(32);
    control.AllocTextBoxes(6);
    control.AddEmptyTextBox(65, 66, 0, 24);
    control.AddEmptyTextBox(67, 68, 0, 24);
    // These four become boxes 2 to 5, which ShowSeason fills with the player's figures; the text
    // part follows directly after its box number.
    for (int32_t a : {71, 73, 75, 77}) {
        control.AddEmptyTextBox(a, a + 1, 0, 8);
    }
    control.AllocMessageBoxes(1);
    control.AddMessageBox(79, 2);
    control.AllocPartSlots(2);
    control.AddPartSlot(69);
    control.AddPartSlot(70);
    iconForm_.Open(155, "position_icon", heap);
    photoForm_.Open(155, "man_photo", heap);
    photo_ = new QlvSingleTexture;
    photo_->Bind(-1, heap);
    started_ = true;
    ShowSeason(0);
}

void NenpyouSquadScreen::ShowSeason(int32_t n) {
    const MonthRecord& r = *sim_month_record_ago(n);
    seasonPlayer_ = RecordSeasonPlayer(r);
    // Starter places whose index finds no entry in the record are not counted, so the figure can
    // be below 11.
    starters_ = 0;
    for (int32_t k = 0; k < 11; ++k) {
        const SeasonHistoryEntry* e = RecordMember(r, r.starters[k]);
        if (e != nullptr) {
            ++starters_;
        }
    }
    bench_ = 0;
    std::memset(benchNames_, 0, sizeof benchNames_);
    for (int32_t k = 0; k < 12; ++k) {
        const SeasonHistoryEntry* e = RecordMember(r, r.bench[k]);
        if (e == nullptr) {
            continue;
        }
        // Names are packed without gaps: if only bench places 0, 3 and 5 are filled, they become
        // names 0, 1 and 2 and bench_ ends at 3. The array was cleared first, so the rest read as
        // empty.
        CopyRecordText(benchNames_[bench_], 20, MemberName(r, *e));
        ++bench_;
    }
    PutText(0, FormationSystemName(r.formation));
    if (seasonPlayer_ >= 0) {
        const SeasonHistoryEntry& p = r.entries[seasonPlayer_];
        PutText(1, PersonName(p.player_id));
        char16_t s[16];
        FormatInt(s, 16, p.counts[1]);
        PutText(2, s);
        FormatInt(s, 16, p.counts[2]);
        PutText(3, s);
        FormatInt(s, 16, p.counts[3]);
        PutText(4, s);
        // The figure is stored in tenths: 67 is shown as 6.7.
        FormatOneDecimal(s, 16, static_cast<float>(p.counts[4]) / 10.0f);
        PutText(5, s);
        // Comments are spaced three apart, so code 4 shows message 12 of set 5.
        PutMessage(0, 5, 3 * PlayerCommentCode(p.player_id));
        // The slots and the icon and photo forms exist only after OnStart has got through.
        if (started_) {
            HeapScope scope(heap);
            const int32_t line = sim_position_line(sim_player_master(p.player_id)->position);
            control.SetPartSlotItem(0, iconForm_.FirstItem(), iconForm_.Set(),
                                    PositionIconAnimId(line));
            PhotoSource* source = GetPhotoSource();
            if (source != nullptr) {
                source->RequestPlayerPhoto(0, p.player_id);
                photo_->SetImage(source->GetSlotTextureId(0));
            }
            control.SetPartSlotItem(1, photoForm_.FirstItem(), photo_, 0x10000);
        }
    } else {
        // With no player of the season, icon and photo are removed and boxes 1 to 5 get a dash, so
        // nothing of the season shown before stays. Box 0, the formation, is already set and is
        // kept.
        control.DestroyPartInstance(0);
        control.DestroyPartInstance(1);
        char16_t dash[8];
        FormatUnitWord31(dash, 8);
        for (int32_t k = 1; k <= 5; ++k) {
            PutText(k, dash);
        }
        PutMessage(0, 5, 1000);
    }
}

void NenpyouResultScreen::AcquireResources() {
    pack_.Acquire(*this, 142);
    records_.Acquire(*this, kRecordTextFile);
    HeapScope scope(heap);
    // The file is asked for only while none is held, so repeated calls do not acquire it twice; a
    // failed request adds no wait and is tried again on the next call.
    if (logoFile_ == nullptr && (logoFile_ = ScreenAcquireFile(owner, kSmallLogoFile, heap))) {
        AddResourceWait(logoFile_);
    }
}

void NenpyouResultScreen::ReleaseResources() {
    HeapScope scope(heap);
    control.Release();
    for (int32_t i = 0; i < 7; ++i) {
        // The texture set goes before the logo whose texture it was bound to.
        delete logoTextures_[i];
        logoTextures_[i] = nullptr;
        logos_[i].Release();
        // Must be reset with the logo: otherwise, after a restart, ShowLogo would take the
        // competition as already loaded and show a texture that was never filled.
        logoShown_[i] = -1;
    }
    logoForm_.Close();
    ScreenReleaseResource(owner, logoFile_);
    logoFile_ = nullptr;
    records_.Release(*this);
    pack_.Release(*this);
    started_ = false;
}

void NenpyouResultScreen::OnStart() {
    HeapScope scope(heap);
    if (!pack_.Open(kLayout, "nenpyou_layout", heap) ||
        !pack_.Open(kParts, "nenpyou_parts", heap)) {
        return;
    }
    control.Create(pack_.Item(kParts, 96), pack_.Set(kParts), Input(), 0, 5, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 2);
    control.AllocAttachSlots(42);
    control.AllocTextBoxes(28);
    control.AddEmptyTextBox(105, 106, 0, 24);
    control.AddEmptyTextBox(107, 108, 0, 24);
    // Boxes 2 to 8 are the competition names and 9 to 15 their results; the six added after this
    // loop are 16 to 21, the league figures.
    for (int32_t base : {128, 142}) {
        for (int32_t i = 0; i < 7; ++i) {
            control.AddEmptyTextBox(base + 2 * i, base + 2 * i + 1, 0, 24);
        }
    }
    for (int32_t i = 0; i < 6; ++i) {
        control.AddEmptyTextBox(109 + 2 * i, 110 + 2 * i, 0, 16);
    }
    control.AllocPartSlots(14);
    // Slots 0 to 6 hold the logos and slots 7 to 13 the row parts added by the next loop, hence
    // the 7 + i in ShowSeason.
    for (int32_t i = 0; i < 7; ++i) {
        control.AddPartSlot(121 + i);
    }
    for (int32_t i = 0; i < 7; ++i) {
        control.AddPartSlot(98 + i);
    }
    logoForm_.Open(155, "competition_logo_s", heap);
    for (int32_t i = 0; i < 7; ++i) {
        logos_[i].CreateTexture();
        logoTextures_[i] = new QlvSingleTexture;
        logoTextures_[i]->Bind(logos_[i].GetTextureId(), heap);
    }
    const MessageTable t = records_.Table();
    PutText(0, MessageTable::GetText(&t, 708, nullptr));
    PutText(1, MessageTable::GetText(&t, 709, nullptr));
    started_ = true;
    ShowSeason(0);
}

void NenpyouResultScreen::ShowLogo(int32_t i, int32_t competition) {
    HeapScope scope(heap);
    const void* archive = FileBase::IsLoaded(logoFile_) ? logoFile_->GetData() : nullptr;
    // A negative competition or a logo file that is not loaded empties the slot. Recording -1
    // makes the next valid call load the logo afresh.
    if (competition < 0 || archive == nullptr || logoTextures_[i] == nullptr) {
        logoShown_[i] = -1;
        control.DestroyPartInstance(i);
        return;
    }
    // The picture is read from the archive only when the competition in this row changes; the slot
    // below is set either way.
    if (logoShown_[i] != competition) {
        logos_[i].LoadFromPack(competition, archive);
        RebindPicture(logoTextures_[i], logos_[i]);
        logoShown_[i] = competition;
    }
    control.SetPartSlotItem(i, logoForm_.Item(0), logoTextures_[i], 0x10000);
}

void NenpyouResultScreen::ShowSeason(int32_t n) {
    const MonthRecord& r = *sim_month_record_ago(n);
    const uint8_t* b = RecordLeagueBlock(r);
    char16_t s[40];
    PutText(16, SysMsgTable11Text(RecordLeagueKind(r)));
    // Wins are the sum of two parts, each with its own number of games: b[2] of b[0] and b[3] of
    // b[1]. With 10 of 17 and 7 of 17, nine draws and eight losses, this shows 17-9-8 and the
    // ratios below are about 0.588 and 0.412.
    WinDrawLoss(s, 40, b[2] + b[3], b[5], b[4]);  // the season figures keep losses before draws
    PutText(17, s);
    Ratio(s, 40, b[2], b[0]);
    PutText(18, s);
    Ratio(s, 40, b[3], b[1]);
    PutText(19, s);
    FormatInt(s, 40, b[7]);
    PutText(20, s);
    FormatInt(s, 40, b[8]);
    PutText(21, s);
    int32_t listed[7];
    // listed has room for 7, one per row of the page. Rows from listed_ on are blanked below, so
    // changing from a longer list to a shorter one leaves no old names, logos or row parts.
    listed_ = RecordListedCompetitions(r, listed);
    for (int32_t i = 0; i < 7; ++i) {
        if (i < listed_) {
            PutText(2 + i, SysMsgTable12Text(listed[i]));
            FormatCountUnit13(s, 40, r.results[listed[i]][0]);
            PutText(9 + i, s);
            if (started_) {
                ShowLogo(i, listed[i]);
                // Rows alternate between items 254 and 255, starting with 254 in the top row.
                control.SetPartSlotItem(7 + i, pack_.Item(kParts, i % 2 == 0 ? 254 : 255),
                                        pack_.Set(kParts), 0x10000);
            }
        } else {
            PutText(2 + i, u"");
            PutText(9 + i, u"");
            if (started_) {
                ShowLogo(i, -1);
                control.DestroyPartInstance(7 + i);
            }
        }
    }
}
