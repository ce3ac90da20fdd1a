#pragma once
// FacePhotoSet: the face photos of a page of ten players. The photo renderer draws them one
// after the other in its slot 0; each frame at most one finished photo is taken into the set.
// Ids 0 and 0xffff are skipped.
// Module of the information and records menus; it uses the screen framework's photo source.
#include <cstdint>

class FacePhotoSet {
  public:
    static constexpr int32_t kSlots = 10;
    void SetPlayers(const int32_t ids[kSlots]);
    // One frame: takes a finished photo (at most one) and asks for the next.
    void Step();
    // The texture of slot i (clamped): -1 while it has none.
    int32_t TextureId(int32_t i) const {
        return textures_[i < 0 ? 0 : i >= kSlots ? kSlots - 1 : i];
    }
    int32_t Taken() const { return taken_; }
    // Photos taken by the last step (0 or 1).
    int32_t TakenLastStep() const { return lastStep_; }

  private:
    int32_t ids_[kSlots] = {};
    int32_t textures_[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t asked_ = -1;  // the slot whose photo is being drawn
    int32_t next_ = 0;
    int32_t taken_ = 0;
    int32_t lastStep_ = 0;
};
