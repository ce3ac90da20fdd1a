/*
 * Turns one round's fixtures into list rows with club names, emblems and score digits. SetData
 * converts the record into rows and formats the round label; OnStart reads both, so the data has
 * to be set first. League and knockout screens share the base OnStart with one row per tie, while
 * the group screen builds one row per group and keeps the header's group label current in Update.
 * The made counters tell ReleaseParts how many parts to release.
 */
#include "standard/menu/match/TaikaiInfoFixturesScreens.h"

#include "standard/sys/MessageTexts.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCancel = 10000;
constexpr int32_t kLargeDigitItem = 152;
constexpr int32_t kSmallDigitItem = 164;

}  // namespace

void TaikaiInfoLeagueFixturesScreen::SetData(const CompeInfoFixtures& f) {
    kind_ = f.kind;
    count_ = CompeInfoLeagueFixtureRows(f, rows_);
    FormatStageName(label_, 32, f.kind, f.round, f.roundCount);
}

void TaikaiInfoKnockoutFixturesScreen::SetData(const CompeInfoFixtures& f) {
    kind_ = f.kind;
    count_ = CompeInfoKnockoutFixtureRows(f, rows_);
    // The round is passed one higher than in the league and group versions: round 0 goes in as 1.
    FormatStageName(label_, 32, f.kind, f.round + 1, f.roundCount);
}

void TaikaiInfoGroupFixturesScreen::SetData(const CompeInfoFixtures& f) {
    kind_ = f.kind;
    groups_ = CompeInfoGroupFixtureRows(f, groupRows_, groupCounts_);
    // The list shows the ties one after another.
    count_ = 0;
    // All four groups are visited whatever groups_ says, so a group without ties needs a count of
    // 0. With two ties each, the groups fill at most 8 of the 16 rows.
    for (int32_t g = 0; g < 4; ++g) {
        for (int32_t k = 0; k < groupCounts_[g]; ++k) {
            rows_[count_++] = groupRows_[g][k];
        }
    }
    FormatStageName(label_, 32, f.kind, f.round, f.roundCount);
}

// The destructors call this themselves because, by the time the base destructor runs
// ReleaseResources, the virtual call reaches only the empty base version. Resetting the counter
// makes a second call harmless.
void TaikaiInfoFixturesScreen::ReleaseParts() {
    for (int32_t i = 0; i < made_; ++i) {
        rowParts_[i].Release();
    }
    made_ = 0;
}

void TaikaiInfoFixturesScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(main_.Item(15), main_.Set(), Input(), 140, 4, count_, 1, kCancel, heap);
    // Four row positions, items 22 to 25; a longer list has to scroll, which is why the bar and
    // arrows at the end depend on count_ > 4.
    for (int32_t r = 0; r < 4; ++r) {
        control.AddRow(22 + r, 0, 0);
    }
    header_.Create(parts_.Item(92), parts_.Set(), heap);
    header_.AllocAttachSlots(3);
    header_.AllocTextBoxes(3);
    header_.AddTextBox(97, 98, SysMsgTable16Text(71), 1, 18, 1);
    header_.AddTextBox(99, 100, label_, 1, 18, 1);
    header_.AddTextBox(101, 102, SysMsgTable16Text(72), 1, 18, 1);
    control.AddFixedPart(16, &header_, 0, 0);
    headerMade_ = true;
    for (int32_t i = 0; i < count_; ++i) {
        const CompeInfoFixtureRow& r = rows_[i];
        ListPart& p = rowParts_[i];
        DrawObjectQlvBase* main = p.Create(parts_.Item(103), parts_.Set(), heap);
        float colour[4];
        ClubColour(r.home, colour);
        // Index 0 is the home club's colour and index 1 the away club's. They are members because
        // the part is given their addresses below.
        colours_[i][0].SetColor(colour);
        ClubColour(r.away, colour);
        colours_[i][1].SetColor(colour);
        if (main != nullptr) {
            main->SetPartModifierById(107, &colours_[i][0]);
            main->SetPartModifierById(124, &colours_[i][1]);
        }
        p.AllocAttachSlots(2);
        p.AllocTextBoxes(2);
        p.AddTextBox(108, 109, ClubNameTable2(r.home), 1, 18, 2);
        p.AddTextBox(125, 126, ClubNameTable2(r.away), 1, 18, 2);
        p.AllocSubParts(28);
        // Each row takes two pictures, so 16 full rows need 32, within the 40 that Emblem can
        // make.
        p.AddSubPart(105, emblemForm_.Item(2), Emblem(r.home));
        p.AddSubPart(106, emblemForm_.Item(2), Emblem(r.away));
        // A negative frame item means there is no score to show, so the frame and its digits are
        // skipped together.
        if (r.frameItem >= 0) {
            p.AddSubPart(110, parts_.Item(r.frameItem), parts_.Set());
            for (int32_t d = 0; d < r.digitCount; ++d) {
                // Frames from 165 up belong to the small digit item, lower ones to the large:
                // frame 167 uses item 164, frame 155 uses item 152.
                const bool small = r.digits[d].frame >= 165;
                p.AddSubPartWithNumber(r.digits[d].part,
                                       parts_.Item(small ? kSmallDigitItem : kLargeDigitItem),
                                       parts_.Set(), r.digits[d].frame);
            }
        }
        control.AttachRowPart(&p, 0);
        // Counted only after the row is complete and attached, so ReleaseParts covers exactly the
        // finished rows.
        made_ = i + 1;
    }
    if (count_ > 4) {
        control.CreateScrollBar(17, parts_.Item(0), parts_.Set(), 20, 21, parts_.Item(14),
                                parts_.Set());
        control.CreateArrows(18, parts_.Item(4), parts_.Set(), 19, parts_.Item(9), parts_.Set());
    }
}

// The base call finds nothing to release here, since its counter is raised only in the base
// OnStart, which this class replaces; it keeps the chain whole should that change.
void TaikaiInfoGroupFixturesScreen::ReleaseParts() {
    for (int32_t g = 0; g < groupsMade_; ++g) {
        groupParts_[g].Release();
    }
    groupsMade_ = 0;
    TaikaiInfoFixturesScreen::ReleaseParts();
}

void TaikaiInfoGroupFixturesScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts()) {
        return;
    }
    control.Create(main_.Item(26), main_.Set(), Input(), 108, 4, groups_, 1, kCancel, heap);
    // There is a single row position, so the list moves by whole groups while the header stays on
    // the same item.
    control.AddRow(27, 0, 0);
    header_.Create(parts_.Item(483), parts_.Set(), heap);
    header_.AllocAttachSlots(3);
    header_.AllocTextBoxes(3);
    header_.AddTextBox(489, 490, SysMsgTable16Text(71), 1, 18, 1);
    header_.AddTextBox(491, 492, label_, 1, 18, 1);
    header_.AddTextBox(493, 494, SysMsgTable16Text(72), 1, 18, 1);
    header_.AllocSubParts(1);
    // 561 is the label of group 0; Update adds the cursor row to it.
    header_.AddSubPartWithNumber(484, parts_.Item(560), parts_.Set(), 561);
    control.AddFixedPart(27, &header_, 0, 0);
    headerMade_ = true;
    // Per tie of a group: home and away name items and their colour parts, the score frame and
    // the digits' parts.
    struct TieItems {
        int32_t homeName, awayName, homeColour, awayColour;
    };
    // The second tie's items lie 29 above the first's: home name 502 and 531, away name 517 and
    // 546, frame 504 and 533. Each name's second item is the next number, as in 502 and 503.
    static constexpr TieItems kTies[2] = {{502, 517, 501, 516}, {531, 546, 530, 545}};
    static constexpr int32_t kFrames[2] = {504, 533};
    for (int32_t g = 0; g < groups_; ++g) {
        ListPart& p = groupParts_[g];
        DrawObjectQlvBase* main = p.Create(parts_.Item(495), parts_.Set(), heap);
        p.AllocAttachSlots(4);
        p.AllocTextBoxes(4);
        // Twice the 28 of a single-tie row, because this part holds two ties.
        p.AllocSubParts(56);
        // A group may have at most two ties: kTies and kFrames have two entries, and the four
        // colours of a group are used in pairs, 0 and 1 for the first tie, 2 and 3 for the second.
        for (int32_t k = 0; k < groupCounts_[g]; ++k) {
            const CompeInfoFixtureRow& r = groupRows_[g][k];
            const TieItems& t = kTies[k];
            float colour[4];
            ClubColour(r.home, colour);
            groupColours_[g][2 * k].SetColor(colour);
            ClubColour(r.away, colour);
            groupColours_[g][2 * k + 1].SetColor(colour);
            if (main != nullptr) {
                main->SetPartModifierById(t.homeColour, &groupColours_[g][2 * k]);
                main->SetPartModifierById(t.awayColour, &groupColours_[g][2 * k + 1]);
            }
            // Emblem parts alternate home and away: 497 and 498 for the first tie, 499 and 500 for
            // the second.
            p.AddSubPart(497 + 2 * k, emblemForm_.Item(2), Emblem(r.home));
            p.AddSubPart(498 + 2 * k, emblemForm_.Item(2), Emblem(r.away));
            p.AddTextBox(t.homeName, t.homeName + 1, ClubNameTable2(r.home), 1, 24, 2);
            p.AddTextBox(t.awayName, t.awayName + 1, ClubNameTable2(r.away), 1, 24, 2);
            if (r.frameItem >= 0) {
                p.AddSubPart(kFrames[k], parts_.Item(r.frameItem), parts_.Set());
                for (int32_t d = 0; d < r.digitCount; ++d) {
                    const bool small = r.digits[d].frame >= 165;
                    p.AddSubPartWithNumber(r.digits[d].part,
                                           parts_.Item(small ? kSmallDigitItem : kLargeDigitItem),
                                           parts_.Set(), r.digits[d].frame);
                }
            }
        }
        control.AttachRowPart(&p, 0);
        groupsMade_ = g + 1;
    }
    control.CreateArrows(28, parts_.Item(566), parts_.Set(), 28, parts_.Item(571), parts_.Set());
}

void TaikaiInfoGroupFixturesScreen::Update() {
    TaikaiInfoFixturesScreen::Update();
    // The header's group label follows the group under the cursor.
    const int32_t row = GetCursor();
    // labelRow_ starts at -1, so the first valid cursor row sets the label; later the number is
    // written only when the row changes, row 2 giving 563. While the header is missing labelRow_
    // is left as it is, so that row's label is still set once the header exists.
    if (row != labelRow_ && row >= 0 && headerMade_) {
        labelRow_ = row;
        header_.SetSubPartNumber(0, 561 + row);
    }
}
