#pragma once
// Edit players: the defaults, setters and random proposals of the player-edit screens, the
// random base parameters and grade of an edit player, the edit-player package and the versus
// side image of the own club.
// Module of the season data; it uses squads, parameter math, scores, queries and the state.
#include <cstdint>

#include "standard/sim/sim_types.h"

struct VersusSideImage;

constexpr uint32_t kSimEditPhotoBytes = 17408;
constexpr uint32_t kSimEditFaceBytes = 46080;

struct EditPlayerPackage {
    SquadMember member;
    EditPlayerRecord record;
    uint8_t reserved700[4];
    uint8_t photo[kSimEditPhotoBytes];
    uint8_t face[kSimEditFaceBytes];
};
static_assert(sizeof(EditPlayerPackage) == 64192);
static_assert(offsetof(EditPlayerPackage, record) == 440);
static_assert(offsetof(EditPlayerPackage, photo) == 704);
static_assert(offsetof(EditPlayerPackage, face) == 18112);

void sim_edit_player_clear(SquadMember& member, EditPlayerRecord& record);
void sim_edit_player_defaults(SquadMember& member, EditPlayerRecord& record);
// Copies at most 17 units so that the name keeps its terminator; a null name does nothing.
void sim_edit_set_name(EditPlayerRecord& record, const uint16_t* name);
void sim_edit_set_position(EditPlayerRecord& record, int position);
void sim_edit_set_age(EditPlayerRecord& record, int age);
void sim_edit_set_height(EditPlayerRecord& record, int height);
void sim_edit_set_word52(EditPlayerRecord& record, int value);
void sim_edit_set_word20(EditPlayerRecord& record, uint32_t value);
void sim_edit_set_face_type(EditPlayerRecord& record, int face);
void sim_edit_set_growth_curve(EditPlayerRecord& record, int curve);
void sim_edit_set_home(EditPlayerRecord& record, int cell, int second);
void sim_edit_set_aptitudes(EditPlayerRecord& record, const int32_t* levels13);
void sim_edit_set_params(SquadMember& member, EditPlayerRecord& record, const uint8_t* current55,
                         const uint8_t* base55);
void sim_edit_set_play_styles(SquadMember& member, EditPlayerRecord& record,
                              const int32_t* styles5);
void sim_edit_add_trait(EditPlayerRecord& record, int code);

void sim_edit_random_home(EditPlayerRecord& record);
int sim_edit_random_growth_curve(int age);
int sim_edit_random_budget(const uint8_t* base55, int age);
void sim_edit_random_play_style(int32_t* out5, int position, int age);
int sim_edit_random_trait();
void sim_edit_random_extras(EditPlayerRecord& record);

int sim_edit_grade(const SquadMember& member);
void sim_edit_generate_params(uint8_t* current55, uint8_t* base55, const EditPlayerRecord& record,
                              int level);
void sim_build_edit_player_package(EditPlayerPackage& package, const SquadMember& member,
                                   const uint8_t* photo);
void sim_build_versus_image(VersusSideImage& image);

// The club's two edit players: A a saved one (id 0xffff; 55532 reads the same place), B a
// downloaded one with its face image (id 55535). While offered, each keeps his member record in
// a member image of the season state (nullptr for any other id).
SquadMember* sim_edit_member_image(int player_id);
// True when his member image is agreed (0x4000) or an own member holds his id.
bool sim_edit_player_in_game(int player_id);
// Unless he is in the game: stores his member and master record (for B also the face image)
// and sets the contract request {source 64, his age, club 0, mode 2}; false when refused.
bool sim_edit_player_offer(int player_id, const SquadMember& member, const EditPlayerRecord& record,
                           const uint8_t* face46080);
// The hub's names: whether A or B is in the game, and the offer of each kind.
bool sim_has_edit_player_a();
bool sim_has_edit_player_b();
bool sim_take_edit_player_a(const SquadMember& member, const EditPlayerRecord& record);
bool sim_take_edit_player_b(const SquadMember& member, const EditPlayerRecord& record,
                            const uint8_t* face46080);

// Makes an edit record from a save or the link safe to read: clamps its index fields, forces
// its extension offset to 60 and terminates its name. Returns the number of fields changed.
int sim_edit_record_validate(EditPlayerRecord& record);
