/*
 * Passes four-value photo requests to the hosted photo, either at once when it is loaded or
 * through a one-entry store that Update empties.
 */
#include "standard/app/TaskClubNenpyouPhoto.h"

#include "standard/app/TaskNodeMaking.h"

void TaskClubNenpyouPhoto::Init() {
    photo.Create(ViewHeap(this), {});
}

void TaskClubNenpyouPhoto::Term() {
    photo.Destroy();
}

void TaskClubNenpyouPhoto::Request(int32_t photoNumber, int32_t player, int32_t flag,
                                   int32_t number) {
    if (photo.IsLoaded() != 0) {
        photo.SetPhoto(photoNumber, player, flag, number);
        return;
    }
    pending[0] = photoNumber;
    pending[1] = player;
    pending[2] = flag;
    pending[3] = number;
}

void TaskClubNenpyouPhoto::Update() {
    if (pending[0] != -1 && photo.IsLoaded() != 0) {
        photo.SetPhoto(pending[0], pending[1], pending[2], pending[3]);
        // Only the first slot marks a waiting request, so resetting it alone empties the store.
        pending[0] = -1;
    }
}

void TaskClubNenpyouPhoto::Draw(int sceneSlot) {
    // Run first, so a waiting request reaches the photo before it is drawn.
    Update();
    if (drawFlag != 0 && sceneSlot == 1) {
        photo.Draw();
    }
}
