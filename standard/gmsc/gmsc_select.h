#pragma once
// Scene selection by match situation: the situation record the match engine describes a moment
// of play with, the selection keys, the pickers of scene ids, and the request and cast entries
// filled for them. The same event always shows the same scene: a table of variants is indexed
// by the event number.
// Module of the match scene scripts.
#include <cstdint>

struct GmscControl;

struct SceneSituation {
    struct Option {
        uint8_t flag = 0;
        int32_t value = 0;
        int32_t player = -1;
        uint8_t selector = 0;
    };
    struct Place {
        uint8_t present = 0;
        int32_t width = 0;
        int32_t length = 0;
    };
    uint8_t kind = 0;
    int32_t side = 0;
    int32_t otherSide = 1;
    int8_t style = 0;
    int32_t event = 0;
    int32_t secondEvent = 0;
    int32_t ownCount = 1;
    int32_t opponentCount = 1;
    int32_t widthCell = 0;
    int32_t lengthCell = 0;
    uint8_t bonus = 0;
    uint8_t copy = 0;
    uint8_t direction = 0;
    Option options[4];
    // Member slots: 5 of the acting side, then 4 of the other side; -1 none.
    int32_t actors[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t kindCode = 0;
    uint8_t subRow = 0;
    uint8_t variantB = 0;
    uint8_t variantA = 0;
    uint8_t classRow = 0;
    uint8_t memberColumn = 0;
    int8_t extraRow = 0;
    int8_t setRow = 0;
    uint8_t countRow = 0;
    Place places[2][11];
};

// The scene-id tables and the scene catalogue of the selection: game data that the application
// hands over. An id table is rows of 16-bit words {row number, `width` ids}; a numbered table is
// 12-byte rows {row number, count n (1-5), 5 int16 candidates}; a catalogue row is 12 bytes
// {int16 scene id, 5 role codes of the acting actors, 4 of the other actors, a spare byte}, by
// scene id (a role code 0-7 names a role slot, 8 not in the scene). A table may be shorter
// than its full size: rows past its end read as row 0.
struct GmscIdTable {
    const int16_t* rows = nullptr;
    int32_t rowCount = 0;
    int32_t width = 0;
};
struct GmscNumberedTable {
    const uint8_t* rows = nullptr;
    int32_t rowCount = 0;
};
struct GmscSelectionTables {
    GmscNumberedTable plainRows;  // 54 rows
    GmscIdTable plainIds;         // 165 x 18
    GmscIdTable tableI;           // 252 x 35
    GmscIdTable tableII;          // 324 x 40
    // Kind 1 by actor 3 and the toward flag: same toward, same away, toward, away; 20 x 5.
    GmscIdTable kind1[4];
    // Kind 2 by relation (A actor 2, B actor 3, C neither is actor 0) and the toward flag: A
    // toward, A away, B toward, B away, C toward, C away; 49 x 8.
    GmscIdTable kind2[6];
    GmscIdTable kind4;             // 25 x 6
    GmscNumberedTable kind15Rows;  // 66 rows
    GmscIdTable kind15Ids;         // 404 x 3
    const uint8_t* catalogue = nullptr;
    int32_t catalogueRows = 0;
};
// The tables the pickers and casts read from now on (copied; the rows stay the caller's); null
// takes them away. Without a table its picker chooses nothing and without the catalogue a
// scene is cast by its placement's roles alone, each logged once.
void gmsc_set_selection_tables(const GmscSelectionTables* tables);
const GmscSelectionTables& gmsc_selection_tables();

// The selection keys of a situation.
struct GmscSelectKeys {
    int32_t own7;
    int32_t opp7;
    int32_t farHalf;
    int32_t w5;
    int32_t l4;
    int32_t zone20;
    int32_t toward;
};
GmscSelectKeys gmsc_select_keys(const SceneSituation* situation);

// The variant of n for an event number: its remainder (sign of the event number), 0 below 0.
int32_t gmsc_variant(int32_t event, int32_t n);

// The id list of a selection: up to 4 ids, -1 unused.
struct GmscSceneIds {
    int16_t ids[4] = {-1, -1, -1, -1};
    int32_t count = 0;
    void Append(int32_t id);
};
// The general pick, written from the list's start: one id from the plain rows (no option set,
// the ball in the last length band), else up to two from tables I and II.
void gmsc_pick_general(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_kind1(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_kind2(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_kind4(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_kind15(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_extra_a(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_extra_b(GmscSceneIds* list, const SceneSituation* situation);
void gmsc_pick_extra_c(GmscSceneIds* list, const SceneSituation* situation);
// Only with the bonus flag: by (event number x second event number) mod 189.
void gmsc_pick_bonus(GmscSceneIds* list, const SceneSituation* situation);

// Request entry i for a scene id: kind 1, its placement {row, offset in the row} from the game-AI
// rows ({851, 0} when no row holds it), the reversed and mirror flags by mode, words 5 and 6 -1,
// then the placement record (its number, the decoded record mirrored).
void gmsc_fill_request_entry(const GmscControl* control, int32_t* blockA, int32_t i, int32_t id,
                             int32_t mode, const SceneSituation* situation);
// out[0] = the placement record number of a pick {row, offset, reversed, mirror}, then its
// decoded record mirrored by the two flags; 0 when the record is not in the table.
int32_t gmsc_placement_for_scene(const GmscControl* control, int32_t* out, const int32_t pick[4]);

// The cast of a situation scene. A cast entry (36 words): kind, event number, acting and other
// team; bytes 16-23 and 24-31 the role tables of teams 0 and 1 (the line-up position playing
// role slot r, 255 none); bytes 32-36 and 37-40 the acting and other actors' positions; words
// 11 and 12 the two extra counts; bytes 52-139 per team 11 position records {background mark,
// width cell, length cell, idle motion}; byte 140 the copy byte.
namespace gmsc_cast {
constexpr int32_t kRoles = 16;
constexpr int32_t kActorPositions = 32;
constexpr int32_t kExtraCounts = 11;
constexpr int32_t kPositionRecords = 52;
constexpr int32_t kCopy = 140;
constexpr int32_t kMaxRoles = 8;
constexpr int32_t kIdleMotion = 28;
constexpr int32_t kKeeperIdleMotion = 25;
}  // namespace gmsc_cast
// The line-up position of `team` nearest the target cell of role slot `role` of the request
// entry's placement (group 0 the acting side's roles, 1 the other side's), skipping members in
// the team's role table and its goalkeeper (line-up position 0); 0 when none is free.
int32_t gmsc_nearest_free_member(const GmscControl* control, const int32_t* entryA,
                                 const int32_t* entryB, const SceneSituation* situation,
                                 int32_t group, int32_t role);
// A role slot below its side's role count that holds the position of an earlier slot takes the
// nearest free member instead.
void gmsc_cast_resolve_duplicates(const GmscControl* control, const int32_t* entryA,
                                  int32_t* entryB, const SceneSituation* situation);
// The 2 x 11 position records from the situation's line-ups, then the background actors.
void gmsc_cast_positions(const GmscControl* control, const int32_t* entryA, int32_t* entryB,
                         const SceneSituation* situation);
// Up to n members with the background mark, away from the placement's length span, into the
// sides' free role slots from their role counts on (smallest length cell first): the number
// added.
int32_t gmsc_add_background_actors(const GmscControl* control, const int32_t* entryA,
                                   int32_t* entryB, int32_t n);

// Clears both blocks and, with the scene system ready, fills them for the situation: 1 when
// selected (the counts may be 0), else 0.
int32_t gmsc_build_scene_request(GmscControl* control, int32_t* blockA, int32_t* blockB,
                                 const SceneSituation* situation);
