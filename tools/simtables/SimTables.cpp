/*
 * Builds a synthetic set of game tables from a World description and packs them into one gzip
 * archive. A table is a byte vector that starts with its 32-bit row count, followed by fixed-size
 * rows; some tables carry extra blocks behind the rows, reached through offsets stored relative to
 * the owning row. buildTables gives every table filler content, replaces the tables it has values
 * for, and lays the world's raw tables over the result last. packContainer then arranges them by
 * archive entry behind an offset list, and gzip compresses the whole. The world makers only fill
 * in a World, so bad ids surface later, as exceptions from buildTables.
 */
#include "tools/simtables/SimTables.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "standard/sim/sim_master.h"

namespace simtables {

namespace {

// Row size in bytes and row count of one table, without the 4-byte count in front of the rows.
struct Shape {
    int size;
    int rows;
};

// Rows written by default (at least what the readers clamp to).
int rowsWritten(int t) {
    // A number changed here reaches the archive only for tables that stay filler or that ask
    // shapeOf for their rows. Tables built with literal counts in buildTables or its helpers, such
    // as 0, 1 and 90, have to be changed there as well. The counts for 42..53 match the pairings:
    // 4 clubs need 6 rows for a single round and 12 for a double one, 20 clubs need 190 and 380.
    switch (t) {
        case 0:
            return 238;
        case 1:
            return 14320;
        case 2:
            return 679;
        case 3:
            return 308;
        case 4:
            return 126;
        case 5:
            return 5;
        case 6:
            return 4;
        case 7:
            return 13;
        case 8:
            return 20;
        case 9:
            return 13;
        case 10:
            return 36;
        case 11:
        case 12:
        case 13:
            return 20;
        case 14:
            return 4;
        case 15:
            return 4;
        case 16:
        case 18:
        case 19:
            return 4;
        case 17:
            return 4;
        case 20:
            return 2;
        case 22:
            return 8;
        case 23:
            return 24;
        case 24:
            return 8;
        case 25:
        case 26:
            return 8;
        case 27:
            return 16;
        case 28:
        case 29:
            return 16;
        case 30:
            return 16;
        case 32:
            return 47;
        case 33:
            return 30;
        case 34:
            return 48;
        case 35:
            return 1351;
        case 36:
            return 8;
        case 37:
            return 8;
        case 38:
            return 65;
        case 39:
            return 8;
        case 40:
            return 8;
        case 41:
            return 238;
        case 42:
            return 6;
        case 43:
            return 12;
        case 44:
            return 28;
        case 45:
            return 56;
        case 46:
            return 45;
        case 47:
            return 90;
        case 48:
            return 66;
        case 49:
            return 132;
        case 50:
            return 153;
        case 51:
            return 306;
        case 52:
            return 190;
        case 53:
            return 380;
        case 54:
            return 8;
        case 55:
            return 4;
        case 56:
            return 8;
        case 57:
            return 8;
        case 58:
            return 17;
        case 59:
            return 14;
        case 60:
        case 62:
            return 9;
        case 61:
            return 8;
        case 63:
            return 100;
        case 64:
        case 67:
            return 8;
        case 65:
            return 8;
        case 68:
            return 16;
        case 70:
            return 8;
        case 71:
        case 72:
        case 75:
            return 4;
        case 73:
            return 8;
        case 74:
            return 6;
        case 76:
            return 6;
        case 77:
            return 9;
        case 78:
            return 13;
        case 79:
            return 3;
        case 80:
            return 13;
        case 83:
            return 4;
        case 84:
            return 4;
        case 87:
        case 88:
        case 89:
            return 36;
        case 90:
            return 614;
        case 91:
            return 4;
        case 92:
            return 4;
        case 93:
        case 94:
            return 4;
        case 95:
        case 96:
        case 97:
        case 98:
        case 99:
        case 100:
            return 8;
        case 103:
            return 8;
        case 104:
        case 105:
        case 106:
            return 8;
        case 108:
            return 4;
        case 109:
            return 16;
        case 110:
            return 16;
        default:
            return 1;  // unread tables and tables read as a whole
    }
}

// The row size the game's reader uses (4 for the tables it never reads by row), and the rows
// written.
Shape shapeOf(int t) {
    const SimTableShape& game = sim_master_table_shape(t);
    const int size = game.row_size != 0 ? static_cast<int>(game.row_size) : 4;
    // The larger count wins, so a table is never shorter than the minimum the game's reader
    // reports, even when the list above has a smaller number.
    const int rows = std::max(rowsWritten(t), static_cast<int>(game.min_rows));
    return {size, rows};
}

// Keeps only the low byte, so -1 is stored as 255 and 256 as 0. The at() call throws
// std::out_of_range for a position past the table.
void put8(std::vector<uint8_t>& b, size_t at, int v) {
    b.at(at) = static_cast<uint8_t>(v);
}

void put16(std::vector<uint8_t>& b, size_t at, int v) {
    const uint16_t x = static_cast<uint16_t>(v);
    // The check has to cover the whole value, because operator[] and memcpy below test nothing
    // themselves. In a 10-byte table position 8 is the last one accepted.
    if (at + 2 > b.size()) {
        throw std::out_of_range("simtables: write past a table");
    }
    std::memcpy(&b[at], &x, 2);
}

// Takes 64 bits so that differences of offsets can be passed without a cast, and stores the low 32
// in the machine's own byte order. A negative value keeps its two's complement pattern.
void put32(std::vector<uint8_t>& b, size_t at, int64_t v) {
    const uint32_t x = static_cast<uint32_t>(v);
    if (at + 4 > b.size()) {
        throw std::out_of_range("simtables: write past a table");
    }
    std::memcpy(&b[at], &x, 4);
}

// A table of `rows` zero rows; row r starts at 4 + r * size.
std::vector<uint8_t> blank(int size, int rows) {
    // The cast comes before the multiplication so that the product is computed in size_t. With
    // 60-byte rows and 14,320 of them the vector is 859,204 bytes long.
    std::vector<uint8_t> t(4 + static_cast<size_t>(size) * rows, 0);
    put32(t, 0, rows);
    return t;
}

// Skips the 4-byte row count: row 0 starts at 4, and row 3 of a 60-byte table at 184. It knows
// nothing of the table itself, so the size passed must be the one the table was built with.
size_t rowAt(int size, int r) {
    return 4 + static_cast<size_t>(size) * r;
}

// Filler rows: each row's first byte (or word when there is room) is its index, so a reader of
// the wrong row or table is seen in tests.
std::vector<uint8_t> filler(int table) {
    const Shape s = shapeOf(table);
    std::vector<uint8_t> t = blank(s.size, s.rows);
    for (int r = 0; r < s.rows; ++r) {
        // Rows under four bytes have no room for a word, so they get one byte, and their index
        // starts again at 0 after row 255.
        if (s.size >= 4) {
            put32(t, rowAt(s.size, r), r);
        } else {
            put8(t, rowAt(s.size, r), r);
        }
    }
    return t;
}

// Turns a grid character into a position code: '0'..'9' give 0..9 and 'a'..'c' give 10..12. Any
// other character, '.' included, gives -1 for a cell that belongs to no position.
int codeOf(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'c')
        return 10 + (c - 'a');
    return -1;
}

// Round-robin pairings of n clubs by the circle method; the double round adds the return legs.
std::vector<uint8_t> pairings(int n, bool twice, int rowsWanted) {
    std::vector<std::pair<int, int>> pairs;
    // An odd n gets one dummy club, numbered n, so that the ring splits into pairs. Whoever meets
    // the dummy has no match in that round.
    const int m = n % 2 == 0 ? n : n + 1;
    std::vector<int> ring(m);
    for (int i = 0; i < m; ++i)
        ring[i] = i;
    for (int round = 0; round < m - 1; ++round) {
        for (int i = 0; i < m / 2; ++i) {
            const int a = ring[i];
            const int b = ring[m - 1 - i];
            // Drops the pairs with the dummy club. When n is even, both numbers are below n and
            // nothing is dropped.
            if (a < n && b < n) {
                // The order within a pair flips every other round; otherwise club 0, which never
                // leaves ring[0], would come first in all its matches. For n = 4 the rounds are
                // (0,3) (1,2), then (2,0) (1,3), then (0,1) (2,3).
                pairs.push_back(round % 2 == 0 ? std::make_pair(a, b) : std::make_pair(b, a));
            }
        }
        // Turns the ring by one place around the fixed ring[0]: 0 1 2 3 becomes 0 3 1 2. The last
        // entry is saved first because the shift overwrites it, and the shift runs from the back
        // so that no value is copied twice.
        const int last = ring[m - 1];
        for (int i = m - 1; i > 1; --i)
            ring[i] = ring[i - 1];
        ring[1] = last;
    }
    if (twice) {
        // The length is taken before the loop because the loop appends to the same vector; testing
        // against the live size would never end.
        const size_t single = pairs.size();
        for (size_t i = 0; i < single; ++i)
            pairs.push_back({pairs[i].second, pairs[i].first});
    }
    std::vector<uint8_t> t = blank(2, rowsWanted);
    // Surplus pairs are cut off, and if there are fewer pairs than rows the remaining rows stay
    // zero.
    for (int k = 0; k < rowsWanted && k < static_cast<int>(pairs.size()); ++k) {
        put8(t, rowAt(2, k), pairs[k].first);
        put8(t, rowAt(2, k) + 1, pairs[k].second);
    }
    return t;
}

std::vector<uint8_t> formationTable(const World& w, int players, int table) {
    // One row per formation id, 36 in all, each with 11 pairs of bytes for column and row on the
    // pitch grid. That makes the 22 bytes of a row.
    std::vector<uint8_t> t = blank(22, 36);
    const auto it = w.formations.find(players);
    // A player count without formations gives a full-length table of zeros, not an error. The test
    // for an empty list also keeps the modulo below from dividing by zero.
    if (it == w.formations.end() || it->second.empty()) {
        return t;
    }
    for (int id = 0; id < 36; ++id) {
        // The given formations repeat until the 36 ids are used up. With three of them, id 0 takes
        // the first, id 4 the second and id 35 the third.
        const auto& cells = it->second[id % it->second.size()];
        for (int i = 0; i < 11; ++i) {
            // A formation with fewer than 11 cells is filled up with (0, 0), and cells past the
            // eleventh are ignored.
            const auto cell = i < static_cast<int>(cells.size()) ? cells[i] : std::make_pair(0, 0);
            put8(t, rowAt(22, id) + 2 * i, cell.first);
            put8(t, rowAt(22, id) + 2 * i + 1, cell.second);
        }
    }
    (void)table;
    return t;
}

std::vector<uint8_t> playersTable(const World& w) {
    constexpr int kRows = 14320;
    constexpr int kRow = 60;
    constexpr int kExt = 108;
    std::vector<uint8_t> t = blank(kRow, kRows);
    // The extension blocks start right behind the last row, at 859,204. The row count in the
    // header does not include them, so they can be reached only through the offset in each
    // player's row.
    const size_t extBase = t.size();
    size_t owned = 0;
    // Counts the players with a block of their own first, so the vector grows once to its final
    // size and all offsets below stay inside it.
    for (const Player& p : w.players) {
        owned += p.extension_of == 0 ? 1 : 0;
    }
    t.resize(extBase + static_cast<size_t>(kExt) * owned, 0);
    // Offset of the extension used by each player id. Zero can mean "not seen yet" because a real
    // block never starts before extBase.
    std::vector<size_t> extOf(kRows, 0);
    size_t next = extBase;
    for (const Player& p : w.players) {
        if (p.id < 1 || p.id >= kRows) {
            throw std::invalid_argument("simtables: player id outside 1..14319");
        }
        const size_t row = rowAt(kRow, p.id);
        size_t ext = next;
        // A sharing player must come after the player named, in the order of w.players, because
        // extOf is filled along the way. Naming a player who shares in turn also works: both end
        // up at the same block.
        if (p.extension_of != 0) {
            if (p.extension_of < 1 || p.extension_of >= kRows || extOf[p.extension_of] == 0) {
                throw std::invalid_argument("simtables: a shared extension of no earlier player");
            }
            ext = extOf[p.extension_of];
        } else {
            next += kExt;
        }
        extOf[p.id] = ext;
        put32(t, row + 0, p.id);
        put32(t, row + 4, p.country);
        // A domestic value of zero or more is stored as given. A negative one leaves the decision
        // to the country: 1 for country 1, otherwise 0.
        put8(t, row + 16, p.domestic >= 0 ? p.domestic : p.country == 1 ? 1 : 0);
        put8(t, row + 17, p.age);
        put8(t, row + 24, 170 + p.id % 25);
        put32(t, row + 28, p.club);
        put8(t, row + 32, p.grade);
        // The flag needs both a club and start_roster, so an unattached player gets 0 whatever
        // start_roster says.
        put8(t, row + 33, p.club != 0 && p.start_roster ? 1 : 0);
        put32(t, row + 36, p.position);
        put8(t, row + 40, p.shirt);
        put32(t, row + 44, 1000 + p.id);
        // The offset counts from the start of the player's row, not of the table. If player 1 owns
        // the first block, his row is at 64 and the block at 859,204, so 859,140 is stored.
        put32(t, row + 56, static_cast<int64_t>(ext) - static_cast<int64_t>(row));
        // The block was already filled by its owner. Going on would overwrite the owner's values
        // with those of the sharing player.
        if (p.extension_of != 0) {
            continue;
        }
        put32(t, ext + 0, p.growth_curve);
        put8(t, ext + 4, p.home_cell);
        put32(t, ext + 8, p.id % 5);
        put8(t, ext + 16, 40 + p.id % 50);
        put8(t, ext + 18, 40 + p.id % 40);
        put8(t, ext + 20, 40 + p.id % 30);
        for (int i = 0; i < 5; ++i) {
            // Used only when the player lists no traits: full_traits gives the codes 1 to 5,
            // otherwise the first slot gets 1 and the rest 0. A given list is copied instead,
            // padded with 0 up to five and cut after the fifth.
            const int code = p.full_traits ? i + 1 : (i == 0 ? 1 : 0);
            put32(t, ext + 28 + 4 * i,
                  p.traits.empty()                        ? code
                  : i < static_cast<int>(p.traits.size()) ? p.traits[i]
                                                          : 0);
        }
        // Has to run after the three single bytes above, since it covers bytes 12..24 of the block
        // and given grades must win. The grades at index 4, 6 and 8 replace the bytes at 16, 18
        // and 20.
        for (size_t i = 0; i < p.engine_grades.size() && i < 13; ++i) {
            put8(t, ext + 12 + i, p.engine_grades[i]);
        }
        put32(t, ext + 48, p.play_style);
        for (int i = 0; i < 55; ++i) {
            const auto given = p.params.find(i);
            // A parameter given in params is stored as it is, without the limits 1..99. Otherwise
            // base_value is spread by -10..+10: with base 50, player 5 gets 50 + (21 + 5) % 21 -
            // 10 = 45 for parameter 3.
            put8(t, ext + 52 + i,
                 given != p.params.end()
                     ? given->second
                     : std::min(99, std::max(1, p.base_value + (i * 7 + p.id) % 21 - 10)));
        }
    }
    return t;
}

// The dispatch phase of each event type in our sample, chosen from what each handler reads (not
// the game's data): the match-day types after the match part (12), the types of a month's first
// step at the month start (8), the secretary change at the selection (24), every other type near
// the end of a step's season work (18), when the step's member bits and notices are all set.
int samplePhase(int type) {
    // buildTables asks for every type from 0 to 613 and stores the answer at byte 8 of that type's
    // row in table 90, so a new case here needs no change elsewhere.
    switch (type) {
        case 1:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
        case 15:
        case 16:
        case 17:
        case 19:
        case 21:
        case 311:
        case 313:
        case 314:
        case 315:
        case 317:
        case 329:
        case 352:
        case 358:
        case 361:
        case 365:
        case 371:
        case 387:
        case 398:
        case 399:
        case 400:
        case 411:
        case 413:
        case 414:
        case 415:
        case 416:
        case 417:
        case 430:
        case 432:
        case 433:
        case 434:
        case 437:
        case 441:
        case 442:
        case 443:
        case 452:
        case 453:
        case 454:
        case 455:
        case 458:
        case 459:
        case 460:
        case 461:
        case 462:
        case 474:
        case 476:
        case 478:
        case 479:
        case 480:
        case 496:
        case 498:
        case 500:
        case 504:
        case 505:
        case 506:
        case 507:
        case 510:
        case 511:
        case 512:
        case 513:
        case 517:
        case 518:
        case 519:
        case 520:
        case 585:
            return 12;
        case 81:
        case 84:
        case 110:
        case 152:
        case 215:
        case 216:
        case 217:
        case 218:
            return 8;
        case 402:
            return 24;
        default:
            return 18;
    }
}

}  // namespace

int tableRowSize(int table) {
    return shapeOf(table).size;
}

// Gives the larger of the default row count and the reader's minimum. buildTables also uses it as
// the starting size of the sponsor and series tables.
int tableMinRows(int table) {
    return shapeOf(table).rows;
}

// The same mapping that packContainer uses to place a table, so a caller can find a table again in
// the finished container.
int entryOfTable(int table) {
    return sim_master_entry_of_table(table);
}

// Builds a small but complete world with fixed formulas and no random numbers, so repeated calls
// give equal worlds. Order matters in several lists: a club's place decides its level, and player
// ids are handed out club by club.
World defaultWorld() {
    World w;
    // Countries 0..125: 1 the home country; 2..5 neighbours, two of them free-movement.
    for (int id = 0; id < 126; ++id) {
        Country c{id, id == 1 ? 1 : 2 + id % 3, 0, 1 + id % 6, false};
        if (id == 1)
            c.group = 1;
        if (id == 0)
            c.group = 0;  // rows of clubs the world leaves out belong to no group
        if (id == 2 || id == 3)
            c.free_movement = true;
        if (id == 4)
            c.region_class = 1;
        if (id == 5)
            c.region_class = 2;
        w.countries.push_back(c);
    }
    for (int id = 0; id < 48; ++id) {
        w.regions.push_back({id, (id * 7) % 40, (id * 11) % 30});
    }
    // Towns 1..60 on the map, spread over regions 1..47.
    for (int id = 1; id <= 60; ++id) {
        // Towns 1..47 fall in the region of the same number, then the count starts again: town 48
        // is in region 1 and town 60 in region 13.
        w.towns.push_back({id, 1 + (id - 1) % 47});
    }
    // Sponsors 1..3 stand in the series of region 37 (town 37's), 4 and 5 in region 5's; 6 has
    // no series.
    w.sponsors = {{1, 37}, {2, 37}, {3, 37}, {4, 5}, {5, 5}, {6, 0}};
    // Sponsors 7..20 without a series, one group each, in categories 0..6 (our own values):
    // 2..3 seasons, 4,000..9,200 a year; some grant a works discount, money or a region's bonus.
    for (int id = 7; id <= 20; ++id) {
        Sponsor s{id, 0, id, id % 7, 10 + id, 2 + id % 2};
        // The three tests are independent, so benefits can add up: sponsor 12 gets two, from the
        // tests for 3 and 4, and sponsor 7 gets none. No id up to 20 passes all three, which keeps
        // within the three benefits buildTables accepts.
        if (id % 3 == 0)
            s.benefits.push_back({2, 5});
        if (id % 4 == 0)
            s.benefits.push_back({17, 0, 0, 20});
        if (id % 5 == 0)
            s.benefits.push_back({3 + id % 14, 0, 1});
        w.sponsors.push_back(s);
    }
    // The clubs of the default division tables, the own-club template and the set-up clubs.
    const int div1[18] = {1, 6, 12, 18, 10, 5, 2, 14, 7, 28, 24, 3, 9, 13, 4, 11, 16, 21};
    const int div2[20] = {25, 19, 20, 15, 27, 31, 8,  17, 23,  26,
                          22, 33, 32, 30, 29, 34, 35, 36, 226, 229};
    const int further[3] = {37, 38, 39};
    const int regional[36] = {68,  140, 69,  71,  127, 145, 70,  131, 117, 202, 128, 209,
                              88,  135, 143, 141, 180, 72,  114, 125, 176, 200, 160, 161,
                              144, 129, 90,  184, 142, 73,  210, 162, 76,  112, 196, 101};
    std::vector<int> clubIds;
    for (int id : div1)
        clubIds.push_back(id);
    for (int id : div2)
        clubIds.push_back(id);
    for (int id : further)
        clubIds.push_back(id);
    for (int id : regional)
        clubIds.push_back(id);
    clubIds.push_back(228);
    int manager = 1;
    for (size_t i = 0; i < clubIds.size(); ++i) {
        const int id = clubIds[i];
        // The index runs on across all the lists, so the position in the joined list sets the
        // strength: 20..29 for the first 18 clubs, 12..19 for the next 20 and 4..11 for the rest.
        // Club 25 opens the second list at index 18 and gets 12 + 18 % 8 = 14. Inserting a club
        // shifts the values of those behind it.
        const int level = i < 18   ? 20 + static_cast<int>(i % 10)
                          : i < 38 ? 12 + static_cast<int>(i % 8)
                                   : 4 + static_cast<int>(i % 8);
        w.clubs.push_back({id, 1, 1 + static_cast<int>(i % 60), level, std::min(15, level / 2),
                           1 + static_cast<int>(i % 7), manager++, 5 + level,
                           static_cast<int>(i % 6)});
    }
    // Foreign clubs 40..59 for transfers and friendlies, without squads.
    for (int id = 40; id < 60; ++id) {
        // The manager numbers continue from the home clubs, so no two clubs share a manager: 1..78
        // are used above and 79..98 here.
        w.clubs.push_back({id, 2 + id % 4, 1 + id % 60, 10, 5, 1, manager++, 10, 0});
    }
    // Full squads: 18 players for every club of the default tables (positions by slot).
    const int positions[18] = {0, 0, 1, 2, 2, 3, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 11};
    int playerId = 1;
    for (size_t i = 0; i < clubIds.size(); ++i) {
        const int club = clubIds[i];
        for (int s = 0; s < 18; ++s) {
            // Ids follow club order without gaps: the club at index i gets 18 * i + 1 to 18 * i +
            // 18. Club 6, at index 1, therefore has players 19..36.
            const int id = playerId++;
            w.players.push_back({id, s == 17 ? 2 + id % 3 : 1, club, 18 + (id * 5) % 16,
                                 positions[s], s + 1, id % 16, 5 + (id % 20), id % 8, 1 + id % 15,
                                 45 + (id * 3) % 30, id % 11 == 0});
        }
    }
    // Unattached pool.
    for (int k = 0; k < 60; ++k) {
        // Continues behind the 1,404 squad players, so the unattached ones are 1405..1464. Club 0
        // is what marks them when tables 11 and 12 are built.
        const int id = playerId++;
        w.players.push_back({id, 1 + k % 4, 0, 19 + k % 14, k % 13, 0, k % 16, k % 25, k % 8,
                             1 + k % 15, 40 + k % 25, false});
    }
    // A season of the home country's competitions: the two divisions, the league cup's groups
    // and knockout, the national cup, the super cup and the three regional leagues.
    auto days = [](std::initializer_list<int> steps) {
        std::vector<int> codes(96, 0);
        for (int s : steps)
            codes[s] = 1;
        int first = -1;
        int last = -1;
        for (int s = 0; s < 96; ++s) {
            if (codes[s] != 0) {
                last = s;
                if (first < 0)
                    first = s;
            }
        }
        if (last >= 0)
            codes[last] = 3;
        // Set after the 3, so a competition with a single step, such as days({0}), ends up with
        // the opening code 2.
        if (first >= 0)
            codes[first] = 2;
        return codes;
    };
    // Same codes for steps at an even distance. The last step, from + (count - 1) * step, must
    // stay below 96; every(2, 2, 34) ends at 68. The counts used for the leagues are those of a
    // double round: 34 for 18 clubs, 38 for 20 and 22 for 12.
    auto every = [](int from, int step, int count) {
        std::vector<int> codes(96, 0);
        for (int k = 0; k < count; ++k)
            codes[from + k * step] = k == 0 ? 2 : k == count - 1 ? 3 : 1;
        return codes;
    };
    const std::vector<uint8_t> league = {18, 3, 4, 1, 0, 0, 0, 0};
    const std::vector<uint8_t> cup = {18, 3, 2, 0, 0, 1, 1, 0};
    const std::vector<uint8_t> twoLegCup = {18, 3, 2, 1, 0, 1, 1, 1};
    w.competitions = {{1, 6, 1, 1, 2, 1, 18, league, every(2, 2, 34), 0},
                      {2, 5, 1, 1, 2, 1, 20, league, every(1, 2, 38), 0},
                      {3, 2, 1, 1, 3, 1, 14, cup, days({9, 25, 41}), 5},
                      {4, 2, 1, 1, 4, 1, 8, twoLegCup, days({49, 51, 57, 59, 65}), 0},
                      {5, 2, 1, 1, 4, 4, 32, cup, days({70, 72, 74, 76, 78}), 0},
                      {6, 4, 1, 1, 4, 3, 2, cup, days({0}), 0},
                      {7, 5, 1, 1, 2, 1, 12, league, every(3, 2, 22), 0},
                      {8, 3, 1, 1, 2, 1, 12, league, every(3, 2, 22), 0},
                      {9, 3, 1, 1, 2, 1, 12, league, every(3, 2, 22), 0}};
    // Pitch grid: attack rows 0-4, attacking midfield 5-9, midfield 10-13, defence 14-17,
    // row 18 outside every position, the keeper's cells on row 19.
    w.grid.clear();
    for (int row = 0; row < 20; ++row) {
        std::string line(21, '.');
        for (int col = 0; col < 21; ++col) {
            // Splits the 21 columns into three strips of seven, which pick the left, middle or
            // right character of each band. Row 10, column 8 gives '5'.
            const int third = col < 7 ? 0 : col < 14 ? 1 : 2;
            char c = '.';
            if (row <= 4)
                c = "abc"[third];
            else if (row <= 9)
                c = "789"[third];
            else if (row <= 13)
                c = "456"[third];
            else if (row <= 17)
                c = "123"[third];
            else if (row == 19 && col >= 7 && col <= 13)
                c = '0';
            line[col] = c;
        }
        w.grid.push_back(line);
    }
    // Cells are {column, row} on the grid above, with the keeper first at {10, 19}. The players
    // furthest forward stand at the end of each list, which shorten relies on.
    const std::vector<std::pair<int, int>> f442 = {{10, 19}, {2, 15}, {8, 15}, {12, 15},
                                                   {18, 15}, {2, 11}, {8, 11}, {12, 11},
                                                   {18, 11}, {7, 2},  {13, 2}};
    const std::vector<std::pair<int, int>> f352 = {{10, 19}, {4, 15}, {10, 15}, {16, 15},
                                                   {2, 11},  {7, 11}, {13, 11}, {18, 11},
                                                   {10, 7},  {7, 2},  {13, 2}};
    const std::vector<std::pair<int, int>> f433 = {{10, 19}, {2, 15}, {8, 15},  {12, 15},
                                                   {18, 15}, {4, 11}, {10, 11}, {16, 11},
                                                   {3, 2},   {10, 2}, {17, 2}};
    w.formations[11] = {f442, f352, f433};
    // Makes a formation for fewer players by moving entries from the back of the list to {10, 18},
    // a cell of no position. With unused = 2, entries 10 and 9 move, which are the two forwards of
    // f442. It works on a copy, so f442 itself stays whole.
    auto shorten = [](std::vector<std::pair<int, int>> f, int unused) {
        for (int i = 0; i < unused; ++i)
            f[10 - i] = {10, 18};
        return f;
    };
    w.formations[10] = {shorten(f442, 1)};
    w.formations[9] = {shorten(f442, 2)};
    w.formations[8] = {shorten(f442, 3)};
    return w;
}

// Returns the tables indexed by table number, not by archive entry. Ids that do not fit their
// table raise std::invalid_argument in most sections, and a write past a table raises
// std::out_of_range.
std::vector<std::vector<uint8_t>> buildTables(const World& w) {
    std::vector<std::vector<uint8_t>> tables(kTables);
    // Every table gets a valid row count and numbered rows first, so those without a section below
    // can still be read.
    for (int t = 0; t < kTables; ++t) {
        tables[t] = filler(t);
    }
    // 0: club records; 41: the second per-club record; 17: start records keyed by club id.
    {
        std::vector<uint8_t>& t = tables[0];
        std::vector<uint8_t>& extra = tables[41];
        t = blank(96, 238);
        extra = blank(320, 238);
        // All 238 rows of both tables carry their id, also those of clubs the world lacks; the
        // other fields of such rows stay zero.
        for (int id = 0; id < 238; ++id) {
            put32(t, rowAt(96, id), id);
            put32(extra, rowAt(320, id), id);
        }
        // Rows are addressed by club id, so the order of w.clubs does not matter here, and a
        // repeated id overwrites the earlier entry.
        for (const Club& c : w.clubs) {
            if (c.id < 0 || c.id >= 238)
                throw std::invalid_argument("simtables: club id");
            const size_t r = rowAt(96, c.id);
            put32(t, r + 4, c.country);
            put32(t, r + 8, c.town);
            put8(t, r + 12, c.level);
            put8(t, r + 20, c.fame);
            put8(t, r + 21, 50 + c.level);
            put32(t, r + 24, c.stadium);
            put32(t, r + 28, c.manager);
            put32(t, r + 32, 1 + c.id % 10);
            put32(t, r + 36, 2 + c.id % 10);
            put32(t, r + 40, 3 + c.id % 10);
            put32(t, r + 44, 4 + c.id % 10);
            put16(t, r + 48, c.supporters_thousands);
            put32(t, r + 56, c.training_policy);
            put8(t, r + 60, 10);
            put8(t, r + 61, 5);
        }
        std::vector<uint8_t>& start = tables[17];
        start = blank(612, 4);
        const int keys[4] = {0, 226, 228, 229};
        for (int r = 0; r < 4; ++r)
            put32(start, rowAt(612, r), keys[r]);
    }
    tables[1] = playersTable(w);
    // 14: the founded club's roster templates (each row: club 226's players, two-year contracts);
    // 20: the set-up clubs' templates, club 228's ids from word 3 and club 229's from word 27.
    {
        std::vector<uint8_t>& founded = tables[14];
        std::vector<uint8_t>& setUp = tables[20];
        founded = filler(14);
        setUp = blank(96, 3);
        int slots[3] = {};
        for (const Player& p : w.players) {
            // Sorts the players into the three templates: 0 for club 226, 1 for club 228, 2 for
            // club 229, and -1 for all others.
            const int kind = p.club == 226 ? 0 : p.club == 228 ? 1 : p.club == 229 ? 2 : -1;
            // 23 slots are all that a 212-byte row of table 14 can hold: ids in bytes 4..95, one
            // byte each in 96..118, and words in 120..211. Further players of the club are left
            // out without an error.
            if (kind < 0 || slots[kind] >= 23)
                continue;
            const int k = slots[kind]++;
            if (kind == 0) {
                for (int row = 0; row < shapeOf(14).rows; ++row) {
                    put32(founded, rowAt(212, row) + 4 + 4 * k, p.id);
                    put8(founded, rowAt(212, row) + 96 + k, 2);
                    put32(founded, rowAt(212, row) + 4 * (30 + k), 1000 + 100 * p.grade);
                }
            } else {
                // The position counts words from the start of the table, row count included, and
                // pays no heed to the 96-byte rows. Club 228 uses words 3..25 and club 229 words
                // 27..49.
                put32(setUp, 4 * (3 + 24 * (kind - 1) + k), p.id);
            }
        }
    }
    // 2, 3: managers and scouts by id.
    {
        std::vector<uint8_t>& m = tables[2];
        m = blank(88, 679);
        // These rows are computed from the id alone, so World does not influence managers or
        // scouts. The ids handed to clubs have to stay below 679 to have a row.
        for (int id = 0; id < 679; ++id) {
            const size_t r = rowAt(88, id);
            put32(m, r, id);
            put32(m, r + 4, 1 + id % 4);
            put8(m, r + 8, 35 + id % 30);
            put8(m, r + 9, id % 16);
            put8(m, r + 10, id % 25);
            put8(m, r + 11, id % 3);
            // Formation templates of the three tactics, skill by formation id, trait codes,
            // default settings and their spreads.
            for (int i = 0; i < 3; ++i)
                put32(m, r + 12 + 4 * i, (id + i) % 3);
            for (int f = 0; f < 8; ++f)
                put8(m, r + 24 + f, (id + f * 3) % 10);
            put32(m, r + 40, id % 4);
            put32(m, r + 44, id % 5 == 0 ? 1 : 41 + id % 6);
            for (int i = 0; i < 6; ++i) {
                put8(m, r + 76 + i, (id + i) % 6);
                put8(m, r + 82 + i, (id + i) % 2);
            }
        }
        std::vector<uint8_t>& s = tables[3];
        s = blank(60, 308);
        for (int id = 0; id < 308; ++id) {
            const size_t r = rowAt(60, id);
            put32(s, r, id);
            put32(s, r + 4, 1 + id % 4);
            put8(s, r + 8, id % 5);
            for (int i = 0; i < 8; ++i)
                put32(s, r + 28 + 4 * i, (id + i) % 30);
        }
    }
    {
        std::vector<uint8_t>& t = tables[4];
        t = blank(20, static_cast<int>(w.countries.size()));
        // A country's row is its place in the list, while the first word holds its id. The two
        // agree only if ids run from 0 without gaps, as in defaultWorld; the same holds for the
        // regions in table 34.
        for (size_t i = 0; i < w.countries.size(); ++i) {
            const Country& c = w.countries[i];
            const size_t r = rowAt(20, static_cast<int>(i));
            put32(t, r, c.id);
            put32(t, r + 4, c.continent);
            put32(t, r + 8, c.region_class);
            put32(t, r + 12, c.group);
            put8(t, r + 16, c.free_movement ? 1 : 0);
        }
    }
    {
        std::vector<uint8_t>& t = tables[5];
        t = blank(8, 5);
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 8; ++b)
                put8(t, rowAt(8, r) + b, 1 + r * 8 + b);
    }
    {
        const int lines[4][2] = {{1, 1}, {3, 5}, {2, 6}, {1, 3}};
        tables[6] = blank(2, 4);
        for (int r = 0; r < 4; ++r) {
            put8(tables[6], rowAt(2, r), lines[r][0]);
            put8(tables[6], rowAt(2, r) + 1, lines[r][1]);
        }
        tables[7] = blank(2, 13);
        for (int c = 0; c < 13; ++c) {
            put8(tables[7], rowAt(2, c), 0);
            put8(tables[7], rowAt(2, c) + 1, c == 0 ? 1 : 3);
        }
    }
    {
        std::vector<uint8_t>& t = tables[8];
        t = blank(21, 20);
        for (int row = 0; row < 20; ++row) {
            for (int col = 0; col < 21; ++col) {
                const char c = row < static_cast<int>(w.grid.size()) &&
                                       col < static_cast<int>(w.grid[row].size())
                                   ? w.grid[row][col]
                                   : '.';
                // A cell outside every position is stored as 255, which reads as -1 when taken as
                // a signed byte. Cells missing from a short grid are treated the same way.
                put8(t, rowAt(21, row) + col, codeOf(c));
            }
        }
        // Reference cell of each code: the middle of its cells.
        std::vector<uint8_t>& ref = tables[9];
        ref = blank(2, 13);
        for (int code = 0; code < 13; ++code) {
            // The limits start outside the grid, and maxC staying at -1 shows that no cell has the
            // code; its reference then remains (0, 0). Otherwise it is the middle of the
            // surrounding rectangle, rounded down: code 0 covers columns 7..13 of row 19 and gets
            // (10, 19).
            int minC = 99, maxC = -1, minR = 99, maxR = -1;
            for (int row = 0; row < 20; ++row)
                for (int col = 0; col < 21; ++col)
                    if (static_cast<int8_t>(t[rowAt(21, row) + col]) == code) {
                        minC = std::min(minC, col), maxC = std::max(maxC, col);
                        minR = std::min(minR, row), maxR = std::max(maxR, row);
                    }
            if (maxC >= 0) {
                put8(ref, rowAt(2, code), (minC + maxC) / 2);
                put8(ref, rowAt(2, code) + 1, (minR + maxR) / 2);
            }
        }
    }
    tables[10] = formationTable(w, 11, 10);
    tables[87] = formationTable(w, 8, 87);
    tables[88] = formationTable(w, 9, 88);
    tables[89] = formationTable(w, 10, 89);
    // 12 and 11: every second unattached player {id, seasons left 1..4}, the first ten the new
    // game's free agents (12), the others its pool (11); the rest stay new players for the
    // trials, rookies and the pool's refill. 13: the released players.
    {
        std::vector<int> pool;
        int unattached = 0;
        for (const Player& p : w.players)
            if (p.club == 0 && unattached++ % 2 == 1)
                pool.push_back(p.id);
        const size_t free = std::min<size_t>(pool.size(), 10);
        auto rows = [&pool](size_t from, size_t to) {
            // An empty range still gives one zero row, so the table never has a row count of 0.
            const int n = std::max(1, static_cast<int>(to - from));
            std::vector<uint8_t> t = blank(8, n);
            for (size_t i = from; i < to; ++i) {
                const size_t r = rowAt(8, static_cast<int>(i - from));
                put32(t, r, pool[i]);
                put8(t, r + 4, 1 + pool[i] % 4);
            }
            return t;
        };
        // The default world has 60 unattached players, of whom 30 reach the pool: the first 10 go
        // to table 12 and the other 20 to table 11.
        tables[12] = rows(0, free);
        tables[11] = rows(free, pool.size());
        // 13: nobody released yet.
        tables[13] = blank(8, 1);
    }
    {
        std::vector<uint8_t>& t = tables[22];
        // Leaves room for a row 0 and for ids with gaps, but an id raises the count to 24 at most.
        // An id that still does not fit is refused below.
        int n = std::max<int>(1, static_cast<int>(w.competitions.size()) + 1);
        for (const Competition& c : w.competitions)
            n = std::max(n, std::min(c.id + 1, 24));
        t = blank(44, n);
        // Adds eight bytes per competition behind the rows for its rules, before any row is
        // written. The row count in the header stays n.
        t.resize(t.size() + static_cast<size_t>(n) * 8, 0);
        for (const Competition& c : w.competitions) {
            if (c.id < 0 || c.id >= n)
                throw std::invalid_argument("simtables: competition id");
            const size_t r = rowAt(44, c.id);
            put32(t, r, c.grade);
            put32(t, r + 4, c.category);
            put32(t, r + 8, c.start_rule);
            put32(t, r + 12, c.format);
            put32(t, r + 16, c.venue_rule);
            put8(t, r + 24, c.clubs);
            // A cup's group stage: its number of groups of four.
            put8(t, r + 25, c.format == 3 ? std::min(4, (c.clubs + 3) / 4) : 0);
            put32(t, r + 20, c.linked);
            const size_t rules = rowAt(44, n) + static_cast<size_t>(c.id) * 8;
            // Relative to the competition's own row. With the default ten rows, competition 1 has
            // its row at 48 and its rules at 444 + 8 = 452, so 404 is stored.
            put32(t, r + 28, static_cast<int>(rules - r));
            for (size_t b = 0; b < c.rules.size() && b < 8; ++b)
                put8(t, rules + b, c.rules[b]);
            put8(t, r + 33, c.fee_thousands);
            for (int p = 0; p < 8; ++p)
                put8(t, r + 34 + p, 100 - p * 10);
        }
    }
    {
        std::vector<uint8_t>& t = tables[23];
        t = blank(96 * 4, 24);
        for (const Competition& c : w.competitions) {
            // Table 23 has 24 rows only, so a higher id is passed over here, while table 22 can
            // still hold it if the world has enough competitions.
            if (c.id < 0 || c.id >= 24)
                continue;
            for (size_t j = 0; j < c.calendar.size() && j < 96; ++j)
                put32(t, rowAt(96 * 4, c.id) + j * 4, c.calendar[j]);
        }
    }
    {
        std::vector<uint8_t>& t = tables[34];
        t = blank(8, static_cast<int>(w.regions.size()));
        for (size_t i = 0; i < w.regions.size(); ++i) {
            const size_t r = rowAt(8, static_cast<int>(i));
            put32(t, r, w.regions[i].id);
            put8(t, r + 4, w.regions[i].x);
            put8(t, r + 5, w.regions[i].y);
        }
    }
    {
        std::vector<uint8_t>& t = tables[35];
        t = blank(24, 1351);
        for (const Town& town : w.towns) {
            if (town.id < 0 || town.id >= 1351)
                throw std::invalid_argument("simtables: town id");
            const size_t r = rowAt(24, town.id);
            put32(t, r, town.id);
            put32(t, r + 4, 1);
            put32(t, r + 8, town.map_point);
            put16(t, r + 14, town.id % 4);
        }
    }
    // 39: sponsors with their series id at 12; 40: each series' three sponsor ids.
    {
        std::vector<uint8_t>& t = tables[39];
        std::vector<uint8_t>& series = tables[40];
        int rows = tableMinRows(39);
        int seriesRows = std::max(tableMinRows(40), 48);
        // The first pass checks the ids and finds the row count. It must finish before any benefit
        // is stored, because benefit blocks are appended behind the last row and their offsets
        // depend on where the rows end.
        for (const Sponsor& s : w.sponsors) {
            if (s.id < 0 || s.id >= 292 || s.series < 0 || s.series >= 48)
                throw std::invalid_argument("simtables: sponsor");
            rows = std::max(rows, s.id + 1);
            seriesRows = std::max(seriesRows, s.series + 1);
        }
        t = blank(32, rows);
        series = blank(12, seriesRows);
        std::vector<int> filled(seriesRows, 0);
        for (int r = 0; r < rows; ++r)
            put32(t, rowAt(32, r), r);
        for (const Sponsor& s : w.sponsors) {
            if (s.benefits.size() > 3)
                throw std::invalid_argument("simtables: a sponsor grants three benefits");
            const size_t r = rowAt(32, s.id);
            put32(t, r + 4, s.group);
            put32(t, r + 8, s.category);
            put8(t, r + 16, s.money_400);
            put8(t, r + 17, s.seasons);
            for (size_t k = 0; k < s.benefits.size(); ++k) {
                const SponsorBenefitDesc& b = s.benefits[k];
                // The current end of the table becomes the place of the new block. The row is held
                // as an offset, not a pointer, so it stays valid when resize moves the buffer.
                const size_t at = t.size();
                t.resize(at + 32, 0);
                put32(t, at, b.kind);
                put8(t, at + 4, b.percent);
                put8(t, at + 5, b.value);
                put8(t, at + 6, b.money_thousands);
                for (int i = 0; i < 3; ++i)
                    put32(t, at + 8 + 4 * i, b.items[i]);
                put32(t, at + 20, b.club);
                put32(t, at + 24, b.stadium_facility);
                put32(t, at + 28, b.clubhouse_facility);
                // Stored relative to the sponsor's row, one word per benefit from byte 20. Unused
                // words stay 0.
                put32(t, r + 20 + 4 * k, static_cast<int>(at - r));
            }
            put32(t, r + 12, s.series);
            // Series 0 means no series, so such sponsors take no place in table 40. In the default
            // world series 37 is full with sponsors 1, 2 and 3, and series 5 keeps one zero word
            // behind 4 and 5.
            if (s.series != 0) {
                if (filled[s.series] == 3)
                    throw std::invalid_argument("simtables: a series holds three sponsors");
                put32(series, rowAt(12, s.series) + 4 * filled[s.series]++, s.id);
            }
        }
    }
    // Round-robin pairings.
    const int sizes[6] = {4, 8, 10, 12, 18, 20};
    // Each size fills two neighbouring tables, single round first: 4 clubs go to tables 42 and 43,
    // 20 clubs to 52 and 53. The row count passed equals the number of pairs, so nothing is cut or
    // left empty.
    for (int i = 0; i < 6; ++i) {
        const int n = sizes[i];
        tables[42 + 2 * i] = pairings(n, false, n * (n - 1) / 2);
        tables[43 + 2 * i] = pairings(n, true, n * (n - 1));
    }
    {
        std::vector<uint8_t>& t = tables[63];
        t = blank(2, 100);
        // The largest entry, 99 * 655 = 64,845, still fits in 16 unsigned bits.
        for (int v = 0; v < 100; ++v)
            put16(t, rowAt(2, v), v * 655);
        std::vector<uint8_t>& g = tables[68];
        g = blank(2, 16);
        for (int v = 0; v < 16; ++v)
            put16(g, rowAt(2, v), v * 1000);
    }
    for (int t : {58, 59, 60, 61, 62, 71, 72, 75, 76, 77}) {
        const Shape s = shapeOf(t);
        tables[t] = blank(55, s.rows);
        for (int r = 0; r < s.rows; ++r)
            for (int b = 0; b < 55; ++b)
                put8(tables[t], rowAt(55, r) + b, (r * 3 + b) % 10);
    }
    {
        std::vector<uint8_t>& t = tables[90];
        t = blank(20, 614);
        for (int type = 0; type < 614; ++type) {
            const size_t r = rowAt(20, type);
            put32(t, r, type);
            put32(t, r + 4, type % 4);
            put32(t, r + 8, samplePhase(type));
            put32(t, r + 12, 1 + type % 9);
        }
    }
    // 101: the growth class of each parameter.
    tables[101] = blank(1, 55);
    for (int p = 0; p < 55; ++p)
        put8(tables[101], rowAt(1, p), p % 3);
    for (int t : {25, 95, 96, 97, 98, 99, 100, 104, 105, 106}) {
        const Shape s = shapeOf(t);
        tables[t] = blank(46, s.rows);
        for (int r = 0; r < s.rows; ++r)
            for (int age = 0; age < 46; ++age)
                put8(tables[t], rowAt(46, r) + age, age < 28 ? 10 + r : 10 - (age - 28) / 3);
        // Must come after the loop, which writes the same byte. Only row 0 gives up its value for
        // age 0; the other rows keep theirs.
        put8(tables[t], rowAt(46, 0), t);  // marks which table a family row came from
    }
    // Construction items: byte 6 is a stadium's capacity in thousands.
    {
        std::vector<uint8_t>& t = tables[54];
        int32_t rows;
        std::memcpy(&rows, t.data(), 4);
        // Only one byte of each filler row is changed, so the index at its start remains. The size
        // test ends the loop early if the rows turn out narrower than the 40 bytes assumed here.
        // Capacities run from 10 to 49.
        for (int r = 0; r < rows && rowAt(40, r) + 40 <= t.size(); ++r)
            put8(t, rowAt(40, r) + 6, 10 + r % 40);
    }
    // 37: clubhouse facility types 0..33 (our own values): 10,000 in cost (the odd types from 3
    // on 20,000), 1..3 weeks to build, one space (the grounds' buildings 20, 22 and 24 two, their
    // upgrades 21, 23 and 25 none), a level in effect category n % 7 and one in (n + 3) % 10.
    {
        std::vector<uint8_t>& t = tables[37];
        int32_t rows;
        std::memcpy(&rows, t.data(), 4);
        // Row 5, for example, gets cost 2, 3 weeks, 1 space, level 3 at byte 16 and level 1 at
        // byte 19. Where both categories coincide, as for row 7, the second write stands and the
        // level is 1.
        for (int n = 0; n < rows && rowAt(24, n) + 24 <= t.size(); ++n) {
            const size_t r = rowAt(24, n);
            put8(t, r + 8, n > 1 && n % 2 == 1 ? 2 : 1);
            put8(t, r + 9, 1 + n % 3);
            put8(t, r + 10,
                 n == 20 || n == 22 || n == 24   ? 2
                 : n == 21 || n == 23 || n == 25 ? 0
                                                 : 1);
            put8(t, r + 11 + n % 7, 1 + n % 3);
            put8(t, r + 11 + (n + 3) % 10, 1);
        }
    }
    // 65: the clubhouse levels {cost in 10,000, weeks, facility spaces}.
    {
        std::vector<uint8_t>& t = tables[65];
        int32_t rows;
        std::memcpy(&rows, t.data(), 4);
        static constexpr uint8_t kLevels[3][3] = {{10, 2, 14}, {20, 3, 20}, {30, 4, 20}};
        // Only the first three rows get level data; later ones keep their filler index.
        for (int n = 0; n < rows && n < 3 && rowAt(3, n) + 3 <= t.size(); ++n) {
            for (int k = 0; k < 3; ++k) {
                put8(t, rowAt(3, n) + k, kLevels[n][k]);
            }
        }
    }
    // 66: the training combinations 0..34, {priority, tier}: our own values. A combination
    // built around the squad's first pick or three player types ranks highest (tier 3); the
    // mentor pairs and the shared-trait threes next; the remaining pairs last (tier 1).
    {
        std::vector<uint8_t>& t = tables[66];
        t = blank(4, 35);
        // Row 0 stays zero. The two choices below give {3, 3} for 17 and 32..34, {3, 2} for 24,
        // {2, 2} for 1..16, {2, 1} for 25..31 and {1, 1} for 18..23.
        for (int c = 1; c < 35; ++c) {
            const int priority = c == 17 || c >= 32 ? 3
                                 : c == 24          ? 3
                                 : c <= 16          ? 2
                                 : c >= 25          ? 2
                                                    : 1;
            const int tier = c == 17 || c >= 32 ? 3 : c <= 16 || c == 24 ? 2 : 1;
            put8(t, rowAt(4, c), priority);
            put8(t, rowAt(4, c) + 1, tier);
        }
    }
    // Runs last so that a raw table replaces everything built above under its number, including
    // any blocks behind the rows. Its row size and count come from the world alone and are not
    // compared with shapeOf.
    for (const auto& [number, raw] : w.raw) {
        if (number < 0 || number >= kTables)
            throw std::invalid_argument("simtables: table number");
        std::vector<uint8_t> t = blank(raw.row_size, static_cast<int>(raw.rows.size()));
        for (size_t r = 0; r < raw.rows.size(); ++r) {
            const auto& bytes = raw.rows[r];
            // Bytes beyond the row size are dropped, and a shorter row keeps zeros at its end.
            std::memcpy(&t[rowAt(raw.row_size, static_cast<int>(r))], bytes.data(),
                        std::min<size_t>(bytes.size(), static_cast<size_t>(raw.row_size)));
        }
        tables[number] = std::move(t);
    }
    return tables;
}

// Lays out a 16-byte head, one 32-bit offset per table, then the table data. With 111 tables the
// data starts at byte 460.
std::vector<uint8_t> packContainer(const std::vector<std::vector<uint8_t>>& tables) {
    if (tables.size() != kTables)
        throw std::invalid_argument("simtables: 111 tables needed");
    std::vector<std::vector<uint8_t>> entries(kTables);
    for (int t = 0; t < kTables; ++t)
        entries[sim_master_entry_of_table(t)] = tables[t];
    const uint32_t dataStart = 16 + 4 * kTables;
    std::vector<uint8_t> out(dataStart, 0);
    std::vector<uint32_t> offsets(kTables);
    for (int e = 0; e < kTables; ++e) {
        // Offsets count from the start of the data, not of the container, so the first entry has
        // offset 0.
        offsets[e] = static_cast<uint32_t>(out.size() - dataStart);
        out.insert(out.end(), entries[e].begin(), entries[e].end());
        // Pads each entry to a multiple of four so that the next one starts aligned. The offsets
        // are aligned too, because dataStart is itself a multiple of four.
        while (out.size() % 4 != 0)
            out.push_back(0);
    }
    // Written at the end because the second word, the data length with its padding, is known only
    // now. The space for head and offsets was reserved above.
    const uint32_t head[4] = {kTables, static_cast<uint32_t>(out.size() - dataStart), 4, 1};
    std::memcpy(out.data(), head, sizeof head);
    std::memcpy(out.data() + 16, offsets.data(), 4 * kTables);
    return out;
}

std::vector<uint8_t> gzip(const std::vector<uint8_t>& data) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    if (c == nullptr)
        throw std::runtime_error("simtables: no compressor");
    // The bound is the largest size the result can have for this input, so one call is enough; the
    // buffer is cut to the real length afterwards.
    std::vector<uint8_t> out(libdeflate_gzip_compress_bound(c, data.size()));
    const size_t n = libdeflate_gzip_compress(c, data.data(), data.size(), out.data(), out.size());
    // Freed before the result is checked, so the exception below does not leave the compressor
    // allocated.
    libdeflate_free_compressor(c);
    if (n == 0)
        throw std::runtime_error("simtables: gzip failed");
    out.resize(n);
    return out;
}

std::vector<uint8_t> buildArchive(const World& world) {
    return gzip(packContainer(buildTables(world)));
}

bool writeArchive(const std::string& path, const World& world) {
    // The archive is complete before the file is opened, so a world that throws leaves an existing
    // file as it was. From the next line on the old content is gone.
    const std::vector<uint8_t> bytes = buildArchive(world);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends here with false: the stream is then in a failed state and the write
    // does nothing.
    return static_cast<bool>(out);
}

// Extends the default world until clubs 1..225 all exist and player ids run without a gap to
// 14319, the last id table 1 accepts. The default clubs and players keep their ids.
World fullSizeWorld() {
    World w = defaultWorld();
    std::vector<bool> used(238, false);
    for (const Club& c : w.clubs) {
        used[c.id] = true;
    }
    // Starts well above the managers of the default world, which end at 98, so the new clubs do
    // not share any with them.
    int manager = 200;
    for (int id = 1; id < 226; ++id) {
        if (!used[id]) {
            w.clubs.push_back(
                {id, 1 + id % 5, 1 + id % 60, id % 32, id % 16, 1 + id % 7, manager++, 10, id % 6});
        }
    }
    std::vector<int> squad(238, 0);
    int nextId = 1;
    for (const Player& p : w.players) {
        if (p.club > 0 && p.club < 238) {
            ++squad[p.club];
        }
        nextId = std::max(nextId, p.id + 1);
    }
    for (const Club& c : w.clubs) {
        // Fills each squad from its present size up to 23: a default club gains slots 18..22, a
        // club without players gets all of them. Clubs from 226 on, which supply the roster
        // templates, keep their 18.
        for (int s = squad[c.id]; s < 23 && c.id < 226; ++s) {
            const int id = nextId++;
            w.players.push_back({id, s == 22 ? 2 + id % 3 : c.country, c.id, 18 + (id * 5) % 16,
                                 (s * 7) % 13, s + 1, id % 14, id % 25, id % 8, 1 + id % 15,
                                 40 + (id * 3) % 35, id % 13 == 0});
        }
    }
    constexpr int kOwnExtensionsUpTo = 7600;
    // Everyone created from here on has no club. With the default world the first of these ids is
    // 5290.
    const int firstUnattached = nextId;
    while (nextId < 14320) {
        const int id = nextId++;
        Player p{id,      1 + id % 6, 0,      17 + id % 20, id % 13,      0,
                 id % 14, id % 25,    id % 8, 1 + id % 15,  35 + id % 40, false};
        if (id >= kOwnExtensionsUpTo) {
            // The modulo picks an owner between firstUnattached and 7599, who is always created
            // earlier and has a block of his own, as playersTable requires. Player 7600 shares
            // with 5290, 7601 with 5291, and 14319 with 7389.
            p.extension_of =
                firstUnattached + (id - firstUnattached) % (kOwnExtensionsUpTo - firstUnattached);
        }
        w.players.push_back(p);
    }
    return w;
}

World traitCategoryWorld() {
    World w = defaultWorld();
    for (const auto& [table, rows] : {std::pair{32, 47}, std::pair{33, 30}}) {
        RawTable t;
        t.row_size = 4;
        for (int id = 0; id < rows; ++id) {
            t.rows.push_back({static_cast<uint8_t>(id % 5), 0, 0, 0});
        }
        w.raw[table] = t;
    }
    return w;
}

}  // namespace simtables
