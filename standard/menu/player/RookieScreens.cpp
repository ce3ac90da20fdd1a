/*
 * Builds a list of rookie candidates, a list of results and a panel of clubs with emblems and
 * level bars. SetRookies and SetClubs copy what they need into the screen's own rows, so the
 * source records aren't needed afterwards. Both lists go through RookieListBase::Build, which lays
 * out the frame and has the screen's BuildRow fill each row. The lists read their rows when
 * OnStart builds them, so SetRookies has to come first, while the panel also takes new clubs after
 * its start, through Refresh.
 */
#include "standard/menu/player/RookieScreens.h"

#include <cstring>
#include <new>

#include "standard/menu/player/ListTableRelease.h"
#include "standard/menu/player/PackMessageTable.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_position.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

// Slots of the screen's layout pack, not ids in the files. The lists and the panel open different
// layouts into the same slots: kIcons holds the position icons in a list and the emblem form in
// the panel.
constexpr int32_t kLayout = 0;
constexpr int32_t kParts = 1;
constexpr int32_t kIcons = 2;
constexpr int32_t kCursor = 3;
constexpr int32_t kFontSize = 1;
constexpr int32_t kEvaluationEntry = 2;
constexpr int32_t kNoEvaluationText = 40;
constexpr int32_t kMarkValue = 0x10000;

enum Align : int32_t { kLeft = 0, kCentred = 1 };

// The items of an even and an odd row of a list.
struct RowItems {
    // Each text takes two neighbouring items, the id given here and the next one, which is why the
    // text ids step by 2. A mark of -1 stands for a row design without a mark.
    int32_t part, cursor, icon, text0, text1, text2, mark;
};
constexpr RowItems kRookieEven{127, 129, 130, 131, 133, 135, 137};
constexpr RowItems kRookieOdd{116, 118, 119, 120, 122, 124, 126};
constexpr RowItems kResultEven{153, 155, 156, 157, 159, 161, -1};
constexpr RowItems kResultOdd{143, 145, 146, 147, 149, 151, -1};

int32_t Visible(int32_t count, int32_t rows) {
    return count < rows ? count : rows;
}

// A data file of the screen's task, taken once and waited for.
void AcquireWaited(MenuScreen& screen, FileBase*& file, int32_t id) {
    // A file already held is left alone, so a repeated call neither takes it twice nor adds a
    // second wait.
    if (file == nullptr) {
        HeapScope scope(screen.heap);
        file = ScreenAcquireFile(screen.owner, id, screen.heap);
        if (file != nullptr) {
            screen.AddResourceWait(file);
        }
    }
}

void ReleaseFile(MenuScreen& screen, FileBase*& file) {
    if (file != nullptr) {
        ScreenReleaseResource(screen.owner, file);
        // Cleared so that a second release does nothing and AcquireWaited can take the file again.
        file = nullptr;
    }
}

}  // namespace

// ---- the list frame ----

void RookieListBase::ReleaseResources() {
    ReleaseListTable(*this, pack_, {parts_, made_, header_, footer_, fixedMade_});
}

void RookieListBase::Build(const Frame& f) {
    HeapScope scope(heap);
    pack_.Open(kLayout, "list_layout", heap);
    pack_.Open(kParts, "list_parts", heap);
    pack_.Open(kIcons, "position_icon", heap, ScreenLayoutPack::kCommonPack);
    pack_.Open(kCursor, "cursor", heap, ScreenLayoutPack::kCommonPack);
    const int32_t visible = Visible(count_, f.visible);
    // The control gets both the number of row places and the full row count: with 10 candidates
    // and 6 places it would scroll over the other 4.
    control.Create(pack_.Item(kLayout, f.listItem), pack_.Set(kLayout), Input(), 3, f.visible,
                   count_, 1, kCancelResult, heap);
    control.SetPageStep(5);
    for (int32_t r = 0; r < f.visible; ++r) {
        control.AddRow(f.firstRow + r, 0, 0);
    }
    header_.Create(pack_.Item(kParts, f.header), pack_.Set(kParts), heap);
    control.AddFixedPart(f.headerAt, &header_, 0, 0);
    // Builds a part for every row, including those outside the visible places. made_ rises only
    // after a row is attached, so it counts the finished parts that ReleaseListTable is handed.
    for (int32_t i = 0; i < count_; ++i) {
        BuildRow(i, parts_[i]);
        control.AttachRowPart(&parts_[i], RowFlag(i));
        made_ = i + 1;
    }
    footer_.Create(pack_.Item(kParts, f.footer), pack_.Set(kParts), heap);
    // The footer follows the last filled place: with 3 rows and more places than that, it goes to
    // firstRow + 3 and not below the empty ones.
    footerAt_ = f.firstRow + visible;
    control.AddFixedPart(footerAt_, &footer_, 0, 0);
    fixedMade_ = true;
    control.CreateScrollBar(f.barList, pack_.Item(kParts, f.barItem), pack_.Set(kParts), f.barTop,
                            f.barBottom, pack_.Item(kParts, f.knobItem), pack_.Set(kParts));
    control.CreateArrows(f.arrowList, pack_.Item(kParts, f.arrowItem), pack_.Set(kParts), f.arrowId,
                         pack_.Item(kParts, f.arrowItem), pack_.Set(kParts));
}

// ---- the candidate list ----

void RookieListScreen::SetRookies(const RookieRecord* records, int32_t count) {
    // Starts from an empty list, so null records or a count of 0 leave no rows. Rows beyond
    // kMaxRows are dropped.
    count_ = 0;
    for (int32_t i = 0; records != nullptr && i < count && count_ < kMaxRows; ++i) {
        const RookieRecord& r = records[i];
        Row& row = rows_[count_++];
        row.playerId = r.member.player_id;
        row.unavailable = rookie::IsUnavailable(r) ? 1 : 0;
        row.club = r.candidate.winner;
        std::memcpy(row.name, r.name, sizeof row.name);
        // Forces an end on the copied name, whatever the record held in its last unit.
        row.name[17] = 0;
        row.age = r.member.age;
        row.evaluation = r.evaluation;
        row.line = sim_position_line(r.member.position);
        row.mark = r.candidate.round_flag;
    }
}

void RookieListScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    AcquireWaited(*this, texts_, kTextFile);
}

void RookieListScreen::ReleaseResources() {
    RookieListBase::ReleaseResources();
    ReleaseFile(*this, texts_);
}

void RookieListScreen::OnStart() {
    // The values fill Frame by position, so they must follow the order of its fields.
    Build({84, 86, kVisibleRows, 114, 85, 88, 94, 138, 97, 97, 98, 95, 92, 96});
}

void RookieListScreen::BuildRow(int32_t i, ListPart& p) {
    const Row& r = rows_[i];
    // The alternation goes by the row's index in the list, starting with the even design at row 0,
    // so a row keeps its design while scrolling.
    const RowItems& items = i % 2 == 0 ? kRookieEven : kRookieOdd;
    p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
    p.SetCursorLayout(items.cursor, pack_.Item(kCursor, 11), pack_.Set(kCursor));
    // Room for the position icon and the mark; the second stays empty when the candidate has no
    // mark.
    p.AllocSubParts(2);
    p.AddSubPartWithNumber(items.icon, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                           PositionIconAnimId(r.line));
    if (r.mark != 0) {
        p.AddSubPartWithNumber(items.mark, pack_.Item(kParts, 140), pack_.Set(kParts), kMarkValue);
    }
    p.AllocAttachSlots(3);
    p.AllocTextBoxes(3);
    char16_t name[18] = {};
    // Widens at most 17 units into a zeroed buffer of 18, which keeps the text terminated.
    for (int32_t k = 0; k < 17 && r.name[k] != 0; ++k) {
        name[k] = static_cast<char16_t>(r.name[k]);
    }
    p.AddTextBox(items.text0, items.text0 + 1, name, kLeft, 24, kFontSize);
    char16_t age[8] = {};
    FormatInt(age, 8, r.age);
    p.AddTextBox(items.text1, items.text1 + 1, age, kCentred, 8, kFontSize);
    // If the text file isn't loaded, an empty table is used instead, so the row is still built. A
    // negative evaluation reads text 40, since -1 is no text id.
    const MessageTable table =
        FileBase::IsLoaded(texts_)
            ? PackEntryTable(texts_->GetData(), static_cast<uint32_t>(texts_->GetSize()),
                             kEvaluationEntry)
            : MessageTable();
    p.AddTextBox(
        items.text2, items.text2 + 1,
        MessageTableGetTextOrBlank(table, r.evaluation < 0 ? kNoEvaluationText : r.evaluation),
        kCentred, 18, kFontSize);
}

// ---- the result list ----

void RookieResultListScreen::SetRookies(const RookieRecord* records, int32_t count) {
    count_ = 0;
    for (int32_t i = 0; records != nullptr && i < count && count_ < kMaxRows; ++i) {
        const RookieRecord& r = records[i];
        rows_[count_++] = Row{r.member.player_id, r.member.age, r.candidate.winner,
                              sim_position_line(r.member.position)};
    }
}

void RookieResultListScreen::OnStart() {
    Build({0, 2, kVisibleRows, 141, 1, 163, 19, 90, 97, 22, 23, 20, 92, 21});
}

void RookieResultListScreen::BuildRow(int32_t i, ListPart& p) {
    const Row& r = rows_[i];
    const RowItems& items = i % 2 == 0 ? kResultEven : kResultOdd;
    p.Create(pack_.Item(kParts, items.part), pack_.Set(kParts), heap);
    p.SetCursorLayout(items.cursor, pack_.Item(kCursor, 13), pack_.Set(kCursor));
    p.AllocSubParts(1);
    p.AddSubPartWithNumber(items.icon, pack_.Item(kIcons, 0), pack_.Set(kIcons),
                           PositionIconAnimId(r.line));
    p.AllocAttachSlots(3);
    p.AllocTextBoxes(3);
    // The name comes from the player id because BuildResults leaves the record's name empty;
    // scouting levels play no part here.
    p.AddTextBox(items.text0, items.text0 + 1, PersonName(r.playerId), kLeft, 24, kFontSize);
    char16_t age[8] = {};
    FormatInt(age, 8, r.age);
    p.AddTextBox(items.text1, items.text1 + 1, age, kCentred, 8, kFontSize);
    // A winner of 0 means that there is no club to name, so the third text box isn't added.
    if (r.club != 0) {
        p.AddTextBox(items.text2, items.text2 + 1, ClubNameTable1(r.club), kCentred, 18, kFontSize);
    }
}

// ---- the club panel ----

void RookiePanelScreen::SetClubs(const Club clubs[kPanels]) {
    count_ = 0;
    for (int32_t i = 0; clubs != nullptr && i < kPanels; ++i) {
        // Keeps only club ids 1..237 and closes the gaps: ids 0, 12, 300, 7 become 12, 7 with
        // count_ 2. The remaining entries are zeroed so that Refresh finds no old club in them.
        if (clubs[i].club > 0 && clubs[i].club < 238) {
            clubs_[count_++] = clubs[i];
        }
    }
    for (int32_t i = count_; i < kPanels; ++i) {
        clubs_[i] = Club{0, 0};
    }
    // Before the start the parts don't exist yet; the clubs are just stored, and OnStart ends with
    // its own Refresh.
    if (state == kStarted) {
        Refresh();
    }
}

void RookiePanelScreen::AcquireResources() {
    pack_.Acquire(*this, kPack);
    AcquireWaited(*this, emblems_, kEmblemFile);
}

// Goes from the users to what they use: panels and control first, then the texture sets, the
// textures, and last the pack and the emblem file. Freeing a texture earlier would leave a live
// part drawing from it.
void RookiePanelScreen::ReleaseResources() {
    HeapScope scope(heap);
    if (built_) {
        for (PanelPart& p : panels_) {
            p.Release();
        }
        built_ = false;
    }
    control.Release();
    for (int32_t i = 0; i < kPanels; ++i) {
        delete sets_[i];
        sets_[i] = nullptr;
        if (textures_[i] != nullptr) {
            // The texture was made by placement new in a MemAllocAligned block, so it needs an
            // explicit destructor call and MemFree; a plain delete would not match that
            // allocation.
            textures_[i]->~ImageSetTexture();
            MemFree(textures_[i]);
            textures_[i] = nullptr;
        }
    }
    pack_.Release(*this);
    ReleaseFile(*this, emblems_);
}

void RookiePanelScreen::OnStart() {
    HeapScope scope(heap);
    pack_.Open(kLayout, "rookie_layout", heap);
    pack_.Open(kParts, "rookie_parts", heap);
    pack_.Open(kIcons, "team_emblem_form", heap, ScreenLayoutPack::kCommonPack);
    const void* archive = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    for (int32_t i = 0; i < kPanels; ++i) {
        void* block = MemAllocAligned(sizeof(TeamEmblemTextureS), 16);
        if (block == nullptr) {
            continue;
        }
        auto* t = new (block) TeamEmblemTextureS;
        // Club 0 is loaded first so that the texture exists before its id is bound to the set. The
        // real emblems come with Refresh.
        t->LoadClubEmblemFromPack(0, archive);
        textures_[i] = t;
        sets_[i] = new QlvSingleTexture;
        sets_[i]->Bind(t->GetTextureId(), heap);
    }
    control.Create(pack_.Item(kParts, 0), pack_.Set(kParts), Input(), 0, 0, heap);
    control.CreatePartsInstance(pack_.Item(kLayout, 0), pack_.Set(kLayout), 0);
    control.AllocSubParts(kPanels);
    // Slots are added in panel order, so sub-part i of the control is panel i, which Refresh
    // relies on.
    for (int32_t i = 0; i < kPanels; ++i) {
        control.AddSubPartSlot(2 + i);
    }
    for (int32_t i = 0; i < kPanels; ++i) {
        PanelPart& p = panels_[i];
        p.Create(pack_.Item(kParts, 8), pack_.Set(kParts), heap);
        p.AllocAttachSlots(1);
        p.AllocSubParts(2);
        // Slot 10 becomes sub-part 0, the emblem, and slot 13 becomes sub-part 1, the bar. Refresh
        // addresses them by these numbers, so their order must stay.
        p.AddSubPartSlot(10);
        if (QlvPart* bar = p.AddSubPartSlot(13)) {
            bar->SetModifier(&bars_[i]);
        }
        p.AllocTextBoxes(1);
        p.AddEmptyTextBox(11, 12, kCentred, 24, kFontSize);
    }
    built_ = true;
    Refresh();
}

void RookiePanelScreen::Refresh() {
    if (!built_) {
        return;
    }
    const void* archive = FileBase::IsLoaded(emblems_) ? emblems_->GetData() : nullptr;
    for (int32_t i = 0; i < kPanels; ++i) {
        PanelPart& p = panels_[i];
        p.SetText(0, ClubNameTable2(clubs_[i].club));
        if (textures_[i] != nullptr) {
            // The new emblem goes into the existing texture object, and Rebind then makes the set
            // follow it. The null check covers a panel whose texture block could not be allocated.
            static_cast<TeamEmblemTextureS*>(textures_[i])
                ->LoadClubEmblemFromPack(clubs_[i].club, archive);
            sets_[i]->Rebind();
        }
        p.ReplaceSubPart(0, pack_.Item(kIcons, 4), sets_[i]);
        // The level is set against a full scale of 100, so level 40 is passed as 40 out of 100.
        bars_[i].SetScaleXRatio(100.0f, static_cast<float>(clubs_[i].level));
        p.ReplaceSubPart(1, pack_.Item(kParts, 15), pack_.Set(kParts));
    }
    for (int32_t i = 0; i < kPanels; ++i) {
        // Filled panels come first, so from index count_ on the slots get null and show no panel.
        control.SetSubPart(i, i < count_ ? &panels_[i] : nullptr);
    }
}
