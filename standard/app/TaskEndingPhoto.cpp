#include "standard/app/TaskEndingPhoto.h"

void TaskEndingPhoto::Init() {
    kind = argument;
    built = 1;
}

void TaskEndingPhoto::Term() {
    built = 0;
}

void TaskEndingPhoto::Draw(int /*sceneSlot*/) {
    if (drawFlag != 0 && built != 0) {
        ++draws;
    }
}
