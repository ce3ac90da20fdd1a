/*
 * Loads and builds the picture of a coming match. SetMatch stores the match and clubs, and
 * AcquireResources picks the layout variant and starts the image loads from them, so the match
 * must be set first. IsReady polls the three images, and OnStart makes their textures and fills
 * the panel. The static RoundLine and RoundLineLeg derive the caption from the competition's data.
 */
#include "standard/menu/match/GameBeforeScreen.h"

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_records.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"
#include "standard/ui/TextFormat.h"

namespace {

constexpr int32_t kCommonPack = 155;

struct TextBoxRow {
    int32_t a, b, align, size, maxChars;
};

// Part and item numbers of one layout variant, which let OnStart run the same steps for both.
// Boxes 0 and 1 take the club names and box 2 the round line.
struct VariantRow {
    int32_t partsItem;
    int32_t childPart;
    int32_t emblem0, emblem1, logo, markA, markB;  // logo -1: none
    TextBoxRow boxes[3];
};

// The index is the value AcquireResources stores in variant_, so the order of the two rows must
// stay.
constexpr VariantRow kVariants[2] = {
    {13, 1, 17, 18, -1, 23, 24, {{19, 20, 1, 1, 18}, {21, 22, 1, 1, 18}, {15, 16, 1, 2, 26}}},
    {0, 1, 5, 6, 4, 11, 12, {{7, 8, 1, 1, 18}, {9, 10, 1, 1, 18}, {2, 3, 1, 2, 26}}},
};

// Loaded, or with nothing left to wait for (a load that could not start).
template <class T>
bool Settled(T& t) {
    // PollLoad runs on each call; the pending file is looked at only when the poll returns 0.
    return t.PollLoad() != 0 || t.pendingFile == nullptr;
}

}  // namespace

void GameBeforeScreen::SetMatch(const GameBeforeParams* params) {
    if (params == nullptr) {
        return;
    }
    hasMatch_ = params->matchDay != nullptr;
    // The record is copied, so the caller's need not stay alive. Without one the entry is zeroed,
    // and a missing squad gives club 0.
    matchDay_ = hasMatch_ ? *params->matchDay : OwnMatchEntry{};
    clubs_[0] = params->side0 != nullptr ? params->side0->club_id : 0;
    clubs_[1] = params->side1 != nullptr ? params->side1->club_id : 0;
}

int32_t GameBeforeScreen::RoundLineLeg(const OwnMatchEntry& m, int32_t* rounds) {
    const int32_t id = m.competition;
    const int32_t kind = sim_competition_master(id)->format;
    // Stays 0 for a format not handled below; the test at the end then fails for rounds from 0 up
    // and the leg is 2.
    int32_t n = 0;
    if (kind == kSimFormatLeague) {
        n = sim_league_round_count(sim_league_block(id));
    } else if (kind == kSimFormatCupGroups) {
        n = sim_cup_group_round_count(sim_cup_group_block(id));
    } else if (kind == kSimFormatKnockout) {
        n = sim_knockout_round_count(sim_knockout_block(id));
    }
    *rounds = n;
    // Rounds count from 0. With 5 rounds, round 3 passes 3 < 4 and can return the record's leg
    // value, while round 4, the last, gives 2.
    return m.round < n - 1 && sim_competition_rule_byte(id, 3) != 0 ? m.deciding : 2;
}

void GameBeforeScreen::RoundLine(char16_t* out, int32_t capacity, const OwnMatchEntry& m) {
    int32_t rounds = 0;
    const int32_t leg = RoundLineLeg(m, &rounds);
    // The stored round is zero-based, so round 0 is passed as 1.
    FormatCompetitionStage(out, static_cast<size_t>(capacity), m.competition,
                           sim_competition_master(m.competition)->format, m.round + 1, rounds, leg);
}

void GameBeforeScreen::AcquireResources() {
    // While the pack is held nothing is reloaded, so a match set later takes effect here only
    // after ReleaseResources.
    if (pack_ != nullptr) {
        return;
    }
    HeapScope scope(heap);
    const int32_t competition = hasMatch_ ? matchDay_.competition : 0;
    variant_ = hasMatch_ && (competition == 1 || competition == 2) ? 0 : 1;
    pack_ = ScreenAcquirePack(owner, kPack, heap);
    if (pack_ != nullptr) {
        AddResourceWait(pack_);
    }
    for (int32_t s = 0; s < 2; ++s) {
        // If the pack could not be acquired, this code can run again with images from the earlier
        // call, so each is released before it is loaded.
        emblems_[s].Release();
        emblems_[s].LoadClubEmblem(clubs_[s], heap);
    }
    logo_.Release();
    logo_.Load(competition, heap);
}

int32_t GameBeforeScreen::IsReady() {
    // Each image is polled into its own variable first. Polls joined directly by && would stop at
    // the first unsettled image and leave the others unpolled in that call.
    const bool a = Settled(emblems_[0]);
    const bool b = Settled(emblems_[1]);
    const bool c = Settled(logo_);
    return a && b && c ? 1 : 0;
}

void GameBeforeScreen::ReleaseResources() {
    // The control goes first because it was given the textures and layout items; the pack goes
    // last because the main layouts were opened from it.
    control.Release();
    for (QlvSingleTexture*& t : textures_) {
        delete t;
        t = nullptr;
    }
    for (TeamEmblemTextureL& e : emblems_) {
        e.Release();
    }
    logo_.Release();
    main_.Close();
    parts_.Close();
    emblemForm_.Close();
    logoForm_.Close();
    if (pack_ != nullptr) {
        ScreenReleaseResource(owner, pack_);
        pack_ = nullptr;
    }
}

void GameBeforeScreen::OnStart() {
    HeapScope scope(heap);
    if (!main_.OpenIn(pack_, "game_before_layout", heap) ||
        !parts_.OpenIn(pack_, "game_before_parts", heap)) {
        // Leaving before any texture is made means a missing layout gives no half-built panel.
        return;
    }
    emblemForm_.Open(kCommonPack, "team_emblem_form", heap);
    logoForm_.Open(kCommonPack, "competition_logo_m", heap);
    // This order fixes the indexes used below: textures 0 and 1 are the emblems, 2 is the logo.
    // CreateTexture must precede Bind, which takes the resulting id.
    ImageSetTexture* images[3] = {&emblems_[0], &emblems_[1], &logo_};
    for (int32_t i = 0; i < 3; ++i) {
        images[i]->CreateTexture();
        textures_[i] = new QlvSingleTexture;
        textures_[i]->Bind(images[i]->GetTextureId(), heap);
    }
    // The initial variant value 2 also selects row 1.
    const VariantRow& v = kVariants[variant_ == 0 ? 0 : 1];
    control.Create(parts_.Item(v.partsItem), parts_.Set(), Input(), 0, 0, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), v.childPart);
    // Five slots cover two emblems, the logo and two marks; the variant without a logo fills four.
    control.AllocPartSlots(5);
    control.AddPartInstance(v.emblem0, emblemForm_.Item(0), textures_[0], 0x10000);
    control.AddPartInstance(v.emblem1, emblemForm_.Item(0), textures_[1], 0x10000);
    if (v.logo >= 0) {
        control.AddPartInstance(v.logo, logoForm_.Item(0), textures_[2], 0x10000);
    }
    control.AddPartInstance(v.markA, parts_.Item(25), parts_.Set(), 27);
    control.AddPartInstance(v.markB, parts_.Item(25), parts_.Set(), 27);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    control.AddTextBox(v.boxes[0].a, v.boxes[0].b, ClubNameTable2(clubs_[0]), v.boxes[0].align,
                       kNameChars);
    control.AddTextBox(v.boxes[1].a, v.boxes[1].b, ClubNameTable2(clubs_[1]), v.boxes[1].align,
                       kNameChars);
    // Zeroed so that the third box gets an empty text when there is no match.
    char16_t line[64] = {};
    if (hasMatch_) {
        RoundLine(line, 64, matchDay_);
    }
    control.AddTextBox(v.boxes[2].a, v.boxes[2].b, line, v.boxes[2].align, v.boxes[2].maxChars);
    for (int32_t k = 0; k < 3; ++k) {
        // Sizes are set by box index, so the boxes have to be added first and in the order of
        // v.boxes.
        control.SetTextBoxFontSize(k, v.boxes[k].size);
    }
}
