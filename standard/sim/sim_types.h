#pragma once
// Laid-out records of the season database that saves, the versus link and the master tables
// fix byte for byte. Records whose inner fields belong to later modules are kept as sized
// byte blocks until those modules give them fields.
// Module of the season data; it uses nothing else.
#include <cstddef>
#include <cstdint>

// The date of the season state.
struct SeasonDate {
    uint16_t year_index;  // seasons since the start of the game
    uint8_t month;        // 0..11
    uint8_t week;         // 0..3
    uint8_t half;         // 0..1
    uint8_t step;         // 0..95, month x 8 + week x 2 + half, stored
    uint8_t reserved[2];
    int32_t match_day_condition;  // 0..2
};
static_assert(sizeof(SeasonDate) == 12);
static_assert(offsetof(SeasonDate, step) == 5);
static_assert(offsetof(SeasonDate, match_day_condition) == 8);

// Manager or scout of a club.
struct StaffEntry {
    int32_t staff_id;
    uint8_t age;
    uint8_t contract_years;
    uint8_t reserved[2];
    int32_t salary;
    uint8_t state[8];
};
static_assert(sizeof(StaffEntry) == 20);

// A full member of a squad.
struct SquadMember {
    int32_t player_id;
    uint8_t exp_grade;
    uint8_t age;
    uint8_t shirt_number;
    uint8_t reserved7;
    int32_t position;
    uint8_t params[55];
    uint8_t base_params[55];
    uint8_t reserved122[2];
    int32_t param_values[55];
    uint16_t exp_points;
    uint8_t contract_years_left;
    uint8_t reserved347;
    int32_t salary;
    uint8_t contract_years;
    uint8_t reserved353[3];
    int32_t contract_total;
    // The contract wish and personal target: its kind (1 a shirt number; 2, 6, 7 and 8 the
    // targets that the own club's matches count), the wished or target value, the met marker,
    // the target counter (saturating at 255) and a further value.
    int32_t target_kind;
    uint8_t target_value;
    uint8_t target_met;
    uint8_t target_counter;
    uint8_t reserved367;
    int32_t target_further;
    uint16_t home_x;
    uint16_t home_y;
    uint32_t flags;
    uint32_t flags2;
    int32_t match_state;
    uint8_t match_bytes[4];
    int32_t status;
    int32_t status_weeks;
    uint16_t level_points;
    uint8_t fatigue;
    uint8_t play_style_index;
    int32_t play_styles[5];
    int32_t mood;
    uint8_t mood_weeks;
    uint8_t condition_bonus;
    uint8_t reserved430[2];
    int32_t natural_position;
    int32_t growth_curve;
};
static_assert(sizeof(SquadMember) == 440);
static_assert(offsetof(SquadMember, param_values) == 124);
static_assert(offsetof(SquadMember, exp_points) == 344);
static_assert(offsetof(SquadMember, target_kind) == 360);
static_assert(offsetof(SquadMember, target_value) == 364);
static_assert(offsetof(SquadMember, target_counter) == 366);
static_assert(offsetof(SquadMember, target_further) == 368);
static_assert(offsetof(SquadMember, home_x) == 372);
static_assert(offsetof(SquadMember, flags) == 376);
static_assert(offsetof(SquadMember, status) == 392);
static_assert(offsetof(SquadMember, level_points) == 400);
static_assert(offsetof(SquadMember, play_styles) == 404);
static_assert(offsetof(SquadMember, mood) == 424);
static_assert(offsetof(SquadMember, natural_position) == 432);

constexpr int kSimSquadSlots = 23;
constexpr int kSimStarters = 11;
constexpr int kSimBenchEntries = 12;
constexpr int kSimOrderLists = 5;
constexpr int kSimTactics = 3;
constexpr int kSimSetPieces = 3;

// One place of a formation: its position code and its cell on the pitch grid.
struct FormationEntry {
    int32_t position;  // 0..12
    uint8_t column;    // 0..20
    uint8_t row;       // 0..19
    uint8_t reserved[2];
};
static_assert(sizeof(FormationEntry) == 8);

struct TacticRecord {
    int32_t formation_id;  // 0..7
    FormationEntry entries[kSimStarters];
    uint8_t settings[6];  // 0..4 each
    uint8_t reserved98[2];
    int32_t place_map[kSimStarters];  // formation entry played by each starter position
};
static_assert(sizeof(TacticRecord) == 144);
static_assert(offsetof(TacticRecord, entries) == 4);
static_assert(offsetof(TacticRecord, settings) == 92);
static_assert(offsetof(TacticRecord, place_map) == 100);

struct SetPieceRecord {
    int32_t takers[15];  // words 4, 8 and 12 hold designated player ids
    int32_t list[kSimSquadSlots];
};
static_assert(sizeof(SetPieceRecord) == 152);
static_assert(offsetof(SetPieceRecord, list) == 60);

// Who starts, who sits on the bench, the tactics and the set roles of a squad.
struct LineupSet {
    int32_t starters[kSimStarters];   // member slots, -1 = empty
    int32_t bench[kSimBenchEntries];  // entries 0..6 are the match-day bench
    int32_t order_lists[kSimOrderLists][kSimSquadSlots];
    TacticRecord tactics[kSimTactics];
    uint8_t active_tactic;  // 0..2
    uint8_t reserved985[3];
    int32_t plan_usage;  // the game plans' usage: 0 unused, 1 in use
    SetPieceRecord set_pieces[kSimSetPieces];
};
static_assert(sizeof(LineupSet) == 1448);
static_assert(offsetof(LineupSet, bench) == 44);
static_assert(offsetof(LineupSet, order_lists) == 92);
static_assert(offsetof(LineupSet, tactics) == 552);
static_assert(offsetof(LineupSet, active_tactic) == 984);
static_assert(offsetof(LineupSet, plan_usage) == 988);
static_assert(offsetof(LineupSet, set_pieces) == 992);

// Bench size and the foreign-player limits of a line-up.
struct SimLineupLimits {
    int32_t bench_size;
    int32_t max_foreign;
    int32_t max_regional;
    int32_t max_special;
};
static_assert(sizeof(SimLineupLimits) == 16);

// A club's squad with its members, line-up sets and pair tables.
struct SquadRecord {
    int32_t club_id;
    int32_t club_kind;
    uint8_t club_level;  // 0..31
    uint8_t reserved[3];
    StaffEntry manager;
    SquadMember members[kSimSquadSlots];
    LineupSet lineups[2];
    int32_t active_lineup;  // 0 or 1
    int32_t roster_word_a;
    int32_t roster_word_b;
    int32_t pair_familiarity[kSimSquadSlots][kSimSquadSlots];
    int32_t pair_distance[kSimSquadSlots][kSimSquadSlots];
};
static_assert(sizeof(SquadRecord) == 17292);
static_assert(offsetof(SquadRecord, manager) == 12);
static_assert(offsetof(SquadRecord, members) == 32);
static_assert(offsetof(SquadRecord, lineups) == 10152);
static_assert(offsetof(SquadRecord, active_lineup) == 13048);
static_assert(offsetof(SquadRecord, roster_word_a) == 13052);
static_assert(offsetof(SquadRecord, pair_familiarity) == 13060);
static_assert(offsetof(SquadRecord, pair_distance) == 15176);

struct RosterEntry {
    int32_t player_id;
    uint8_t age;
    uint8_t contract_years_left;
    uint8_t shirt_number;
    uint8_t reserved;
    uint32_t flags;
};
static_assert(sizeof(RosterEntry) == 12);

// The compact live record of a club other than the own one.
struct ClubRoster {
    int32_t club_id;
    int32_t club_kind;
    uint8_t club_level;  // 0..31
    uint8_t reserved9[3];
    int32_t manager_id;
    RosterEntry entries[kSimSquadSlots];
    int32_t order[kSimSquadSlots];
    uint32_t roster_flags;
    uint8_t reserved388[4];
    int32_t tail_a;
    int32_t tail_b;
};
static_assert(sizeof(ClubRoster) == 400);
static_assert(offsetof(ClubRoster, entries) == 16);
static_assert(offsetof(ClubRoster, order) == 292);
static_assert(offsetof(ClubRoster, tail_a) == 392);

struct FreeAgentEntry {
    int32_t player_id;
    uint8_t age;
    uint8_t reserved[3];
    uint32_t flags;
};
static_assert(sizeof(FreeAgentEntry) == 12);

// Master table 0 row, and the live copy of the own club.
struct ClubRecord {
    int32_t club_id;
    int32_t country_id;
    int32_t town_id;
    uint8_t level;  // 0..31 at the start of a game
    uint8_t reserved13[7];
    uint8_t fame_level;  // 0..15
    uint8_t popularity;
    uint8_t reserved22[2];
    int32_t stadium_id;
    int32_t manager_id;
    int32_t kit1_colours[2];
    int32_t kit2_colours[2];
    uint16_t supporters_thousands;
    uint8_t reserved50;
    uint8_t info_figures[3];  // in hundreds
    uint8_t reserved54[2];
    int32_t training_policy;  // row of master table 76
    uint8_t loan_training_factor;
    uint8_t loan_training_factor_2;
    uint8_t rest[34];
};
static_assert(sizeof(ClubRecord) == 96);
static_assert(offsetof(ClubRecord, fame_level) == 20);
static_assert(offsetof(ClubRecord, stadium_id) == 24);
static_assert(offsetof(ClubRecord, supporters_thousands) == 48);
static_assert(offsetof(ClubRecord, info_figures) == 51);
static_assert(offsetof(ClubRecord, training_policy) == 56);
static_assert(offsetof(ClubRecord, loan_training_factor_2) == 61);

// Master table 1 row; edit players use a 260-byte record that starts with this layout.
struct PlayerMaster {
    int32_t player_id;
    int32_t country_id;
    uint8_t reserved8[8];
    uint8_t domestic_flag;  // counts as domestic at a club of country 1
    uint8_t start_age;
    uint8_t reserved18[6];
    uint8_t height_cm;
    uint8_t reserved25[3];
    int32_t start_club_id;
    uint8_t exp_grade;
    uint8_t roster_flag;
    uint8_t reserved34[2];
    int32_t position;  // 0..12
    uint8_t shirt_number;
    uint8_t reserved41[3];
    int32_t face_id;
    uint8_t reserved48[8];
    int32_t extension_offset;  // from the start of this row
};
static_assert(sizeof(PlayerMaster) == 60);
static_assert(offsetof(PlayerMaster, domestic_flag) == 16);
static_assert(offsetof(PlayerMaster, height_cm) == 24);
static_assert(offsetof(PlayerMaster, start_club_id) == 28);
static_assert(offsetof(PlayerMaster, position) == 36);
static_assert(offsetof(PlayerMaster, face_id) == 44);
static_assert(offsetof(PlayerMaster, extension_offset) == 56);

// The extension of a player master row, reached through its offset word.
struct PlayerExtension {
    int32_t growth_curve;
    uint8_t home_cell;  // 0..24
    uint8_t home_byte;  // 0..2, edit players
    uint8_t reserved6[2];
    int32_t player_kind;  // 0..4
    uint8_t extra_a;      // 0..7, edit players
    uint8_t extra_b;      // 0..7, edit players
    uint8_t reserved14[2];
    uint8_t engine_values[6];  // bytes 16, 18 and 20 are read
    uint8_t reserved22[6];
    int32_t trait_codes[5];
    int32_t play_style;
    uint8_t base_params[55];
};
static_assert(sizeof(PlayerExtension) == 108);
static_assert(offsetof(PlayerExtension, trait_codes) == 28);
static_assert(offsetof(PlayerExtension, play_style) == 48);
static_assert(offsetof(PlayerExtension, base_params) == 52);
constexpr uint32_t kSimPlayerExtensionBytes = 107;  // what the readers touch

constexpr uint32_t kSimEditPlayerRecordSize = 260;
constexpr int kSimEditNameUnits = 18;

// The master record of an edit player: the player master layout, its extension at +60, the
// name and the face editor's settings.
struct EditPlayerRecord {
    int32_t player_id;
    int32_t country_id;
    int32_t word_8;
    int32_t birthplace;  // map point id of the own club's home town
    uint8_t domestic_flag;
    uint8_t age;  // 16..45
    uint8_t reserved18[2];
    uint32_t edit_value;
    uint8_t height_cm;  // 150..202
    uint8_t byte_25;
    uint8_t reserved26[2];
    int32_t club_id;
    uint8_t exp_grade;
    uint8_t exp_grade_2;
    uint8_t reserved34[2];
    int32_t position;  // 0..12
    uint8_t shirt_number;
    uint8_t reserved41[3];
    int32_t face_type;         // 0..13
    int32_t word_48;           // 0..2
    int32_t word_52;           // 0..4
    int32_t extension_offset;  // 60
    PlayerExtension extension;
    uint16_t name[kSimEditNameUnits];
    uint8_t face_settings[56];
};
static_assert(sizeof(EditPlayerRecord) == kSimEditPlayerRecordSize);
static_assert(offsetof(EditPlayerRecord, age) == offsetof(PlayerMaster, start_age));
static_assert(offsetof(EditPlayerRecord, edit_value) == 20);
static_assert(offsetof(EditPlayerRecord, height_cm) == offsetof(PlayerMaster, height_cm));
static_assert(offsetof(EditPlayerRecord, club_id) == 28);
static_assert(offsetof(EditPlayerRecord, exp_grade) == 32);
static_assert(offsetof(EditPlayerRecord, position) == offsetof(PlayerMaster, position));
static_assert(offsetof(EditPlayerRecord, shirt_number) == offsetof(PlayerMaster, shirt_number));
static_assert(offsetof(EditPlayerRecord, face_type) == 44);
static_assert(offsetof(EditPlayerRecord, word_52) == 52);
static_assert(offsetof(EditPlayerRecord, extension_offset) ==
              offsetof(PlayerMaster, extension_offset));
static_assert(offsetof(EditPlayerRecord, extension) == 60);
static_assert(offsetof(EditPlayerRecord, extension) + offsetof(PlayerExtension, home_byte) == 65);
static_assert(offsetof(EditPlayerRecord, extension) + offsetof(PlayerExtension, extra_a) == 72);
static_assert(offsetof(EditPlayerRecord, extension) + offsetof(PlayerExtension, trait_codes) == 88);
static_assert(offsetof(EditPlayerRecord, extension) + offsetof(PlayerExtension, play_style) == 108);
static_assert(offsetof(EditPlayerRecord, extension) + offsetof(PlayerExtension, base_params) ==
              112);
static_assert(offsetof(EditPlayerRecord, name) == 168);
static_assert(offsetof(EditPlayerRecord, face_settings) == 204);

constexpr int kSimYouthMembers = 15;

struct ManagerMaster {
    int32_t manager_id;
    int32_t country_id;
    uint8_t age;
    uint8_t salary_class;
    uint8_t zone_cell;      // 0..24
    uint8_t style_class;    // 0..2
    int32_t formations[3];  // formation templates of the three tactics
    uint8_t systems[8];     // skill by formation system (3-4-3 .. 5-4-1); non-zero: usable
    uint8_t reserved32[8];
    int32_t tactic_kind;  // playing style
    int32_t further_kind;
    uint8_t reserved48[28];
    uint8_t ratings[6];
    uint8_t reserved82[6];
};
static_assert(sizeof(ManagerMaster) == 88);
static_assert(offsetof(ManagerMaster, formations) == 12);
static_assert(offsetof(ManagerMaster, systems) == 24);
static_assert(offsetof(ManagerMaster, tactic_kind) == 40);
static_assert(offsetof(ManagerMaster, ratings) == 76);

struct ScoutMaster {
    int32_t scout_id;
    int32_t country_id;
    uint8_t scout_class;         // the scout's grade
    uint8_t abilities[15];       // scouting regions 0..14
    uint8_t position_levels[4];  // 0..6 for four positions
    int32_t codes[8];            // feature ids, rows of master table 33
};
static_assert(sizeof(ScoutMaster) == 60);
static_assert(offsetof(ScoutMaster, abilities) == 9);
static_assert(offsetof(ScoutMaster, position_levels) == 24);
static_assert(offsetof(ScoutMaster, codes) == 28);

struct CountryMaster {
    int32_t country_id;
    int32_t continent;
    int32_t region_class;
    int32_t group_id;
    uint8_t free_movement;
    uint8_t reserved[3];
};
static_assert(sizeof(CountryMaster) == 20);

struct TownMaster {
    int32_t reserved0;
    int32_t on_map;
    int32_t map_point_id;  // row of master table 34
    uint8_t reserved12[2];
    uint16_t size_class;
    int32_t further_class;
    uint8_t reserved20[4];
};
static_assert(sizeof(TownMaster) == 24);

struct RegionMaster {
    int32_t region_id;
    uint8_t x;
    uint8_t y;
    uint8_t reserved[2];
};
static_assert(sizeof(RegionMaster) == 8);

struct CompetitionMaster {
    int32_t grade;
    int32_t category;
    int32_t start_rule;
    int32_t format;
    int32_t venue_rule;
    int32_t linked_competition;
    uint8_t club_count;
    uint8_t reserved25[3];
    int32_t rules_offset;
    uint8_t unlimited_substitutions;
    uint8_t fee_thousands;
    uint8_t prizes_thousands[8];
    uint8_t reserved42[2];
};
static_assert(sizeof(CompetitionMaster) == 44);
static_assert(offsetof(CompetitionMaster, club_count) == 24);
static_assert(offsetof(CompetitionMaster, prizes_thousands) == 34);

struct EventTypeMaster {
    int32_t type_id;
    int32_t presentation_kind;
    int32_t phase;
    int32_t category;
    int32_t further;
};
static_assert(sizeof(EventTypeMaster) == 20);

struct CampMaster {
    int32_t camp_id;
    int32_t domestic;
    int32_t place;
    int32_t text_offset;
    uint8_t cost_thousands;
    uint8_t grades[4];
    uint8_t rest[51];
};
static_assert(sizeof(CampMaster) == 72);

// One queued season event: its type (0 = free slot), its subject and the words its type
// defines.
struct SimEvent {
    int32_t type;
    int32_t subject;
    int32_t args[15];
};
static_assert(sizeof(SimEvent) == 68);

constexpr int kSimEventSlots = 64;
constexpr int kSimEventTypes = 614;
constexpr int kSimStories = 34;
constexpr int kSimWaitCounters = 9;
constexpr int kSimMemberBitWords = 7;

// A multi-step event chain: current step (0 = not running), months since the last step change,
// months since the start, the handlers' data and the steps done in this run.
struct SimStoryRecord {
    int32_t step;
    int32_t months_since_step;
    int32_t months_running;
    int32_t data[4];
    uint32_t steps_done;
    int32_t reserved;
};
static_assert(sizeof(SimStoryRecord) == 36);
static_assert(offsetof(SimStoryRecord, steps_done) == 28);

struct SimWaitCounter {
    uint8_t seasons;  // stops at 99
    uint8_t months;   // stops at 99
    uint8_t data[10];
};
static_assert(sizeof(SimWaitCounter) == 12);

// A relation slot: an own player tied into a relation group, and the value of the pair situation
// chosen for him (0 when none).
struct PairSlot {
    int32_t player_id;
    int32_t group;
    int32_t spare;
    int32_t situation_value;
};
static_assert(sizeof(PairSlot) == 16);
constexpr int kSimPairSlots = 3;

// The event queue with its bit sets, story chains and wait counters.
struct SimEventState {
    SimEvent queue[kSimEventSlots];
    uint32_t squad_word;
    uint32_t member_bits[kSimSquadSlots * kSimMemberBitWords];
    uint32_t game_bits[6];
    uint8_t step_scratch[216];
    uint32_t prev_member_bits[kSimSquadSlots * kSimMemberBitWords];
    uint32_t prev_game_bits[6];
    int32_t handler_words[7];
    SimStoryRecord stories[kSimStories];
    uint32_t story_done[kSimStories];
    uint32_t type_flags[20];
    uint8_t reserved7376[16];
    SimWaitCounter wait_counters[kSimWaitCounters];
    PairSlot pair_slots[kSimPairSlots];
    int32_t pair_situation;  // the last chosen pair situation 0..34
    uint32_t character_met;  // bit n: character n (1..15) met in a season event
    uint32_t voice_once[3];  // the supporter voice's once-only comments given
    int32_t voice_kept;      // the supporter voice's kept special comment
    int32_t voice_kept_flag;
    uint8_t own_match_runs[40];     // the own club's match run counters
    int32_t supporter_last_change;  // the supporters' last change
    uint8_t supporter_loss_run;     // matches in a row that lost supporters
    uint8_t reserved[23];
};
static_assert(sizeof(SimEventState) == 7644);
static_assert(offsetof(SimEventState, squad_word) == 4352);
static_assert(offsetof(SimEventState, member_bits) == 4356);
static_assert(offsetof(SimEventState, game_bits) == 5000);
static_assert(offsetof(SimEventState, step_scratch) == 5024);
static_assert(offsetof(SimEventState, prev_member_bits) == 5240);
static_assert(offsetof(SimEventState, prev_game_bits) == 5884);
static_assert(offsetof(SimEventState, handler_words) == 5908);
static_assert(offsetof(SimEventState, stories) == 5936);
static_assert(offsetof(SimEventState, story_done) == 7160);
static_assert(offsetof(SimEventState, type_flags) == 7296);
static_assert(offsetof(SimEventState, wait_counters) == 7392);
static_assert(offsetof(SimEventState, pair_slots) == 7500);
static_assert(offsetof(SimEventState, pair_situation) == 7548);
static_assert(offsetof(SimEventState, character_met) == 7552);
static_assert(offsetof(SimEventState, voice_once) == 7556);
static_assert(offsetof(SimEventState, voice_kept) == 7568);
static_assert(offsetof(SimEventState, own_match_runs) == 7576);
static_assert(offsetof(SimEventState, supporter_last_change) == 7616);
static_assert(offsetof(SimEventState, supporter_loss_run) == 7620);

// A special-training place: player, programme type, steps left and combination tier.
struct SpecialTrainingSlot {
    int32_t player_id;
    int32_t programme;
    uint8_t steps_left;
    uint8_t reserved9[3];
    int32_t tier;
};
static_assert(sizeof(SpecialTrainingSlot) == 16);

struct StudySlot {
    int32_t player_id;
    int32_t destination;
    uint8_t steps_left;
    uint8_t reserved9[3];
};
static_assert(sizeof(StudySlot) == 12);

// The squad's training: special-training places, rest schedule, study place, the last step's
// gains and the members who rested.
struct TrainingRecord {
    SpecialTrainingSlot special[3];
    int32_t combination_id;
    uint8_t squad_rest[8];       // week * 2 + half, from the current week
    uint8_t member_rest[23][8];  // the same per own slot
    StudySlot study;
    uint16_t gains[kSimSquadSlots];
    uint8_t reserved302[2];
    uint32_t rested_mask;
};
static_assert(sizeof(TrainingRecord) == 308);
static_assert(offsetof(TrainingRecord, combination_id) == 48);
static_assert(offsetof(TrainingRecord, squad_rest) == 52);
static_assert(offsetof(TrainingRecord, member_rest) == 60);
static_assert(offsetof(TrainingRecord, study) == 244);
static_assert(offsetof(TrainingRecord, gains) == 256);
static_assert(offsetof(TrainingRecord, rested_mask) == 304);

struct AwayEntry {
    int32_t player_id;  // 0 = free
    int32_t club_id;
    uint8_t steps_left;
    uint8_t percentage;
    uint8_t periods;
    uint8_t reserved;
};
static_assert(sizeof(AwayEntry) == 12);

struct AwayRecord {
    uint32_t club_marks[8];
    AwayEntry away[kSimSquadSlots];
    int32_t personnel_pairs[kSimSquadSlots][2];
};
static_assert(sizeof(AwayRecord) == 492);
static_assert(offsetof(AwayRecord, away) == 32);
static_assert(offsetof(AwayRecord, personnel_pairs) == 308);

struct CampBooking {
    int32_t camp_id;  // 0 = free
    uint8_t steps_left;
    uint8_t started;
    uint8_t reserved6[2];
    int32_t start_week;
    int32_t start_half;
    int32_t personnel_words[2];
};
static_assert(sizeof(CampBooking) == 24);

struct CampRecord {
    uint32_t open_bits;
    CampBooking bookings[2];
    uint8_t personnel_byte;
    uint8_t reserved53[3];
    int32_t cleared_word;
};
static_assert(sizeof(CampRecord) == 60);
static_assert(offsetof(CampRecord, cleared_word) == 56);

// The report of a finished special-training programme, one per slot.
struct SpecialTrainingResult {
    int32_t player_id;
    uint8_t ratings[6];  // the sub-ratings at the start
    uint16_t exp_added;
    int32_t style_result;
    int32_t styles_before[5];
    int32_t styles_after[5];
    int32_t combination_id;
    int32_t programme;
    int32_t points_total;
    uint16_t exp_before;
    uint8_t reserved70[2];
};
static_assert(sizeof(SpecialTrainingResult) == 72);
static_assert(offsetof(SpecialTrainingResult, style_result) == 12);
static_assert(offsetof(SpecialTrainingResult, combination_id) == 56);
static_assert(offsetof(SpecialTrainingResult, exp_before) == 68);

struct StudyResult {
    int32_t player_id;
    uint8_t ratings[6];
    uint8_t reserved10[2];
    int32_t destination;
    uint16_t further;
    uint8_t boosted;
    uint8_t reserved19;
};
static_assert(sizeof(StudyResult) == 20);
static_assert(offsetof(StudyResult, destination) == 12);
static_assert(offsetof(StudyResult, boosted) == 18);

// The squad as a camp began, one record per own slot.
struct CampSnapshot {
    int32_t player_id;
    uint8_t ratings[6];
    uint16_t home_x;
    uint16_t home_y;
    uint16_t exp_added;
    int32_t camp_id;
};
static_assert(sizeof(CampSnapshot) == 20);
static_assert(offsetof(CampSnapshot, home_x) == 10);
static_assert(offsetof(CampSnapshot, camp_id) == 16);

// The last experience given to an own slot for national duty.
struct NationalDutyRecord {
    int32_t player_id;
    int32_t points;
};
static_assert(sizeof(NationalDutyRecord) == 8);

// One place of the national squad's lists.
struct NationalEntry {
    uint8_t captain;
    uint8_t reserved1[3];
    int32_t role;
    int32_t player_id;  // 0 = empty
    int32_t age;
    int32_t score_sum;
    int32_t score_count;
};
static_assert(sizeof(NationalEntry) == 24);

// The home country's national side over its four-season cycle.
struct NationalTeam {
    int32_t team_kind;  // 1 senior, 0 under-23
    uint8_t config;
    uint8_t reserved5[3];
    NationalEntry starters[11];
    NationalEntry substitutes[11];
    NationalEntry reserves[11];
    int32_t dropped[11];
    uint8_t qualified;
    uint8_t reserved845[3];
    int32_t qualifier_points;
    int32_t qualifier_opponents[4];
    uint8_t advanced;
    uint8_t in_knockout;
    uint8_t champion;
    uint8_t reserved871;
    int32_t knockout_round;
    int32_t finals_points;
    int32_t finals_group_opponents[3];
    int32_t knockout_opponents[6];
    int32_t key_players[5];
    uint8_t country_qualified[126];
    uint8_t reserved1062[2];
    int32_t foreign_callups[23];
};
static_assert(sizeof(NationalTeam) == 1156);
static_assert(offsetof(NationalTeam, starters) == 8);
static_assert(offsetof(NationalTeam, substitutes) == 272);
static_assert(offsetof(NationalTeam, reserves) == 536);
static_assert(offsetof(NationalTeam, dropped) == 800);
static_assert(offsetof(NationalTeam, qualified) == 844);
static_assert(offsetof(NationalTeam, qualifier_points) == 848);
static_assert(offsetof(NationalTeam, qualifier_opponents) == 852);
static_assert(offsetof(NationalTeam, advanced) == 868);
static_assert(offsetof(NationalTeam, knockout_round) == 872);
static_assert(offsetof(NationalTeam, finals_points) == 876);
static_assert(offsetof(NationalTeam, finals_group_opponents) == 880);
static_assert(offsetof(NationalTeam, knockout_opponents) == 892);
static_assert(offsetof(NationalTeam, key_players) == 916);
static_assert(offsetof(NationalTeam, country_qualified) == 936);
static_assert(offsetof(NationalTeam, foreign_callups) == 1064);

// Growth data and candidate state of one youth member.
struct YouthGrowthRecord {
    uint8_t star_flag;
    uint8_t extra_training;
    uint8_t window_kind;  // 1 short, 0 long
    uint8_t reserved3;
    uint16_t points_gained;
    uint8_t development_type;
    uint8_t window_months;     // 0 = no window
    uint32_t candidate_flags;  // 0x200000: promotion agreed
    uint8_t seasons_as_candidate;
    uint8_t spare13[7];
    int32_t star_class;  // 2 star, 1 good
    int32_t spurt_counter;
};
static_assert(sizeof(YouthGrowthRecord) == 28);
static_assert(offsetof(YouthGrowthRecord, points_gained) == 4);
static_assert(offsetof(YouthGrowthRecord, window_months) == 7);
static_assert(offsetof(YouthGrowthRecord, candidate_flags) == 8);
static_assert(offsetof(YouthGrowthRecord, seasons_as_candidate) == 12);
static_assert(offsetof(YouthGrowthRecord, star_class) == 20);
static_assert(offsetof(YouthGrowthRecord, spurt_counter) == 24);

// The youth team: its members, then one growth record per member in the same order.
struct YouthRecord {
    SquadMember members[kSimYouthMembers];
    YouthGrowthRecord growth[kSimYouthMembers];
};
static_assert(sizeof(YouthRecord) == 7020);
