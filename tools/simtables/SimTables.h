#pragma once
// Builder of the season master archive: the 111 master tables written from a readable
// description of a league world, packed into the archive's container and gzip'd, for tests and
// the sample disc. Host tool code; it uses libdeflate and the game's table layout (sim_master.h).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace simtables {

constexpr int kTables = 111;

struct Country {
    int id;
    int continent;
    int region_class;
    int group;
    bool free_movement;
};

struct Region {
    int id;
    int x;
    int y;
};

struct Town {
    int id;
    int map_point;  // region id
};

struct Club {
    int id;
    int country;
    int town;
    int level;
    int fame;
    int stadium;
    int manager;
    int supporters_thousands;
    int training_policy;
};

struct Player {
    int id;
    int country;
    int club;  // 0 = unattached
    int age;
    int position;
    int shirt;
    int grade;
    int home_cell;
    int growth_curve;
    int play_style;
    int base_value;  // every base parameter starts near it
    bool full_traits;
    int domestic = -1;  // the master's domestic byte; -1: 1 for country 1, else 0
    // Bytes 12 on of the extension (the match engine's grades); empty keeps the builder's.
    std::vector<uint8_t> engine_grades = {};
    // The five trait codes; empty keeps the builder's (1..5 with full_traits, else 1).
    std::vector<int> traits = {};
    // A player of a club is in its start roster unless this is false.
    bool start_roster = true;
    // Base parameters by index 0..54, replacing the builder's values near base_value.
    std::map<int, int> params = {};
    // A player id listed before this one whose extension this row shares; 0 writes its own.
    int extension_of = 0;
};

struct Competition {
    int id;
    int grade;
    int category;
    int start_rule;
    int format;
    int venue_rule;
    int clubs;
    // Rule bytes (line-up options, yellow limit, two legs, third place, no draws, away goals),
    // written after the table's rows and located by the row's offset word.
    std::vector<uint8_t> rules = {};
    // The competition's 96 calendar codes (0 none, 1 match day, 2 opening, 3 closing).
    std::vector<int> calendar = {};
    int fee_thousands = 0;
    int linked = 0;
};

// A sponsor (master table 39) and the town series it belongs to; each series (master table 40,
// by region id) lists its sponsors in the order given here, at most three.
struct SponsorBenefitDesc {
    int kind = 0;
    int percent = 0;
    int value = 0;
    int money_thousands = 0;
    int items[3] = {0, 0, 0};
    int club = 0;
    int stadium_facility = 0;
    int clubhouse_facility = 0;
};
struct Sponsor {
    int id;
    int series;  // a region id, 0 none
    int group = 0;
    int category = 0;
    int money_400 = 0;                              // yearly money / 400
    int seasons = 0;                                // contract length
    std::vector<SponsorBenefitDesc> benefits = {};  // at most three, stored after the rows
};

// Rows of a table given byte by byte (tables without a domain description of their own).
struct RawTable {
    int row_size = 4;
    std::vector<std::vector<uint8_t>> rows;
};

struct World {
    std::vector<Country> countries;
    std::vector<Region> regions;
    std::vector<Town> towns;
    std::vector<Club> clubs;
    std::vector<Player> players;
    std::vector<Competition> competitions;
    // Pitch grid: 20 strings of 21 characters, '0'..'9' and 'a'..'c' position codes 0..12,
    // '.' a cell outside every position.
    std::vector<std::string> grid;
    // Formation templates for 11, 10, 9 and 8 players: {column, row} cells.
    std::map<int, std::vector<std::vector<std::pair<int, int>>>> formations;
    std::vector<Sponsor> sponsors;
    // Any table given here replaces what the builder would write for it.
    std::map<int, RawTable> raw;
};

// A small but complete league world: every table present, every fixed-bound table at its
// bound, the default division clubs with full squads and a pool of unattached players.
World defaultWorld();

// The default world at full size: every free club id 1..225 a club of its own with a squad of
// 23, and unattached players on every remaining id up to 14319 (those from 7600 on share the
// extensions of earlier unattached players, so the archive keeps within its 2 MB).
World fullSizeWorld();

// The default world with master tables 32 (47 manager traits) and 33 (30 scout features) naming
// category id mod 5 for every id.
World traitCategoryWorld();

// The 111 tables, each its row-count word followed by its rows (and, for table 1, the player
// extensions after the rows).
std::vector<std::vector<uint8_t>> buildTables(const World& world);
// Row size and least rows the readers expect of a table.
int tableRowSize(int table);
int tableMinRows(int table);
// Entry of the container that holds a table.
int entryOfTable(int table);
// The unpacked container (inline offsets, 4-byte alignment) holding the tables.
std::vector<uint8_t> packContainer(const std::vector<std::vector<uint8_t>>& tables);
std::vector<uint8_t> gzip(const std::vector<uint8_t>& data);
// gzip(packContainer(buildTables(world))).
std::vector<uint8_t> buildArchive(const World& world);
// Writes buildArchive(world) to a host file; false when the file cannot be written.
bool writeArchive(const std::string& path, const World& world);

}  // namespace simtables
