#include "standard/app/TaskClubNenpyouPhoto.h"

#include "standard/app/TaskNodeMaking.h"

void TaskClubNenpyouPhoto::Init() {
    photo.Init(ViewHeap(this), nullptr);
}

void TaskClubNenpyouPhoto::Term() {
    photo.Term();
}

void TaskClubNenpyouPhoto::Request(int32_t a, int32_t b, int32_t c, int32_t d) {
    if (photo.IsReady()) {
        photo.Request(a, b, c, d);
        return;
    }
    pending[0] = a;
    pending[1] = b;
    pending[2] = c;
    pending[3] = d;
}

void TaskClubNenpyouPhoto::Update() {
    if (pending[0] != -1 && photo.IsReady()) {
        photo.Request(pending[0], pending[1], pending[2], pending[3]);
        pending[0] = -1;
    }
}

void TaskClubNenpyouPhoto::Draw(int sceneSlot) {
    Update();
    if (drawFlag != 0 && sceneSlot == 1) {
        photo.Draw();
    }
}
