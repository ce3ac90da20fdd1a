/*
 * Judges a member by a fixed set of numbered criteria and picks one that he meets. Career gathers
 * what a test needs from the squad slot, the master rows and the slot's statistics record, and
 * holds() reads only through it. The three sim_career_ functions raise byte counters in that same
 * record, which the tests later read back as seasons, titles and level rises. They touch a record
 * only when the id stored in it matches the player now in the slot.
 */
#include "standard/sim/sim_award_comment.h"

#include "standard/core/ByteOrder.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

namespace {

// The member of an own slot with his master row, its profile block and his career record.
struct Career {
    // Members are initialised in the order they are declared below, not in the order of this list.
    // Keep m before master and line, and master before profile, because each is computed from the
    // earlier one.
    explicit Career(int slot)
        : m(sim_state().own.squad.members[sim_clamped_index(slot, kSimSquadSlots)]),
          master(sim_player_master(m.player_id)),
          profile(sim_player_extension(master)),
          record(sim_own_member_stats(slot)),
          line(sim_position_line(m.position)) {}

    // Reads an unsigned 16-bit little-endian value, so these counts run to 65535, while the fields
    // read straight from record are single bytes and stop at 255.
    int count(int offset) const { return LeU16(record + offset); }
    int seasons() const { return record[kSimSeasonClubSeasons]; }
    int apps() const { return count(kSimSeasonAppearances); }
    int goals() const { return count(kSimSeasonGoals); }
    int assists() const { return count(kSimSeasonAssists); }
    int rating() const { return record[kSimSeasonRating]; }
    int reds() const { return count(kSimSeasonCountB); }
    int injuries() const { return count(kSimSeasonInjuries); }
    int peak(int p) const { return record[kSimSeasonPeaks + p]; }
    // All three counters must pass: at least five major titles, five others and three of
    // competition 7. A competition 7 win raises the major counter too, so those three also count
    // towards the five.
    bool titles() const {
        return record[kSimSeasonMajorTitles] > 4 && record[kSimSeasonOtherTitles] > 4 &&
               record[kSimSeasonLeague7Titles] > 2;
    }
    // Gives byte access to the master row for criteria that test a value by its offset in the row.
    // It therefore depends on the exact layout of PlayerMaster.
    int masterByte(int offset) const { return reinterpret_cast<const uint8_t*>(master)[offset]; }
    int height() const { return master->height_cm; }
    bool style(int n) const { return sim_member_knows_style(m, n); }
    bool styleGrade(int g) const { return sim_member_has_style(m, 0, g); }
    bool trait(int code) const { return sim_player_has_trait(master, code); }
    bool full() const { return sim_player_has_full_traits(master); }
    int level() const { return sim_member_level(m); }

    // A reference into the live squad state, like the pointers below, so a Career is meant for
    // immediate use and not for keeping across squad changes.
    const SquadMember& m;
    const PlayerMaster* master;
    const PlayerExtension* profile;
    const uint8_t* record;
    int line;
};

constexpr int kKeeper = 0;
constexpr int kDefence = 1;
constexpr int kMidfield = 2;
constexpr int kAttack = 3;

// Counts slots of play_styles, not distinct styles, by comparing the 32-bit value at offset 4 of
// each style's master row with the grade.
int styleGradeCount(const SquadMember& m, int grade) {
    int n = 0;
    for (int32_t style : m.play_styles) {
        n += LeI32(sim_play_style_master(style) + 4) == grade ? 1 : 0;
    }
    return n;
}

// Each case stands alone and several can hold for one member, which is why the caller collects
// them all before choosing. Cases 1 to 22 each demand a position line; from 23 on only 30, 31, 51
// and 52 do, so the others can fit a player of any line.
bool holds(int c, const Career& k) {
    const SquadMember& m = k.m;
    const int line = k.line;
    switch (c) {
        case 1:
            return line == kAttack && k.rating() > 61 && k.goals() >= 200;
        case 2:
            return line == kMidfield && k.rating() > 61 && k.goals() >= 100 && k.assists() >= 50;
        case 3:
            return line == kDefence && k.rating() >= 60 && k.styleGrade(2);
        case 4:
            return line == kKeeper && k.rating() >= 60 && k.styleGrade(1);
        case 5:
            return line == kAttack && k.goals() >= 500 && k.style(42);
        case 6:
            return line == kAttack && k.goals() >= 400 && k.style(41);
        case 7:
            return line == kAttack && k.goals() >= 350 && k.style(46);
        case 8:
            return line == kAttack && k.goals() >= 300 && k.style(45) && k.rating() > 64;
        case 9:
            return line == kAttack && k.goals() >= 300 && k.style(44) &&
                   sim_country_master(k.master->country_id)->continent == 1;
        case 10:
            return line == kMidfield && k.goals() >= 200 && k.assists() >= 150 && k.style(51);
        case 11:
            return line == kMidfield && k.assists() >= 200 && k.style(53) && k.trait(6);
        case 12:
            return line == kMidfield && k.apps() >= 300 && (k.style(49) || k.style(50)) &&
                   k.trait(6);
        case 13:
            return line == kMidfield && k.peak(22) > 84 && k.peak(24) > 84 &&
                   (k.style(55) || k.style(56));
        case 14:
            return line == kMidfield && k.peak(22) >= 90 && k.style(58);
        case 15:
            return line == kDefence && k.rating() > 64 && (k.style(69) || k.style(70)) &&
                   k.trait(6);
        case 16:
            return line == kDefence && k.rating() > 64 && k.peak(13) > 84 && k.style(68);
        case 17:
            return line == kDefence && k.rating() > 64 && k.style(71) && k.trait(6);
        case 18:
            return line == kDefence && k.assists() >= 100 && k.peak(19) > 84 && k.style(65);
        case 19:
            return line == kDefence && k.peak(26) > 84 && k.style(66);
        case 20:
            return line == kKeeper && k.peak(25) >= 50 && k.style(75);
        case 21:
            return line == kKeeper && k.height() >= 195 && k.style(73);
        case 22:
            return line == kKeeper && k.peak(15) >= 90 && k.style(74);
        case 23:
            // Goals or assists suffice here: 90 goals with 100 assists passes, and so do 250 goals
            // with none, given the level and the trait.
            return (k.goals() >= 250 || k.assists() >= 100) && k.level() >= 12 && k.trait(4);
        case 24:
            return k.goals() >= 250 && (m.growth_curve == 0 || m.growth_curve == 1) &&
                   k.level() >= 12 && k.full();
        case 25:
            return k.apps() >= 300 && k.rating() > 64 && k.level() >= 12 &&
                   (m.flags & 0x200000u) != 0;
        case 27:
            return k.style(46) && k.goals() >= 300 && k.height() <= 170;
        case 28:
            return k.peak(24) >= 90 && k.style(69) && k.height() >= 190;
        case 29:
            return k.assists() >= 150 && k.style(53) && k.trait(6) && k.titles();
        case 30:
            return line == kDefence && k.style(72) && k.trait(6) && k.titles();
        case 31:
            return (line == kAttack || line == kMidfield) && k.goals() >= 250 && k.style(52) &&
                   k.trait(6) && k.titles();
        case 32:
            return k.peak(9) >= 90 && k.peak(10) >= 90 && k.style(53) &&
                   LeI32(reinterpret_cast<const uint8_t*>(k.master) + 20) > 0;
        case 33:
            return k.masterByte(32) >= 5 && k.record[kSimSeasonLevelUps] > 7;
        case 34:
            return k.peak(19) > 84 && k.profile->engine_values[2] > 3 && k.style(52);
        case 35:
            return k.apps() >= 600 && k.profile->extra_a > 3;
        case 36:
            return k.goals() >= 400 && k.peak(19) >= 90 && k.style(52) && k.full();
        case 37:
            return k.goals() >= 300 && k.peak(25) >= 85 && k.trait(2);
        case 38:
            return k.goals() >= 250 && k.injuries() >= 10 && k.profile->extra_a == 0;
        case 39:
            return k.master->country_id == 1 && k.height() < 166 && k.peak(19) >= 90 && k.style(46);
        case 40:
            return k.reds() >= 50;
        case 44:
            return k.masterByte(25) >= 90 && k.level() >= 12 && k.full();
        case 45:
            return k.goals() >= 350 && k.profile->player_kind == 3 && k.style(48);
        case 46:
            // Every bit of the mask must be set, the low eight and bit 16. Case 52 differs in
            // asking for just one bit of its mask.
            return (m.flags & 0x100ffu) == 0x100ffu;
        case 51:
            return line == kAttack && k.goals() >= 350 &&
                   (k.peak(49) >= 85 || k.peak(52) >= 85 || k.peak(54) >= 85) &&
                   k.profile->player_kind == 4;
        case 52:
            return line == kAttack && k.goals() >= 300 &&
                   (m.flags & (0x20u | 0x40u | 0x2000000u | 0x4000000u)) != 0;
        case 53:
            // Three slots of grade 2 are needed, whereas styleGrade(2) in case 3 asks a yes or no
            // question.
            return styleGradeCount(m, 2) >= 3;
        case 54:
            return k.master->country_id != 1 && (k.goals() >= 250 || k.assists() >= 150) &&
                   k.level() >= 12;
        default:  // 0, 26, 41..43 and 47..50 never hold
            return false;
    }
}

// Returns a reference into the stored record, so raise() changes the career itself and not a copy.
uint8_t& careerByte(int slot, int offset) {
    return sim_own_member_stats(slot)[offset];
}

void raise(uint8_t& b) {
    // Stops at 255, since a wrap to 0 would wipe out a long career and make the threshold tests
    // fail again.
    if (b < 255) {
        ++b;
    }
}

// The record begins with the id of the player it belongs to. A slot that is empty or whose record
// belongs to someone else fails, so nobody earns seasons or titles on another player's record. The
// slot is used as an index unchecked, so callers must pass one in range.
bool careerKept(int slot) {
    const int32_t id = sim_state().own.squad.members[slot].player_id;
    return sim_is_valid_player_id(id) && LeI32(sim_own_member_stats(slot)) == id;
}

}  // namespace

bool sim_award_comment_holds(int c, int slot) {
    // Both ranges are checked before a Career is built. Unlike the pick, this asks for no minimum
    // number of seasons.
    if (!sim_is_index(c, kSimAwardComments) || !sim_is_index(slot, kSimSquadSlots)) {
        return false;
    }
    return holds(c, Career(slot));
}

int sim_award_comment_pick(int* category, int player) {
    const SquadRecord& squad = sim_state().own.squad;
    // Membership is settled before the slot lookup, so the slot used below belongs to this player.
    if (!sim_is_valid_player_id(player) || sim_squad_lacks_player(squad, player)) {
        return 0;
    }
    const int slot = sim_squad_slot_of_player(squad, player);
    const Career career(slot);
    if (career.seasons() < 5) {
        return 0;
    }
    // There is one place for each category, so the list cannot overflow even if every criterion
    // held.
    int list[kSimAwardComments];
    int n = 0;
    for (int c = 0; c < kSimAwardComments; ++c) {
        if (holds(c, career)) {
            list[n++] = c;
        }
    }
    // This return also keeps the remainder below from dividing by zero.
    if (n == 0) {
        return 0;
    }
    // The choice depends only on the step seed, the player and the list, so asking again with the
    // same values gives the same answer. With seed 100, player 7 and four fitting categories, 107
    // % 4 = 3 takes the last of them.
    const uint32_t pick =
        (sim_step_seed() + static_cast<uint32_t>(player)) % static_cast<uint32_t>(n);
    // A caller that only wants to know whether some category fits may pass null.
    if (category != nullptr) {
        *category = list[pick];
    }
    return 1;
}

void sim_career_season_start() {
    // The first year adds nothing, so the count grows from the second season start onwards.
    if (sim_state().date.year_index == 0) {
        return;
    }
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (careerKept(s)) {
            raise(careerByte(s, kSimSeasonClubSeasons));
        }
    }
}

void sim_career_title(int competition) {
    const bool league = competition == 1 || competition == 2 || competition == 7 ||
                        competition == 8 || competition == 9;
    // The grade is looked up only for competitions outside the five listed ones, which are major
    // whatever their grade.
    const bool major = league || sim_competition_master(competition)->grade > 2;
    for (int s = 0; s < kSimSquadSlots; ++s) {
        if (!careerKept(s)) {
            continue;
        }
        raise(careerByte(s, major ? kSimSeasonMajorTitles : kSimSeasonOtherTitles));
        // Raised in addition to the major counter, so one win of competition 7 moves two counters.
        if (competition == 7) {
            raise(careerByte(s, kSimSeasonLeague7Titles));
        }
    }
}

void sim_career_level_up(int slot) {
    // The range test must come first, because careerKept() indexes the squad with the slot
    // directly.
    if (sim_is_index(slot, kSimSquadSlots) && careerKept(slot)) {
        raise(careerByte(slot, kSimSeasonLevelUps));
    }
}
