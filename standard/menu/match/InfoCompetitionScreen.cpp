/*
 * Builds a magazine page about a competition in two stages: season data is first reduced to a
 * plain page description, which is then turned into layout parts, message arguments and body
 * lines. The logo is requested while resources are acquired, polled until it settles, and made
 * into a texture when the screen starts. Message arguments are shared slots, so they are filled
 * just before the lines that use them are appended.
 */
#include "standard/menu/match/InfoCompetitionScreen.h"

#include "standard/sim/sim_club_order.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/QlvTextureSet.h"

namespace {

constexpr int32_t kTitleChars = 32;
constexpr int32_t kCupCompetition = 10;

bool ValidClub(int32_t club) {
    return club > 0 && club < 238;
}

// The cup group block of competition 10, the fourth block when none is live.
const CupGroupBlock* CupBlock() {
    const CupGroupBlock* b = sim_cup_group_block(kCupCompetition);
    return b->competition == kCupCompetition ? b : sim_cup_group_block_at(3);
}

struct PageBuilder {
    InfoCompetitionScreen::Page* page;
    // Once the body is full, further lines are dropped without notice, so the order of the calls
    // decides what survives.
    void Add(int32_t id, int32_t person = 0, int32_t club = 0) {
        if (page->count < InfoScreen::kBodyRows) {
            page->lines[page->count++] = {id, person, club};
        }
    }
    // Line 200 naming the club, its tactic lines, line 300.
    void ClubLines(int32_t club) {
        Add(200, 0, club);
        static constexpr int32_t kNoBase[6] = {0, 0, 0, 0, 0, 0};
        int32_t tactics[6];
        InfoTacticLines(club, kNoBase, tactics);
        for (int32_t t : tactics) {
            Add(t);
        }
        Add(300);
    }
};

// The club of a national player: 226 for an own member, else the first club whose roster
// holds him (0 for none).
int32_t ClubOfPlayer(int32_t player) {
    const SeasonState& s = sim_state();
    // The own squad is asked before the rosters, so an own member gets the alias even if a roster
    // lists him too.
    if (!sim_squad_lacks_player(s.own.squad, player)) {
        return kSimOwnClubAlias;
    }
    for (int32_t c = 0; c < 238; ++c) {
        for (const RosterEntry& e : s.rosters[c].entries) {
            if (e.player_id == player) {
                return c;
            }
        }
    }
    return 0;
}

// The first position code of the player's member in his club's squad.
int32_t MemberPosition(int32_t player) {
    const int32_t club = ClubOfPlayer(player);
    if (club == kSimOwnClubAlias) {
        return sim_squad_member_by_player(sim_state().own.squad, player).position;
    }
    // One shared buffer, rebuilt on each call for a club other than the own one; the position is
    // returned by value, so nothing points into it afterwards.
    static SquadRecord squad;
    sim_build_squad_ex(squad, club, nullptr);
    return sim_squad_member_by_player(squad, player).position;
}

// The last player of each national role 0..4 in the 33 places of the national squad (0: none).
void LastOfRoles(int32_t out[5]) {
    int32_t ids[33];
    sim_national_list33(ids);
    for (int32_t j = 0; j < 5; ++j) {
        out[j] = 0;
    }
    for (int32_t id : ids) {
        if (!sim_is_valid_player_id(id)) {
            continue;
        }
        const int32_t role = sim_national_role_of(id);
        if (role >= 0 && role < 5) {
            out[role] = id;
        }
    }
}

// The tournament page's line offset; -1 for none.
int32_t TournamentOffset() {
    // The result is the line for a full set of three players, and the caller adds 1 when one is
    // missing: month 6 when qualified gives 50 or 51. Months 9 and 6 are decided before the
    // knockout stage is looked at.
    const int32_t month = sim_state().date.month;
    if (month == 9) {
        return sim_national_team_exists() ? 0 : 3;
    }
    if (month == 6) {
        return sim_national_qualified() ? 50 : 53;
    }
    switch (sim_national_knockout_stage()) {
        case 0:
        case 1:
            return 109;
        case 2:
            return 106;
        case 3:
            return 103;
        case 4:
            return 100;
        default:
            return -1;
    }
}

}  // namespace

int32_t InfoCompetitionScreen::RankingPosition(int32_t club) {
    // The own club is let through beside ids 1 to 237; other ids take 238 and so end as 999
    // without a lookup.
    const int32_t p = ValidClub(club) || sim_is_own_club(club) ? sim_club_order(club) : 238;
    return p >= 238 ? 999 : p;
}

void InfoCompetitionScreen::PageOf(const MagazineArticle& a, Page* out) {
    *out = Page{};
    out->entry = 15;
    // Text id 0 could be a real text, so none has to be -1 here, whereas clubs, persons and the
    // animation use 0 for none.
    out->textF = -1;
    PageBuilder b{out};
    const int32_t nationalAnimation = sim_national_team().team_kind == 0 ? 178 : 179;
    switch (a.featureType) {
        case 2: {
            // The strongest of the 16 group clubs by ranking position (the earlier on ties).
            const CupGroupBlock* cup = CupBlock();
            int32_t best = 0;
            int32_t bestRank = 1000;
            for (const auto& group : cup->clubs) {
                for (int32_t club : group) {
                    // An invalid id ranks 1000, behind the 999 of an unranked club, and the strict
                    // comparison starts at 1000. A valid club without a rank can therefore still
                    // be chosen, while an empty place cannot.
                    const int32_t rank = ValidClub(club) ? RankingPosition(club) : 1000;
                    if (rank < bestRank) {
                        bestRank = rank;
                        best = club;
                    }
                }
            }
            b.ClubLines(best);
            return;
        }
        case 10: {
            out->entry = 17;
            out->partAnimation = nationalAnimation;
            int32_t last[5];
            LastOfRoles(last);
            for (int32_t j = 0; j < 5; ++j) {
                if (last[j] != 0) {
                    b.Add(j, last[j]);
                    b.Add(MemberPosition(last[j]) + 100);
                }
            }
            if (out->count == 0) {
                b.Add(500);
            }
            return;
        }
        case 12: {
            out->entry = 18;
            out->partAnimation = nationalAnimation;
            out->textF = sim_national_team().team_kind == 0 ? 300 : 400;
            int32_t last[5];
            LastOfRoles(last);
            // Roles 0, 1 and 3 fill person arguments 0, 2 and 1.
            out->persons[0] = last[0];
            out->persons[2] = last[1];
            out->persons[1] = last[3];
            // The count covers the three roles handed over as arguments; roles 2 and 4 play no
            // part in it.
            const int32_t n = (last[0] != 0) + (last[1] != 0) + (last[3] != 0);
            const int32_t offset = TournamentOffset();
            if (offset >= 0) {
                b.Add((n != 3 ? 1 : 0) + offset);
            }
            return;
        }
        default: {
            // The eight knockout clubs (the first two of each group), the domestic ones among
            // them counted (at most 4) and named (the first 3).
            const CupGroupBlock* cup = CupBlock();
            int32_t eight[8];
            for (int32_t g = 0; g < 4; ++g) {
                eight[2 * g] = cup->tables.rows[g][0].club;
                eight[2 * g + 1] = cup->tables.rows[g][1].club;
            }
            int32_t count = 0;
            int32_t subject = 0;
            for (int32_t club : eight) {
                if (!ValidClub(club)) {
                    continue;
                }
                if (count < 4 && sim_club_record(club)->country_id == 1) {
                    // The count goes up to 4 but there are three club arguments, so this test
                    // keeps a fourth club from being written past the array.
                    if (count < 3) {
                        out->clubs[count] = club;
                    }
                    ++count;
                }
                // Each ranked club replaces the one before it, so the subject is the last ranked
                // club in group order, not the strongest. This test stands outside the country
                // test, so a foreign club can become the subject.
                if (RankingPosition(club) < 999) {
                    subject = club;
                }
            }
            b.Add(100 + count);
            b.ClubLines(subject);
            return;
        }
    }
}

void InfoCompetitionScreen::AcquireResources() {
    AcquireArticleFiles(kPack);
    // The flag keeps a repeated call from dropping a logo that is already loading or loaded;
    // releasing the resources clears it so that the logo can be asked for again.
    if (!logoAsked_ && gMagazineCurrentArticle != nullptr) {
        HeapScope scope(heap);
        logo_.Release();
        logo_.Load(gMagazineCurrentArticle->parameter, heap);
        logoAsked_ = true;
    }
}

void InfoCompetitionScreen::ReleaseResources() {
    // The texture object was bound to the logo's texture id, so it goes before the logo itself.
    // The pointer is cleared because the destructor runs this method again after an earlier
    // release.
    delete logoTexture_;
    logoTexture_ = nullptr;
    logo_.Release();
    logoForm_.Close();
    logoAsked_ = false;
    InfoScreen::ReleaseResources();
}

int32_t InfoCompetitionScreen::IsReady() {
    // Ready once the logo has loaded (or could not start) and the emblems are settled.
    const bool logo = !logoAsked_ || logo_.PollLoad() != 0 || logo_.pendingFile == nullptr;
    return logo && InfoScreen::IsReady() != 0 ? 1 : 0;
}

void InfoCompetitionScreen::OnStart() {
    HeapScope scope(heap);
    if (!OpenLayouts("info_layout", "info_parts")) {
        return;
    }
    control.Create(parts_.Item(49), parts_.Set(), Input(), 0, 5, heap);
    control.CreatePartsInstance(main_.Item(5), main_.Set(), 6);
    control.AllocAttachSlots(1);
    control.AllocTextBoxes(1);
    control.AddEmptyTextBox(51, 52, 1, kTitleChars);
    CreateBody(1, 53);
    control.AllocPartSlots(2);
    // This empty slot is added before the logo's part, and it is the slot 0 that is replaced or
    // emptied below.
    control.AddPartSlot(55);
    const MagazineArticle* a = gMagazineCurrentArticle;
    if (a == nullptr) {
        return;
    }
    ShowTitle(*a);
    logoForm_.Open(155, "competition_logo_l", heap);
    // The texture has to exist before its id is read for the binding that follows.
    logo_.CreateTexture();
    logoTexture_ = new QlvSingleTexture;
    logoTexture_->Bind(logo_.GetTextureId(), heap);
    control.AddPartInstance(54, logoForm_.Item(0), logoTexture_, 0x10000);
    Page page;
    PageOf(*a, &page);
    if (page.partAnimation != 0) {
        control.ReplacePartInstance(0, parts_.Item(kPartItem), parts_.Set(), page.partAnimation);
    } else {
        control.DestroyPartInstance(0);
    }
    // These arguments must be in place before the first body line is appended. They use club name
    // form 1, while a line's own club argument uses form 2 and overwrites slot 0.
    for (int32_t k = 0; k < 3; ++k) {
        if (page.clubs[k] != 0) {
            MessageArgC(ClubNameTable1(page.clubs[k]), k);
        }
        if (page.persons[k] != 0) {
            MessageArgB(PersonName(page.persons[k]), k);
        }
    }
    if (page.textF >= 0) {
        // The text comes from the same entry as the body lines and is passed to them as an
        // argument, not shown as a line.
        const MessageTable table = EntryTable(page.entry);
        MessageArgF(MessageTableGetTextOrBlank(table, page.textF), 0);
    }
    for (int32_t i = 0; i < page.count; ++i) {
        const InfoBodyLine& line = page.lines[i];
        if (line.person != 0) {
            MessageArgB(PersonName(line.person), 0);
        }
        if (line.club != 0) {
            MessageArgC(ClubNameTable2(line.club), 0);
        }
        AppendLine(page.entry, line.id);
    }
}
