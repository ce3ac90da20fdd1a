/*
 * Builds a magazine profile of a person or of the own club's prospects. One function maps the
 * article to a page description by turning ages, ratings, positions and league places into line
 * ids, and the start step then fills the layout from it. The emblem and the photo are requested
 * earlier, while resources are acquired, by the same profile cases, so both places must agree on
 * which profiles have a club and a photo.
 */
#include "standard/menu/match/InfoProfileScreen.h"

#include <algorithm>

#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/menu/match/InfoArticleRows.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_own_club.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"

namespace {

constexpr int32_t kTitleChars = 64;
constexpr int32_t kNameChars = 24;
constexpr int32_t kPhotoSlot = 0;

struct LineList {
    InfoProfileScreen::Page* page;
    void Add(int32_t id) {
        if (page->count < InfoScreen::kBodyRows) {
            page->lines[page->count++] = id;
        }
    }
};

// The condition line of a member's two home values.
int32_t ConditionLine(const SquadMember& m) {
    // The limits are one and two thirds of 65535. The tests run in order and the first hit wins:
    // home_x 50000 with home_y 10000 gives 131, not 134, and 130 is left for two middle values.
    if (m.home_x > 43690) {
        return 131;
    }
    if (m.home_y > 43690) {
        return 132;
    }
    if (m.home_x < 21845) {
        return 133;
    }
    return m.home_y < 21845 ? 134 : 130;
}

// The first non-zero trait word of the player's master extension; 0 when all are 0.
int32_t FirstTrait(int32_t player) {
    const PlayerExtension* e = sim_player_extension(sim_player_master(player));
    for (int32_t t : e->trait_codes) {
        if (t != 0) {
            return t;
        }
    }
    return 0;
}

// The subject's member in the club's squad.
const SquadMember& MemberOf(int32_t club, int32_t player) {
    if (sim_is_own_club(club)) {
        return sim_squad_member_by_player(sim_state().own.squad, player);
    }
    // The returned reference points into this shared buffer for a club other than the own one, so
    // finish with the member before asking for another.
    static SquadRecord squad;
    sim_build_squad_ex(squad, club, nullptr);
    return sim_squad_member_by_player(squad, player);
}

void ManagerLines(int32_t manager, LineList& l) {
    const ManagerMaster* m = sim_manager_master(manager);
    const int32_t age = m->age;
    // The steps are three ids apart, one per age band: 38 gives 0, 44 gives 3 and 70 gives 12.
    l.Add(age >= 70 ? 12 : age >= 60 ? 9 : age >= 50 ? 6 : age < 40 ? 0 : 3);
    l.Add(std::min<int32_t>(m->style_class, 2) + 3 * std::min<int32_t>(m->zone_cell / 5, 4) + 50);
    // Rating bytes 76, 77, 78, 80, 79 and 81.
    static constexpr int32_t kRatings[6] = {0, 1, 2, 4, 3, 5};
    for (int32_t k = 0; k < 6; ++k) {
        l.Add(m->ratings[kRatings[k]] + 100 + 20 * k);
    }
    l.Add(m->tactic_kind + 219);
    l.Add(m->further_kind + 239);
}

void PlayerLines(const SquadMember& m, LineList& l) {
    // Position codes start at 1 and line ids at 0.
    l.Add(m.position - 1);
    l.Add(ConditionLine(m));
    if (const int32_t trait = FirstTrait(m.player_id); trait != 0) {
        l.Add(trait + 149);
    }
    const int32_t style = m.play_styles[std::min<int32_t>(m.play_style_index, 4)];
    const int32_t styleByte = sim_play_style_master(style)[6];
    if (styleByte >= 43 && styleByte <= 50) {
        l.Add(200 + styleByte - 43);
    }
    l.Add(m.age < 26 ? 250 : m.age <= 32 ? 251 : 252);
    l.Add(300 + 10 * std::clamp(sim_member_growth_phase(nullptr, m), 0, 2));
}

void ForeignLines(const SquadMember& m, LineList& l) {
    l.Add(m.position - 1);
    // Bit 25 is tested first, so it wins when both bits are set.
    l.Add((m.flags & (1u << 25)) != 0 ? 110 : (m.flags & (1u << 26)) != 0 ? 120 : 100);
    l.Add(ConditionLine(m));
    l.Add(FirstTrait(m.player_id) + 150);
}

// The lower league (7, 8 or 9) whose 12-club list holds the club; 7 when none does.
int32_t LowerLeagueOf(int32_t club) {
    const SeasonState& s = sim_state();
    const int32_t* lists[3] = {s.regional_c, s.regional_b, s.regional_a};
    for (int32_t k = 0; k < 3; ++k) {
        for (int32_t i = 0; i < 12; ++i) {
            // The test for 0 keeps a club id of 0 from matching an empty place in a list.
            if (lists[k][i] != 0 && lists[k][i] == club) {
                return 9 - k;
            }
        }
    }
    return 7;
}

// The club's row in the league's table; 20 when it is not in it.
int32_t TablePosition(const LeagueTable& t, int32_t club, bool own) {
    for (int32_t i = 0; i < 20; ++i) {
        if (t.rows[i].club != 0 &&
            (own ? sim_is_own_club(t.rows[i].club) : t.rows[i].club == club)) {
            return i;
        }
    }
    return 20;
}

void OutlookLines(int32_t b, LineList& l) {
    const SeasonState& s = sim_state();
    uint32_t draw = 0;
    // Seeding with the date step and the own club number gives the same wording each time the page
    // is built in that step. The one draw picks the variant 0 to 2 for the lines below.
    InfoSeededDraws(static_cast<uint32_t>(s.date.step + sim_own_club_number()), &draw, 1);
    const int32_t r = static_cast<int32_t>(draw % 3);
    if (!sim_own_club_in_lower_league()) {
        l.Add(0);
        l.Add(90 + r);
        return;
    }
    l.Add(10 + r);
    const int32_t u = LowerLeagueOf(b);
    const int32_t v = sim_own_club_lower_league();
    // The smaller league number is tested first: own league 7 against 8 takes the 20 block, 9
    // against 8 the 40 block, and equal leagues go on to compare table rows.
    if (v < u) {
        l.Add(20 + r);
    } else if (v > u) {
        l.Add(40 + r);
    } else {
        l.Add(30 + r);
        static LeagueTable table;
        sim_league_table_of(&table, u);
        const int32_t f = TablePosition(table, 0, true);
        const int32_t g = TablePosition(table, b, false);
        // More than five rows apart takes the outer blocks. With the own club in row 10, a rival
        // in row 3 gives 50, in row 7 gives 60, in row 12 gives 70 and in row 17 gives 80.
        l.Add((g < f - 5 ? 50 : g < f ? 60 : f < g - 5 ? 80 : 70) + r);
    }
    l.Add(90 + r);
}

}  // namespace

// The answer is read from the season on each call, so the emblem and the page text match as long
// as the rival does not change in between.
int32_t InfoProfileScreen::ComparisonClub() {
    return sim_state().rival_club_id;
}

void InfoProfileScreen::PageOf(const MagazineArticle& a, Page* out) {
    *out = Page{};
    LineList l{out};
    switch (a.profile) {
        case kManager:
            out->entry = 14;
            out->icon = PositionIconPartName(5);
            ManagerLines(a.subject, l);
            return;
        case kForeignPlayer: {
            out->entry = 13;
            const SquadMember& m = MemberOf(a.club, a.subject);
            out->club = a.club;
            out->icon = PositionIconPartName(sim_position_line(m.position));
            out->country = sim_player_master(a.subject)->country_id;
            ForeignLines(m, l);
            return;
        }
        case kOutlook:
            out->entry = 7;
            out->icon = PositionIconPartName(5);
            // Set before the lines are made, because they are worked out from this club.
            out->club = ComparisonClub();
            OutlookLines(out->club, l);
            return;
        default: {
            out->entry = 9;
            const SquadMember& m = MemberOf(a.club, a.subject);
            out->club = a.club;
            out->icon = PositionIconPartName(sim_position_line(m.position));
            PlayerLines(m, l);
            return;
        }
    }
}

void InfoProfileScreen::AcquireResources() {
    AcquireArticleFiles(kPack);
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr || hasEmblems_) {
        return;
    }
    // This choice has to match the club that the page description gives, since the start step
    // attaches emblem 0 whenever that club is not 0. A manager has no club here and so no emblem.
    const int32_t club = a->profile == kOutlook   ? ComparisonClub()
                         : a->profile == kManager ? 0
                                                  : a->club;
    if (club != 0) {
        LoadEmblem(0, club);
    }
    if (gRenderTextureHumanPhoto != nullptr) {
        if (a->profile == kManager) {
            gRenderTextureHumanPhoto->RequestNonPlayerPhoto(kPhotoSlot, a->subject);
        } else if (a->profile != kOutlook) {
            gRenderTextureHumanPhoto->RequestPlayerPhoto(kPhotoSlot, a->subject);
        }
    }
}

void InfoProfileScreen::ReleaseResources() {
    // The texture object goes before the form whose item it was used with, and clearing the
    // pointer lets the destructor run this method a second time.
    delete photo_;
    photo_ = nullptr;
    photoForm_.Close();
    iconForm_.Close();
    InfoScreen::ReleaseResources();
}

void InfoProfileScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(8), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(0), main_.Set(), 1);
    control.AllocAttachSlots(3);
    control.AllocTextBoxes(3);
    control.AddEmptyTextBox(10, 11, 1, kTitleChars);
    control.AddEmptyTextBox(16, 17, 1, kNameChars);
    control.AddEmptyTextBox(18, 19, 1, kNameChars);
    CreateBody(0, 12);
    // The frame and the empty text boxes are already built at this point, so without an article
    // the page stays blank.
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr) {
        return;
    }
    ShowTitle(*a);
    Page page;
    PageOf(*a, &page);
    control.AllocPartSlots(3);
    // The photo: the renderer's slot for a person, parts item 175 for the outlook.
    if (a->profile == kOutlook) {
        control.AddPartInstance(13, parts_.Item(kOutlookPhotoItem), parts_.Set(), 0);
    } else {
        photoForm_.Open(155, "man_photo", heap);
        photo_ = new QlvSingleTexture;
        // Without the photo renderer the id is -1, and the part is still added, so the layout
        // keeps its place.
        photo_->Bind(gRenderTextureHumanPhoto != nullptr
                         ? gRenderTextureHumanPhoto->GetSlotTextureId(kPhotoSlot)
                         : -1,
                     heap);
        control.AddPartInstance(13, photoForm_.FirstItem(), photo_, 0x10000);
    }
    iconForm_.Open(155, "position_icon", heap);
    control.AddPartInstanceNamed(15, iconForm_.FirstItem(), iconForm_.Set(), page.icon);
    if (page.club != 0) {
        AttachEmblem(0, 14);
    }
    // Box 1 holds the name. The outlook has no person, so text 100 of its own entry stands there
    // instead.
    switch (a->profile) {
        case kManager:
            control.SetText(1, SysMsgTable6Text(a->subject));
            break;
        case kOutlook: {
            const MessageTable table = EntryTable(page.entry);
            control.SetText(1, MessageTableGetTextOrBlank(table, 100));
            break;
        }
        default:
            control.SetText(1, PersonName(a->subject));
            break;
    }
    if (page.club != 0) {
        control.SetText(2, ClubNameTable2(page.club));
    }
    // The body lines read these arguments, so they must be set before the loop that appends them.
    if (a->profile == kForeignPlayer) {
        MessageArgB(PersonName(a->subject), 0);
        MessageArgC(ClubNameTable1(a->club), 0);
        MessageArgE(SysMsgTable0Text(page.country), 0);
    }
    for (int32_t i = 0; i < page.count; ++i) {
        AppendLine(page.entry, page.lines[i]);
    }
}
