#pragma once
// Constant tables of the match scenes and the small rules over them: the 28 scene kinds with
// their column choices and member columns, two kind-and-index flag tables, the variant index,
// the situation flags, the 18 event scenes with the casting of their actors, and the random
// choice of a camera preset.
#include <cstdint>

#include "standard/pkb/PkbSceneEvent.h"
#include "standard/sys/TextureManager.h"

struct GmscPlacement;

constexpr int32_t kGmscSceneKinds = 28;
constexpr int32_t kGmscSceneKindRowBytes = 38;
constexpr int32_t kGmscUsedBytes = 23;
constexpr int32_t kGmscEventActors = 12;

// The 38 bytes of a scene kind's row (kinds outside 0-27 read row 0).
const int8_t* gmsc_scene_kind_row(int32_t kind);
int32_t gmsc_scene_row_col1(int32_t kind);
int32_t gmsc_scene_row_col2(int32_t kind);
int32_t gmsc_scene_row_col3(int32_t kind);
int32_t gmsc_scene_row_col4(int32_t kind);
int32_t gmsc_scene_row_col5(int32_t kind);
int32_t gmsc_scene_row_member(int32_t kind, int32_t i);
bool gmsc_scene_row_flag6(int32_t kind);
bool gmsc_scene_row_flag7(int32_t kind);

// Flag i of row r of the 35-row and the 40-row flag tables; 0 outside the tables.
int32_t gmsc_scene_flag_6x(int32_t r, int32_t i);
int32_t gmsc_scene_flag_12x(int32_t r, int32_t i);
int32_t gmsc_scene_variant_index(int32_t type, int32_t a, int32_t b);
// Word k (1-6) of the situation row of the kind (taken as an unsigned byte); 0 outside.
int32_t gmsc_situation_flag(int32_t kind, int32_t k);

int32_t gmsc_event_scene(int32_t eventCode);
int32_t gmsc_event_scene_flag(int32_t sceneNumber);
int32_t gmsc_event_scene_word(int32_t sceneNumber);

struct GmscActor {
    int32_t side;
    int32_t member;
};
void gmsc_clear_used(uint8_t* used);
int32_t gmsc_cast_actor(GmscActor* out, int32_t i, const PkbSceneEvent* event, uint8_t* used);

// A camera preset table: a 32-bit row count, then rows of 12 bytes (flags at bytes 8 and 9) or
// of 16 bytes (flags at 12 and 13). At most 10 rows are read.
constexpr int32_t kGmscPresetRowsMax = 10;
int32_t gmsc_pick_preset(const void* table, int32_t rowBytes, const GmscPlacement* situation);

// A texture kept by a scene object; destroying it unregisters the texture, and flags bit 0
// frees the holder too.
struct GmscTextureHolder {
    Texture texture;
};
void gmsc_texture_holder_destroy(GmscTextureHolder* holder, int32_t flags);
