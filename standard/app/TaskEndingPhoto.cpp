#include "standard/app/TaskEndingPhoto.h"

void TaskEndingPhoto::Init() {
    kind = argument;
    built = 1;
}

void TaskEndingPhoto::Term() {
    built = 0;
}

void TaskEndingPhoto::SetScene(int32_t sceneSetting, int32_t playerId, int32_t positionLine,
                               int32_t figureByte) {
    setting = sceneSetting == 9 && firstDivision == 1 ? 13 : sceneSetting;
    player = playerId;
    line = positionLine;
    figure = figureByte;
    ++scenesSet;
}

void TaskEndingPhoto::Draw(int /*sceneSlot*/) {
    if ((drawFlag != 0 || shown != 0) && built != 0) {
        ++draws;
    }
}
