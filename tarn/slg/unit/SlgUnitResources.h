#pragma once
// The file names of a soldier's unit resources: its motion set "tn%caB%02d_mot.mlx", its
// behaviour "tn%caB%02d.bhv" and, for an enemy of a class other than 5, "tnEnemyPalette.mlx".
// The shared low-detail model is "tnCharSLow.mlx"; all lie in "/data/resource/unit/".
#include <cstdint>

struct SlgUnitResourceNames {
    char motion[32];
    char behaviour[32];
    // Empty when the unit takes no enemy palette.
    char palette[32];
};

// `modelId` is the character record's model id; `linkFlag` the link's record flag;
// `influenceRecord` the unit's influence record value (1: an enemy).
void SlgBuildUnitResourceNames(int32_t classNumber, int32_t modelId, int32_t linkFlag,
                               int32_t influenceRecord, SlgUnitResourceNames* out);
char SlgUnitResourceLetter(int32_t classNumber, int32_t modelId);
int32_t SlgUnitResourceNumber(int32_t classNumber, int32_t modelId, int32_t linkFlag,
                              int32_t influenceRecord);

constexpr const char* kSlgUnitResourceDir = "/data/resource/unit/";
constexpr const char* kSlgUnitLowModel = "tnCharSLow.mlx";
