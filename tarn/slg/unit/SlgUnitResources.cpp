/*
 * Turns a unit's class, model and record flags into its motion, behaviour and palette file names,
 * with the letter and number functions supplying the varying parts.
 */
#include "tarn/slg/unit/SlgUnitResources.h"

#include <cstdio>

namespace {
bool sharedModel(int32_t modelId) {
    return modelId == 108 || modelId == 243;
}
}  // namespace

char SlgUnitResourceLetter(int32_t classNumber, int32_t modelId) {
    // The two shared models override the class: class 2 with model 108 gets 'D', not 'E'.
    if (sharedModel(modelId))
        return 'D';
    switch (classNumber) {
        case 1:
            return 'D';
        case 2:
            return 'E';
        case 4:
            return 'G';
        case 5:
            return 'I';
        default:
            return 'C';
    }
}

int32_t SlgUnitResourceNumber(int32_t classNumber, int32_t modelId, int32_t linkFlag,
                              int32_t influenceRecord) {
    // Class 5 is settled before the shared models, so its number is 51 whatever the model.
    if (classNumber == 5)
        return 51;
    if (classNumber == 4 || sharedModel(modelId))
        return 1;
    // For example, class 2 with linkFlag 1 and influenceRecord 0 gives 11, hence
    // "tnEaB11_mot.mlx".
    return linkFlag == 1 && influenceRecord != 1 ? 11 : 1;
}

void SlgBuildUnitResourceNames(int32_t classNumber, int32_t modelId, int32_t linkFlag,
                               int32_t influenceRecord, SlgUnitResourceNames* out) {
    if (!out)
        return;
    const char c = SlgUnitResourceLetter(classNumber, modelId);
    const int n = SlgUnitResourceNumber(classNumber, modelId, linkFlag, influenceRecord);
    std::snprintf(out->motion, sizeof out->motion, "tn%caB%02d_mot.mlx", c, n);
    std::snprintf(out->behaviour, sizeof out->behaviour, "tn%caB%02d.bhv", c, n);
    std::snprintf(out->palette, sizeof out->palette, "%s",
                  influenceRecord == 1 && classNumber != 5 ? "tnEnemyPalette.mlx" : "");
}
