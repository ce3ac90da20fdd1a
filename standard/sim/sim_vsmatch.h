#pragma once
// The versus block: the exchange header of the versus mission and one image of each side's
// own club, held on the "INSTANCE" heap while a versus match is set up and played.
// Module of the season data; it may use the program core (memory) and platform/mem.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "standard/sim/sim_types.h"

// A complete image of one player's own club, as sent over the link and kept in the versus
// save slots.
struct VersusSideImage {
    uint16_t club_name[16];
    uint16_t placeholder_e_name[16];
    SquadRecord squad;
    ClubRecord club_record;
    uint8_t club_data[320];
    EditPlayerRecord edit_player;    // ids 0xfffe / 0xfffd
    EditPlayerRecord edit_player_2;  // ids 55534 / 55533
    uint8_t emblem[23];
    uint8_t reserved18315;
    int32_t supporter_figure;
    int32_t supporter_twentieth;
    uint16_t year_index;
    uint8_t month;
    uint8_t week;
    uint8_t half;
    uint8_t reserved18329[3];
    int32_t funds;
    int32_t foreign_players;
    uint8_t reserved18340[12];
    uint8_t edit_face[46080];
    int32_t foreign_test;
    uint16_t short_name[9];
    uint8_t reserved64454[10];
};
static_assert(sizeof(VersusSideImage) == 64464);
static_assert(offsetof(VersusSideImage, squad) == 64);
static_assert(offsetof(VersusSideImage, club_record) == 17356);
static_assert(offsetof(VersusSideImage, club_data) == 17452);
static_assert(offsetof(VersusSideImage, edit_player) == 17772);
static_assert(offsetof(VersusSideImage, edit_player_2) == 18032);
static_assert(offsetof(VersusSideImage, emblem) == 18292);
static_assert(offsetof(VersusSideImage, supporter_figure) == 18316);
static_assert(offsetof(VersusSideImage, year_index) == 18324);
static_assert(offsetof(VersusSideImage, month) == 18326);
static_assert(offsetof(VersusSideImage, funds) == 18332);
static_assert(offsetof(VersusSideImage, foreign_players) == 18336);
static_assert(offsetof(VersusSideImage, edit_face) == 18352);
static_assert(offsetof(VersusSideImage, foreign_test) == 64432);
static_assert(offsetof(VersusSideImage, short_name) == 64436);

struct VersusBlock {
    int32_t exchange_counter;
    int32_t exchange_state;
    int32_t own_side;    // 0 or 1
    int32_t other_side;  // 0 or 1
    uint8_t exchange[5744];
    VersusSideImage sides[2];
    // The four versus rules as the regulation stores them: extra time and penalties (0..3),
    // foreign player slots (0..1), scene skip (0..1), match speed (0..2).
    int32_t value_a;
    int32_t value_b;
    int32_t record_a;
    int32_t record_b;
};
static_assert(sizeof(VersusBlock) == 134704);
static_assert(offsetof(VersusBlock, sides) == 5760);
static_assert(offsetof(VersusBlock, sides) + sizeof(VersusSideImage) == 70224);
static_assert(offsetof(VersusBlock, value_a) == 134688);
static_assert(offsetof(VersusBlock, record_a) == 134696);
static_assert(offsetof(VersusBlock, record_b) == 134700);

void sim_vsmatch_create();
void sim_vsmatch_destroy();
void sim_vsmatch_count();
void sim_vsmatch_set_value_a(int32_t v);
void sim_vsmatch_set_value_b(int32_t v);
void sim_vsmatch_set_record_a(int32_t v);
void sim_vsmatch_set_record_b(int32_t v);
VersusBlock* sim_vsmatch_block();
bool sim_vsmatch_active();
// The image of side s (0 or 1; any other value reads side 0), null without a block.
VersusSideImage* sim_vsmatch_side(int side);

// Makes a received or loaded side image safe to index: clamps its index fields and terminates
// its names. Returns the number of fields changed.
int sim_versus_image_validate(VersusSideImage& image);
// Clamps the two side words of the block header into 0..1 (after an exchange wrote them).
int sim_vsmatch_validate_header();
