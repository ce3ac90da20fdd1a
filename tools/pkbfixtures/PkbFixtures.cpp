/*
 * Builds matching test data for two squads of 23 players: a world of simulation tables and a match
 * record that refers to the same player ids. Values come from small formulas on side, member and
 * slot, so each run gives the same data and neighbouring fields tend to differ. LoadedMatchWorld
 * packs the world into an archive and keeps it loaded in the resident slot for as long as the
 * object lives.
 */
#include "tools/pkbfixtures/PkbFixtures.h"

#include <cstring>
#include <stdexcept>

#include "standard/sim/sim_master.h"
#include "standard/sim/sim_work.h"

namespace pkbfixtures {

// With kBench this names each squad member 0..22 exactly once, so a change to one list needs a
// matching change in the other.
const int32_t kStarters[11] = {3, 0, 5, 1, 7, 2, 9, 4, 11, 6, 8};
const int32_t kBench[12] = {10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
const int32_t kEntryCodes[11] = {0, 1, 2, 2, 3, 4, 5, 6, 6, 10, 11};
// Swaps neighbours and leaves 0 in place: 1 with 2, 3 with 4, up to 9 with 10. Applying it twice
// gives the original order.
const int32_t kPlaceMap[11] = {0, 2, 1, 4, 3, 6, 5, 8, 7, 10, 9};

int PlayerId(int side, int member) {
    // Gives 46 ids in a row: side 0 takes the first 23, and side 1 member 2 is kFirstPlayerId +
    // 25.
    return kFirstPlayerId + side * 23 + member;
}

std::array<uint8_t, 13> EngineGrades(int side, int member) {
    std::array<uint8_t, 13> g{};
    // The two master grades within the ranges the foul and sanction tables read (0..6, 0..7).
    g[0] = static_cast<uint8_t>(member % 7);           // master grade 12
    g[1] = static_cast<uint8_t>((member + side) % 8);  // master grade 13
    // Entries 2 and 3 stay zero. The rest run from 0 to 4: for side 1, member 3, entry 4 is (3 + 1
    // + 4) % 5 = 3.
    for (int i = 4; i < 13; ++i) {
        g[i] = static_cast<uint8_t>((member + side + i) % 5);
    }
    return g;
}

std::array<int32_t, 5> StyleCodes(int style) {
    switch (style) {
        case 1:
            return {28, 0, 0, 0, 0};
        case 2:
            return {0, 33, 0, 40, 0};
        case 3:
            return {7, 0, 9, 0, 11};
        case 4:  // codes outside the skill table around one skill of kind 38
            return {52, -1, 200, 0, 33};
        case 5:
            return {33, 33, 33, 33, 33};
        default:
            return {0, 0, 0, 0, 0};
    }
}

// Extends the default world with the 46 players and a style table. It throws if an id is already
// taken, since a duplicate would make it unclear which player a squad member means.
simtables::World MatchWorld() {
    simtables::World w = simtables::defaultWorld();
    for (const simtables::Player& p : w.players) {
        if (p.id >= kFirstPlayerId && p.id < kFirstPlayerId + 46) {
            throw std::logic_error("pkbfixtures: player ids taken");
        }
    }
    for (int s = 0; s < 2; ++s) {
        for (int m = 0; m < 23; ++m) {
            simtables::Player p{PlayerId(s, m), 1, 0, 20 + m, m % 13, m + 1, 0, 0, 0, 0, 50, false};
            const std::array<uint8_t, 13> g = EngineGrades(s, m);
            p.engine_grades.assign(g.begin(), g.end());
            w.players.push_back(p);
        }
    }
    // Each 44-byte row starts with the words id and id % 3. The five codes fill bytes 24 to 43,
    // the end of the row, and the bytes between stay zero.
    simtables::RawTable styles;
    styles.row_size = 44;
    for (int id = 0; id < kStyleIds; ++id) {
        std::vector<uint8_t> row(44, 0);
        const int32_t words[2] = {id, id % 3};
        std::memcpy(row.data(), words, sizeof words);
        const std::array<int32_t, 5> codes = StyleCodes(id);
        std::memcpy(row.data() + 24, codes.data(), sizeof(int32_t) * 5);
        styles.rows.push_back(row);
    }
    w.raw[30] = styles;
    return w;
}

void BuildMatchData(MatchData* out) {
    // Whatever is not set below is zero, padding included, so two records built this way compare
    // equal byte by byte. This needs MatchData to be a plain record.
    std::memset(out, 0, sizeof *out);
    for (int s = 0; s < 2; ++s) {
        SquadRecord& squad = out->squads[s];
        squad.club_id = 1 + s;
        squad.manager.staff_id = s == 0 ? 3 : 6;  // managers of the default world
        for (int m = 0; m < 23; ++m) {
            SquadMember& member = squad.members[m];
            // The same PlayerId as in MatchWorld, so every member has a player row there; the age,
            // number and position formulas match it as well.
            member.player_id = PlayerId(s, m);
            member.age = static_cast<uint8_t>(20 + m);
            member.exp_grade = static_cast<uint8_t>(m % 4);
            member.shirt_number = static_cast<uint8_t>(m + 1);
            member.natural_position = m % 13;
            member.position = m % 13;
            for (int i = 0; i < 55; ++i) {
                // Stays within 40..89 and moves on by 3 from one parameter to the next: side 0,
                // member 0 starts 40, 43, 46.
                member.params[i] = static_cast<uint8_t>(40 + (i * 3 + m + s) % 50);
            }
            member.match_state = 1;
            member.play_style_index = static_cast<uint8_t>(m % 5);
            for (int k = 0; k < 5; ++k) {
                // Cycles through styles 0..3, so member 3 gets 3, 0, 1, 2, 3, with one style
                // repeated.
                member.play_styles[k] = (m + k) % 4;
            }
            member.mood = 0;  // the condition word 0..4
        }
        squad.active_lineup = 0;
        // Set 0 is the one filled because active_lineup selects it.
        LineupSet& set = squad.lineups[0];
        std::memcpy(set.starters, kStarters, sizeof set.starters);
        std::memcpy(set.bench, kBench, sizeof set.bench);
        for (int l = 0; l < 5; ++l) {
            for (int k = 0; k < 23; ++k) {
                // Each list is a rotation of 0..22, two places further than the one before: list 1
                // runs 2, 3 and so on to 22, 0, 1.
                set.order_lists[l][k] = (k + 2 * l) % 23;
            }
        }
        for (int t = 0; t < 3; ++t) {
            TacticRecord& tactic = set.tactics[t];
            tactic.formation_id = 2 + t;
            for (int k = 0; k < 11; ++k) {
                tactic.entries[k].position = kEntryCodes[k];
                tactic.entries[k].column = static_cast<uint8_t>(k + 5);
                tactic.entries[k].row = static_cast<uint8_t>(k + 2);
                tactic.place_map[k] = kPlaceMap[k];
            }
            for (int i = 0; i < 6; ++i) {
                tactic.settings[i] = static_cast<uint8_t>(i + t);
            }
        }
        set.active_tactic = 0;
    }
    PkbMatchInfoRecord& info = out->info;
    info.infoCode = 7;
    info.tieRules[5] = 1;  // extra time
    info.tieRules[6] = 1;  // shoot-out
    info.infoByteA = 3;
    info.infoByteB = 4;
    info.infoWordC = 1;
    // The teams' first and second counts (the players' reaction levels).
    info.counts[0][0] = 12000;
    info.counts[0][1] = 6000;
    info.counts[1][0] = 8000;
    info.counts[1][1] = 3000;
}

LoadedMatchWorld::LoadedMatchWorld() : block_(kSimArchiveCapacity / 4) {
    // The simulation state is cleared before the load, so nothing from an earlier test carries
    // over.
    sim_state_clear();
    // The archive is built once, at the first construction, and shared by later objects; every
    // load starts from the same bytes.
    static const std::vector<uint8_t> archive = simtables::buildArchive(MatchWorld());
    // A failed load does not throw; its result is kept in status_.
    status_ = sim_archive_load(kSimResidentSlot, block_.data(), kSimArchiveCapacity, archive.data(),
                               static_cast<uint32_t>(archive.size()));
}

// The slot is released in the destructor's body, which runs before block_ is destroyed, so the
// archive's memory still exists at that point.
LoadedMatchWorld::~LoadedMatchWorld() {
    sim_archive_release(kSimResidentSlot);
}

}  // namespace pkbfixtures
