/*
 * Fetches ten face photos through one renderer slot: SetPlayers resets the page, then each Step
 * collects the pending texture and requests the next usable id, so the set waits for one photo at
 * a time.
 */
#include "standard/menu/info/FacePhotoSet.h"

#include "standard/ui/PhotoSource.h"

void FacePhotoSet::SetPlayers(const int32_t ids[kSlots]) {
    for (int32_t i = 0; i < kSlots; ++i) {
        ids_[i] = ids[i];
        textures_[i] = -1;
    }
    asked_ = -1;
    next_ = 0;
    taken_ = 0;
}

void FacePhotoSet::Step() {
    lastStep_ = 0;
    PhotoSource* source = GetPhotoSource();
    if (source == nullptr) {
        return;
    }
    if (asked_ >= 0) {
        const int32_t t = source->GetSlotTextureId(0);
        // While the photo is not ready, asked_ stays set and the next Step polls again.
        if (t < 0) {
            return;
        }
        textures_[asked_] = t;
        asked_ = -1;
        ++taken_;
        lastStep_ = 1;
    }
    while (next_ < kSlots && (ids_[next_] == 0 || ids_[next_] == 0xffff)) {
        ++next_;
    }
    if (next_ < kSlots) {
        asked_ = next_++;
        source->RequestPlayerPhoto(0, ids_[asked_]);
    }
}
