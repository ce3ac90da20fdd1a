/*
 * Fills the growth list according to kind_ and picks the comment and the extra card contents for a
 * row. Setup reads the kind, fetches the award data for kinds 4 and 5, builds and sorts entries_
 * and creates the screens. Afterwards OnCursor sends the row's comment to the message window, and
 * OnCardShown adds the camp growth for kCamp. Accept, CommentOf and OnCardShown all branch on
 * kind_, so it has to be set before the list is built.
 */
#include "standard/menu/player/MenuCtrl_GrowthList.h"

#include <cstring>

#include "standard/menu/player/GrowthComments.h"
#include "standard/menu/player/GrowthPlayerCard.h"
#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_growth_lists.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// Either of the two bits is enough to keep a member off the camp list, since Accept tests the mask
// against 0.
constexpr uint32_t kOffCampList = 0x10000000u | 0x20000u;

int32_t SlotOf(int32_t playerId) {
    return sim_squad_slot_of_player(sim_state().own.squad, playerId);
}

}  // namespace

void MenuCtrl_GrowthList::Setup(const void* block, uint32_t size) {
    int32_t kind = 0;
    // A null block, or one too short for an int, means kind 0.
    if (block != nullptr && size >= sizeof kind) {
        std::memcpy(&kind, block, sizeof kind);
    }
    kind_ = kind;
    // Kind 4 takes the awards of the own division and kind 5 those of the lower league. They are
    // stored here because CommentOf reads them on later cursor moves.
    if (kind_ == 4 || kind_ == 5) {
        int32_t eleven[11];
        const growth_comment::AwardPlayers a = growth_comment::SeasonAwardPlayers(
            growth_comment::CurrentSeasonAwards(),
            kind_ == 4 ? sim_own_club_division() : sim_own_club_lower_league(), eleven);
        awardD_ = a.d, awardA_ = a.a, awardB_ = a.b, awardC_ = a.c;
        std::memcpy(eleven_, eleven, sizeof eleven_);
    }
    count_ = kind_ == kSelections ? SelectionEntries(entries_) : BuildList(entries_);
    count_ = SortPlayersByPosition(entries_, entries_, count_);
    messageFile_ = growth_comment::kMessageFile;
    messageId_ = growth_comment::kDefault;
    listKind_ = 0;
    // No row equals -1, so the first OnCursor for row 0 is not taken for a repeat and sends its
    // comment.
    rowShown_ = -1;
    CreateScreens();
}

int32_t MenuCtrl_GrowthList::SelectionEntries(PlayerListEntry* entries) {
    // The buffer must hold kMaxEntries entries, since all of them are cleared and not just those
    // filled below.
    std::memset(static_cast<void*>(entries), 0, sizeof(PlayerListEntry) * kMaxEntries);
    int32_t ids[23];
    sim_selected_player_ids(ids);
    int32_t n = 0;
    for (int32_t id : ids) {
        // n lets the squad scan stop early: with 3 valid ids the loop ends at the third match. The
        // result has at most 23 entries and follows squad order, not the order of ids.
        n += sim_is_valid_player_id(id) ? 1 : 0;
    }
    const SquadRecord& squad = sim_state().own.squad;
    int32_t out = 0;
    for (int32_t i = 0; i < kSimSquadSlots && out < n; ++i) {
        const SquadMember& m = squad.members[i];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        bool listed = false;
        for (int32_t id : ids) {
            listed = listed || id == m.player_id;
        }
        if (!listed) {
            continue;
        }
        PlayerListEntry& e = entries[out++];
        std::memcpy(&e.member, &m, sizeof e.member);
        e.club_id = squad.club_id;
    }
    return out;
}

bool MenuCtrl_GrowthList::Accept(const SquadMember& m) {
    if (kind_ != kCamp) {
        return true;
    }
    // A camp member needs a camp record with a nonzero camp id and neither flag of kOffCampList.
    return sim_member_camp_record(SlotOf(m.player_id)).camp_id != 0 &&
           (m.flags & kOffCampList) == 0;
}

int32_t MenuCtrl_GrowthList::CommentOf(const PlayerListEntry& e) const {
    const int32_t player = e.member.player_id;
    const int32_t slot = SlotOf(player);
    switch (kind_) {
        case kSelections:
            return growth_comment::SelectionComment(sim_selection_category(player));
        case kCamp: {
            const int32_t camp = sim_member_camp_record(slot).camp_id;
            return growth_comment::CampComment(camp != 0 ? sim_camp_master(camp) : nullptr);
        }
        case kCompetition: {
            // The competition comes from the member's own slot, so two rows may be judged on
            // different competitions. No competition or no record in it gives kNone.
            const int32_t competition = sim_member_recorded_competition(slot);
            const PlayerCompetitionRecord* r =
                competition != 0 ? sim_player_competition_record_of(competition, e.club_id, player)
                                 : nullptr;
            if (r == nullptr) {
                return growth_comment::kNone;
            }
            // No award winners are passed for this kind, and the threshold differs from the one
            // the competition list uses.
            return growth_comment::CompetitionComment(
                *r, growth_comment::CompetitionMatches(competition), player, nullptr,
                growth_comment::kKindThreshold);
        }
        case 4:
        case 5:
            return growth_comment::AwardComment(player, {awardD_, awardA_, awardB_, awardC_},
                                                eleven_);
        default:
            return growth_comment::kDefault;
    }
}

void MenuCtrl_GrowthList::OnCursor(int32_t row) {
    if (row < 0 || row == rowShown_ || row >= count_) {
        return;
    }
    rowShown_ = row;
    SetMessageOnce(&table_, CommentOf(entries_[row]));
}

void MenuCtrl_GrowthList::OnCardShown(const PlayerListEntry& entry) {
    if (kind_ != kCamp) {
        return;
    }
    auto* card = dynamic_cast<GrowthPlayerCard*>(GetScreen(handles_[kCard]));
    if (card == nullptr) {
        return;
    }
    // The camp figures change what the card shows, so a refresh is requested after them.
    card->ShowCampGrowth(sim_member_camp_record(SlotOf(entry.member.player_id)));
    card->RequestRefresh();
}
