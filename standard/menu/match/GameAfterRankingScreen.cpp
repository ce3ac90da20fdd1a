/*
 * Shows a ranking as a scrolling list of row parts with emblems, trend arrows and coloured
 * own-club rows. SetRanking reduces the input to the valid rows; OnStart then builds the header
 * and one part per row, asking the subclass for the caption and value text through virtual calls.
 * ReleaseParts takes down the rows and emblems and can run repeatedly, since it resets the counter
 * and pointers it works from.
 */
#include "standard/menu/match/GameAfterRankingScreen.h"

#include <new>

#include "standard/core/MemoryManager.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;
constexpr int32_t kRows = 10;
constexpr int32_t kEmblemPart = 305;
constexpr int32_t kEmblemItem = 2;  // of "team_emblem_form"

}  // namespace

void GameAfterRankingScreen::SetRanking(const RankingWork& work) {
    // RankingRows packs the valid entries at the front and returns their number, 0 to 10, which
    // bounds the row loop in OnStart.
    count_ = RankingRows(work.rows, work.previous, work.roundByte, rows_);
}

void GameAfterRankingScreen::ValueText(char16_t* out, int32_t capacity, int32_t value) const {
    FormatInt(out, static_cast<size_t>(capacity), value);
}

const char16_t* GameAfterRanking1Screen::ValueCaption() const {
    return SysMsgTable16Text(2);
}

const char16_t* GameAfterRanking2Screen::ValueCaption() const {
    return SysMsgTable16Text(3);
}

const char16_t* GameAfterRanking3Screen::ValueCaption() const {
    return SysMsgTable16Text(79);
}

void GameAfterRanking3Screen::ValueText(char16_t* out, int32_t capacity, int32_t value) const {
    // The value is held in tenths: 57 becomes 5.7. The cast comes before the division, which would
    // otherwise drop the decimal.
    FormatOneDecimal(out, static_cast<size_t>(capacity), static_cast<float>(value) / 10.0f);
}

void GameAfterRankingScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
    HeapScope scope(heap);
    // The texture sets go before the emblems, because they were bound to the emblems' texture ids.
    for (QlvSingleTexture*& set : emblemSets_) {
        delete set;
        set = nullptr;
    }
    if (emblems_ != nullptr) {
        // Placement new built these ten objects in raw memory, so their destructors are called by
        // hand before MemFree; the loop covers kRows and not count_ because OnStart constructs all
        // ten.
        for (int32_t i = 0; i < kRows; ++i) {
            emblems_[i].~TeamEmblemTextureS();
        }
        MemFree(emblems_);
        emblems_ = nullptr;
    }
}

void GameAfterRankingScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(main_.Item(71), main_.Set(), Input(), 130, 6, count_, 1, kCancel, heap);
    for (int32_t r = 0; r < 6; ++r) {
        control.AddRow(78 + r, 0, 0);
    }
    header_.Create(parts_.Item(279), parts_.Set(), heap);
    header_.AllocAttachSlots(4);
    header_.AllocTextBoxes(4);
    // The fourth caption comes from the subclass; caption k fills items 284 + 2k and 285 + 2k,
    // ending at 291.
    const char16_t* captions[4] = {SysMsgTable16Text(59), SysMsgTable16Text(78),
                                   SysMsgTable16Text(60), ValueCaption()};
    for (int32_t k = 0; k < 4; ++k) {
        header_.AddTextBox(284 + 2 * k, 285 + 2 * k, captions[k], 1, 8, 0);
    }
    control.AddFixedPart(72, &header_, 0, 0);
    headerMade_ = true;
    const void* emblemArchive = FileData(0);
    // An empty ranking allocates nothing. If the allocation fails, the loop below ends at once and
    // the rows are built without emblems.
    if (count_ > 0 && emblems_ == nullptr) {
        emblems_ = static_cast<TeamEmblemTextureS*>(
            MemAllocAligned(sizeof(TeamEmblemTextureS) * kRows, 16));
        for (int32_t i = 0; emblems_ != nullptr && i < kRows; ++i) {
            new (&emblems_[i]) TeamEmblemTextureS;
        }
    }
    for (int32_t i = 0; i < count_; ++i) {
        const RankingRow& r = rows_[i];
        ListPart& p = rowParts_[i];
        DrawObjectQlvBase* main = p.Create(parts_.Item(292), parts_.Set(), heap);
        const float black[4] = {0, 0, 0, 255};
        const float own[4] = {15, 96, 91, 255};
        colours_[i].SetColor(r.own != 0 ? own : black);
        if (main != nullptr) {
            main->SetPartModifierById(295, &colours_[i]);
        }
        p.AllocAttachSlots(4);
        p.AllocTextBoxes(4);
        p.AllocSubParts(3);
        char16_t text[16];
        FormatInt(text, 16, r.rank);
        p.AddTextBox(296, 297, text, 2, 4, 2);
        p.AddTextBox(298, 299, PersonName(r.player), 0, 24, 1);
        p.AddTextBox(300, 301, ClubNameTable1(r.club), 0, 24, 1);
        ValueText(text, 16, r.value);
        p.AddTextBox(302, 303, text, 2, 8, 2);
        p.AddSubPartWithNumber(294, parts_.Item(345), parts_.Set(), RankingTrendArrow(r.trend));
        p.AddSubPartWithNumber(304, positionIcon_.FirstItem(), positionIcon_.Set(),
                               PositionIconAnimId(r.line));
        if (emblems_ != nullptr) {
            emblems_[i].LoadClubEmblemFromPack(r.club, emblemArchive);
            emblemSets_[i] = new QlvSingleTexture;
            emblemSets_[i]->Bind(emblems_[i].GetTextureId(), heap);
            p.AddSubPart(kEmblemPart, emblemForm_.Item(kEmblemItem), emblemSets_[i]);
        }
        control.AttachRowPart(&p, 0);
        // The counter grows row by row, so ReleaseParts releases exactly the parts created so far.
        made_ = i + 1;
    }
    control.CreateScrollBar(73, parts_.Item(352), parts_.Set(), 76, 77, parts_.Item(77),
                            parts_.Set());
    control.CreateArrows(74, parts_.Item(67), parts_.Set(), 75, parts_.Item(72), parts_.Set());
}
