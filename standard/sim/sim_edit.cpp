/*
 * Builds and edits the club's two edit players and packs them, or the whole own club, into flat
 * images. A player is split between an EditPlayerRecord and a SquadMember. The setters and random
 * proposals fill mostly the record, and sim_edit_player_defaults then derives member fields and
 * the grade from it, so it belongs after them. sim_edit_player_offer stores both halves in the
 * season state and files a contract request, while sim_edit_player_in_game reads that stored state
 * back. Random draws all come from one stream through rand16.
 */
#include "standard/sim/sim_edit.h"

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_param.h"
#include "standard/sim/sim_personnel_lists.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_query.h"
#include "standard/sim/sim_range.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_roster.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_vsmatch.h"

namespace {

constexpr int kOwnEditId = 0xffff;

// Keeps the low 16 bits of stream 1, so a draw lies in 0..65535 and turns into an int without
// going negative.
uint32_t rand16() {
    return RandomStreams::Next(1) & 0xffff;
}

// Gives 0..m-1, and 0 for an m of zero or less, so a used-up remainder can't cause a division by
// zero.
int mod(uint32_t r, int m) {
    return m > 0 ? static_cast<int>(r % static_cast<uint32_t>(m)) : 0;
}

template <size_t N>
void copyName(uint16_t (&to)[N], const uint16_t (&from)[N]) {
    // Clearing the whole target first zeroes the units behind a short name, and the loop stops one
    // unit early, so a full-length name still ends in 0.
    std::memset(to, 0, sizeof to);
    for (size_t i = 0; i + 1 < N && from[i] != 0; ++i) {
        to[i] = from[i];
    }
}

// Callers pass a copy of a member, never the live one, since the flags and condition are lost
// here.
void clearMatchState(SquadMember& m) {
    m.flags = 0;
    m.flags2 = 0;
    m.status = 0;
    m.status_weeks = 0;
    m.fatigue = 0;
    m.mood = 0;
    m.condition_bonus = 0;
}

}  // namespace

void sim_edit_player_clear(SquadMember& member, EditPlayerRecord& record) {
    std::memset(&member, 0, sizeof member);
    std::memset(&record, 0, sizeof record);
    record.player_id = kOwnEditId;
    record.extension_offset = 60;
    member.player_id = kOwnEditId;
}

// Reads age, position, growth curve, play style and home cell from the record, and params and
// base_params from the member, so these must be filled beforehand. After sim_edit_player_clear
// alone they would all be 0.
void sim_edit_player_defaults(SquadMember& member, EditPlayerRecord& record) {
    SeasonState& state = sim_state();
    record.player_id = kOwnEditId;
    record.country_id = 1;
    record.word_8 = 1;
    record.birthplace = sim_town_master(state.own.club_record.town_id)->map_point_id;
    record.domestic_flag = 0;
    record.byte_25 = 50;
    record.club_id = state.own.squad.club_id;
    record.shirt_number = static_cast<uint8_t>(rand16() % 100);
    record.word_48 = static_cast<int32_t>(rand16() % 3);
    record.extension_offset = 60;

    member.player_id = kOwnEditId;
    member.age = record.age;
    member.position = record.position;
    member.natural_position = record.position;
    member.growth_curve = record.extension.growth_curve;
    member.shirt_number = record.shirt_number;
    member.play_styles[0] = record.extension.play_style;
    member.fatigue = 0;
    member.mood = 0;
    member.mood_weeks = 0;
    member.condition_bonus = 0;
    int x = 0;
    int y = 0;
    // The record holds just a home cell; the member needs a point, which is derived from that cell
    // and the player id.
    sim_zone_point_jittered(&x, &y, record.extension.home_cell, kOwnEditId);
    member.home_x = static_cast<uint16_t>(x);
    member.home_y = static_cast<uint16_t>(y);
    for (int i = 0; i < kSimParams; ++i) {
        member.param_values[i] = sim_param_table63(member.params[i]);
    }
    // The grade needs member.position and the parameters, so it is taken after they are in place.
    // Record and member get the same value, and level_points is half of it rounded down: grade 9
    // gives 4.
    const int g = sim_edit_grade(member);
    record.exp_grade = static_cast<uint8_t>(g);
    record.exp_grade_2 = static_cast<uint8_t>(g);
    member.exp_grade = static_cast<uint8_t>(g);
    member.exp_points = sim_exp_grade_value(g);
    member.level_points = static_cast<uint16_t>(g / 2);
}

void sim_edit_set_name(EditPlayerRecord& record, const uint16_t* name) {
    if (name == nullptr) {
        return;
    }
    // Wipes the old name, so a shorter new one leaves none of its units behind.
    std::memset(record.name, 0, sizeof record.name);
    for (int i = 0; i + 1 < kSimEditNameUnits && name[i] != 0; ++i) {
        record.name[i] = name[i];
    }
}

void sim_edit_set_position(EditPlayerRecord& record, int position) {
    record.position = sim_clamped_index(position, kSimPositions);
}

void sim_edit_set_age(EditPlayerRecord& record, int age) {
    // The same limits 16 and 46 appear in sim_edit_generate_params and sim_edit_record_validate;
    // change them together.
    record.age = static_cast<uint8_t>(sim_clamped_range(age, 16, 46));
}

void sim_edit_set_height(EditPlayerRecord& record, int height) {
    record.height_cm = static_cast<uint8_t>(sim_clamped_range(height, 150, 203));
}

void sim_edit_set_word52(EditPlayerRecord& record, int value) {
    record.word_52 = sim_clamped_index(value, 5);
}

void sim_edit_set_word20(EditPlayerRecord& record, uint32_t value) {
    record.edit_value = value;
}

void sim_edit_set_face_type(EditPlayerRecord& record, int face) {
    record.face_type = sim_clamped_index(face, 14);
}

void sim_edit_set_growth_curve(EditPlayerRecord& record, int curve) {
    record.extension.growth_curve = sim_clamped_index(curve, 8);
}

void sim_edit_set_home(EditPlayerRecord& record, int cell, int second) {
    record.extension.home_cell = static_cast<uint8_t>(sim_clamped_index(cell, 25));
    record.extension.home_byte = static_cast<uint8_t>(sim_clamped_index(second, 3));
}

// Turns a level per position into a parameter value: 0, 1 and 2 give 0, 40 and 60, and any other
// number, negatives included, gives 80. Only the record changes here; sim_edit_generate_params
// later copies these values into its output arrays.
void sim_edit_set_aptitudes(EditPlayerRecord& record, const int32_t* levels13) {
    for (int i = 0; i < kSimPositions; ++i) {
        const int level = levels13[i];
        record.extension.base_params[sim_position_aptitude_param(i)] =
            static_cast<uint8_t>(level == 0   ? 0
                                 : level == 1 ? 40
                                 : level == 2 ? 60
                                              : 80);
    }
}

// Replaces all base parameters of the record, including aptitudes set by sim_edit_set_aptitudes.
// Arrays from sim_edit_generate_params already carry those aptitudes, so they survive. Current
// values go to the member only, and param_values is rebuilt because it is derived from them.
void sim_edit_set_params(SquadMember& member, EditPlayerRecord& record, const uint8_t* current55,
                         const uint8_t* base55) {
    std::memcpy(member.params, current55, kSimParams);
    std::memcpy(member.base_params, base55, kSimParams);
    std::memcpy(record.extension.base_params, base55, kSimParams);
    for (int i = 0; i < kSimParams; ++i) {
        member.param_values[i] = sim_param_table63(member.params[i]);
    }
}

void sim_edit_set_play_styles(SquadMember& member, EditPlayerRecord& record,
                              const int32_t* styles5) {
    // The record keeps only the first style, while the member takes the full array, so styles5
    // must hold as many entries as member.play_styles.
    record.extension.play_style = styles5[0];
    std::memcpy(member.play_styles, styles5, sizeof member.play_styles);
}

// Zero marks a free slot, and the first one takes the code. With no free slot the code is dropped
// silently, and a code already present is not looked for, so it would take a second slot.
void sim_edit_add_trait(EditPlayerRecord& record, int code) {
    sim_clamp_index(code, 12);
    for (int32_t& t : record.extension.trait_codes) {
        if (t == 0) {
            t = code;
            return;
        }
    }
}

void sim_edit_random_home(EditPlayerRecord& record) {
    record.extension.home_cell = static_cast<uint8_t>(rand16() % 25);
    record.extension.home_byte = static_cast<uint8_t>(rand16() % 3);
}

int sim_edit_random_growth_curve(int age) {
    const uint8_t* row = sim_edit_style_row(sim_age_class(age));
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += row[i];
    }
    // A row summing to more than 100 could drive the remainder b below zero, so it falls back to
    // type 0.
    if (sum > 100) {
        return 0;
    }
    // Type i with its share of what is left: d runs 0..b-1, so "more than d" (not "at least")
    // keeps a type of no chance from ever coming up.
    int b = 100;
    // With shares 30 and 70, the first draw of 0..99 picks type 0 below 30; otherwise b becomes 70
    // and any draw of 0..69 picks type 1. If the row sums to less than 100, the unused share ends
    // as type 0.
    for (int i = 0; i < 8; ++i) {
        const int d = mod(rand16(), b);
        if (row[i] > d) {
            return i;
        }
        b -= row[i];
    }
    return 0;
}

int sim_edit_random_budget(const uint8_t* base55, int age) {
    int sum = 0;
    for (int i = 0; i < kSimParams; ++i) {
        sum += base55[i];
    }
    // The mean is rounded down before the subtraction, so the budget moves in steps of whole mean
    // points. With 55 parameters and a mean of 60, x is 2200; age class 1 makes c 220 and the
    // result 0..219, while a class other than 1 or 2 makes c 1760.
    const int x = 5500 - (sum / kSimParams) * kSimParams;
    const int cls = sim_age_class(age);
    const float scale = cls == 1 ? 0.1f : cls == 2 ? 0.12f : 0.8f;
    const int c = static_cast<int>(static_cast<float>(x) * scale);
    const int r = static_cast<int>(rand16());
    // A mean of 100 leaves no budget.
    return c == 0 ? 0 : r % c;
}

void sim_edit_random_play_style(int32_t* out5, int position, int age) {
    std::memset(out5, 0, 5 * sizeof(int32_t));
    const int cls = sim_age_class(age);
    const int chance = cls == 0 ? 20 : cls == 1 ? 60 : 80;
    const int d = static_cast<int>(rand16() % 100);
    // A draw equal to the chance still passes, so 20, 60 and 80 let through 21, 61 and 81 of the
    // 100 possible draws. Otherwise the output stays all zero.
    if (chance < d) {
        return;
    }
    const uint8_t* row = sim_edit_play_style_row(sim_clamped_index(position, kSimPositions));
    // Redraws on empty entries, which gives every filled entry of the row the same chance. The
    // limit on tries ends the loop for a row with no filled entry, leaving no style.
    for (int tries = 0; tries < 1000; ++tries) {
        int32_t id;
        std::memcpy(&id, row + 4 * (rand16() % 12), 4);
        if (id != 0) {
            out5[0] = id;
            return;
        }
    }
}

int sim_edit_random_trait() {
    if (rand16() % 100 <= 40) {
        const int a = static_cast<int>(rand16() % 12);
        // Code 9 is never proposed and becomes 0, the value that sim_edit_add_trait treats as an
        // empty slot.
        return a == 9 ? 0 : a;
    }
    return 0;
}

void sim_edit_random_extras(EditPlayerRecord& record) {
    record.extension.player_kind = static_cast<int32_t>(rand16() % 5);
    record.extension.extra_a = static_cast<uint8_t>(rand16() & 7);
    record.extension.extra_b = static_cast<uint8_t>(rand16() & 7);
}

// Blends the line rating above 21 and the mean base parameter above 25, weighted 2 to 3. Each
// division truncates, so the order of operations matters. Rating 66 and mean 45 give 45 * 10 / 45
// * 2 = 20 and 20 * 11 / 20 * 3 = 33; 53 / 5 is 10, lowered to 9.
int sim_edit_grade(const SquadMember& member) {
    int a = sim_member_line_rating(member, sim_position_line(member.position)) - 21;
    a = a < 0 ? 0 : a;
    int sum = 0;
    for (int i = 0; i < kSimParams; ++i) {
        sum += member.base_params[i];
    }
    const int m = sum / kSimParams;
    const int over = m - 25 > 0 ? m - 25 : 0;
    int g = (a * 10 / 45 * 2 + over * 11 / 20 * 3) / 5;
    // Grades above 4 move down by one, so raw 4 and raw 5 both end as 4.
    if (g > 4) {
        --g;
    }
    return sim_clamped_range(g, 2, 13);
}

// Draws each base parameter from a six-part distribution in master table 78, derives the current
// values from them, and finally puts the record's aptitudes into both arrays. The aptitudes must
// therefore be set in the record first.
void sim_edit_generate_params(uint8_t* current55, uint8_t* base55, const EditPlayerRecord& record,
                              int level) {
    (void)level;  // the growth rule takes a level it does not use
    const int p = sim_clamped_index(record.position, kSimPositions);
    const int age = sim_clamped_range(record.age, 16, 46);
    const uint8_t* row = sim_edit_param_row(p);
    const uint8_t* table = sim_master_table(78);
    const uint32_t tableSize = sim_master_table_size(78);
    std::memset(current55, 0, kSimParams);
    std::memset(base55, 0, kSimParams);
    for (int i = 0; i < kSimParams; ++i) {
        int32_t offset;
        // Each row entry is a 4-byte offset counted from the row itself, not from the table start;
        // memcpy reads it without needing alignment.
        std::memcpy(&offset, row + 4 * i, 4);
        const uint32_t c = rand16() % 100;
        // A distribution must lie inside the table.
        const int64_t at = static_cast<int64_t>(row - table) + offset;
        if (at < 4 || at + 6 > static_cast<int64_t>(tableSize)) {
            continue;
        }
        const uint8_t* q = table + at;
        int total = 0;
        for (int k = 0; k < 6; ++k) {
            total += q[k];
        }
        // The first part is the share of players left with 0 in this parameter. A distribution
        // that doesn't sum to 100 also leaves 0.
        if (total != 100 || q[0] >= c) {
            continue;
        }
        int u = 100 - q[0];
        // Part k stands for the band of 20 values starting at (k - 1) * 20 + 1, so k = 3 gives
        // 41..60. Because the parts sum to 100, u equals q[5] when k reaches 5, and the last band
        // then always matches: a parameter that gets this far never stays 0.
        for (int k = 1; k <= 5; ++k) {
            const int v = mod(rand16(), u);
            if (q[k] >= v) {
                base55[i] = static_cast<uint8_t>((k - 1) * 20 + 1 + rand16() % 20);
                break;
            }
            u -= q[k];
        }
    }
    sim_current_params(current55, base55, 2, sim_clamped_range(age, 20, 30));
    // Runs last so that the chosen aptitudes replace both the random base values and the current
    // values computed from them.
    for (int k = 0; k < kSimPositions; ++k) {
        const int ap = sim_position_aptitude_param(k);
        current55[ap] = record.extension.base_params[ap];
        base55[ap] = record.extension.base_params[ap];
    }
}

// For an id that is neither kind of edit player, the record and face stay zero. The photo is
// optional, but when given it must hold kSimEditPhotoBytes bytes.
void sim_build_edit_player_package(EditPlayerPackage& package, const SquadMember& member,
                                   const uint8_t* photo) {
    std::memset(&package, 0, sizeof package);
    package.member = member;
    clearMatchState(package.member);
    SeasonState& state = sim_state();
    if (sim_is_edit_player_with_face_id(member.player_id)) {
        package.record = state.own.edit_player_2;
        std::memcpy(package.face, state.edit_face, sizeof package.face);
    } else if (sim_is_edit_player_id(member.player_id)) {
        package.record = state.own.edit_player;
    }
    if (photo != nullptr) {
        std::memcpy(package.photo, photo, sizeof package.photo);
    }
}

// Takes a snapshot by copying, so the match state is cleared in the image's squad while the live
// squad keeps its own. The two foreign-player figures are taken from the live squad.
void sim_build_versus_image(VersusSideImage& image) {
    std::memset(&image, 0, sizeof image);
    SeasonState& state = sim_state();
    OwnClubBlock& own = state.own;
    copyName(image.club_name, own.club_name);
    copyName(image.placeholder_e_name, own.placeholder_e_name);
    copyName(image.short_name, own.short_name);
    image.squad = own.squad;
    image.club_record = own.club_record;
    std::memcpy(image.club_data, own.club_data, sizeof image.club_data);
    image.edit_player = own.edit_player;
    image.edit_player_2 = own.edit_player_2;
    std::memcpy(image.emblem, own.emblem, sizeof image.emblem);
    std::memcpy(image.edit_face, state.edit_face, sizeof image.edit_face);
    image.year_index = state.date.year_index;
    image.month = state.date.month;
    image.week = state.date.week;
    image.half = state.date.half;
    image.funds = own.funds;
    image.supporter_figure = own.supporter_figure;
    image.supporter_twentieth = own.supporter_twentieth;
    for (SquadMember& m : image.squad.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            clearMatchState(m);
        }
    }
    image.foreign_players = sim_squad_foreign_count(nullptr, own.squad);
    image.foreign_test = sim_squad_meets_foreign_rule(own.squad) ? 1 : 0;
}

// Changes the record in place, and a result of 0 means nothing had to be corrected. Fields such as
// height and shirt number are not checked.
int sim_edit_record_validate(EditPlayerRecord& r) {
    int changed = 0;
    if (r.extension_offset != 60) {
        r.extension_offset = 60;
        ++changed;
    }
    changed += sim_terminate_name(r.name);
    changed += sim_clamp_field(r.age, 16, 46);
    changed += sim_clamp_field(r.position, 0, kSimPositions);
    changed += sim_clamp_field(r.face_type, 0, 14);
    changed += sim_clamp_field(r.word_48, 0, 3);
    changed += sim_clamp_field(r.word_52, 0, 5);
    changed += sim_clamp_field(r.extension.growth_curve, 0, 8);
    changed += sim_clamp_field(r.extension.home_cell, 0, 25);
    changed += sim_clamp_field(r.extension.home_byte, 0, 3);
    changed += sim_clamp_field(r.extension.player_kind, 0, 5);
    return changed;
}

namespace {

constexpr int kEditWithFaceId = 55535;

}  // namespace

SquadMember* sim_edit_member_image(int player_id) {
    SeasonState& s = sim_state();
    // Both ids share one image, so the player_id stored in it tells which of them it currently
    // holds.
    if (player_id == kOwnEditId || player_id == 55532) {
        return &s.edit_member;
    }
    return player_id == kEditWithFaceId ? &s.edit_member_2 : nullptr;
}

bool sim_edit_player_in_game(int player_id) {
    const SquadMember* image = sim_edit_member_image(player_id);
    // The id comparison keeps an agreed player under one of the two sharing ids from counting for
    // the other. The squad lookup covers a player who is an own member, whatever the image says.
    return image != nullptr &&
           ((image->player_id == player_id && (image->flags & kRosterAgreed) != 0) ||
            sim_own_member_ptr(player_id) != nullptr);
}

bool sim_edit_player_offer(int player_id, const SquadMember& member, const EditPlayerRecord& record,
                           const uint8_t* face46080) {
    SquadMember* image = sim_edit_member_image(player_id);
    // Refusing here, before anything is written, protects the stored data of a player already in
    // the game.
    if (image == nullptr || sim_edit_player_in_game(player_id)) {
        return false;
    }
    SeasonState& s = sim_state();
    EditPlayerRecord& master =
        player_id == kEditWithFaceId ? s.own.edit_player_2 : s.own.edit_player;
    master = record;
    // The copied record and member may carry another id, so the requested one is set over both.
    // Validation runs on the stored copies, leaving the caller's const data alone.
    master.player_id = player_id;
    sim_edit_record_validate(master);
    *image = member;
    image->player_id = player_id;
    // An agreed flag carried over from the incoming member would make sim_edit_player_in_game
    // report him as in the game before any agreement.
    image->flags &= ~(kRosterRequested | kRosterAgreed);
    sim_member_validate(*image);
    // Without a face image the previously stored one stays.
    if (player_id == kEditWithFaceId && face46080 != nullptr) {
        std::memcpy(s.edit_face, face46080, sizeof s.edit_face);
    }
    PersonnelRequest request{};
    request.player_id = player_id;
    request.club_id = 0;
    request.source = kSourceEdit;
    request.age = member.age;
    request.mode = 2;
    // The result is that of the request alone; the member and record stored above remain even when
    // it is false.
    return sim_set_negotiation_b(request, 0);
}

bool sim_has_edit_player_a() {
    return sim_edit_player_in_game(kOwnEditId);
}

bool sim_has_edit_player_b() {
    return sim_edit_player_in_game(kEditWithFaceId);
}

bool sim_take_edit_player_a(const SquadMember& member, const EditPlayerRecord& record) {
    return sim_edit_player_offer(kOwnEditId, member, record, nullptr);
}

bool sim_take_edit_player_b(const SquadMember& member, const EditPlayerRecord& record,
                            const uint8_t* face46080) {
    return sim_edit_player_offer(kEditWithFaceId, member, record, face46080);
}
