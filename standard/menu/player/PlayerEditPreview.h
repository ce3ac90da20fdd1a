#pragma once
// The live preview as the player edit reaches it: the face parameter block of the face edit
// preview (task row 10) with the setters' ranges, the body values of the preview model (height,
// build, model colour, mode, turn, the two viewports) and the photo slot the edit player's photo
// is taken in. Every call does nothing (reads give zeros) while no preview exists.
// Module of the player management screens; it uses the face preview task and the photo
// renderer.
#include <cstdint>

constexpr int32_t kFaceBlockBytes = 52;
constexpr uint32_t kEditPhotoSlotBytes = 16416;

// The body values the preview model is built with.
struct PlayerEditPreviewBody {
    int32_t height = 180;
    int32_t build = 0;
    int32_t modelColor = 0;
    int32_t mode = -1;
    int32_t turn = 0;  // tenths of a degree, 0..3599
    int32_t renders = 0;
    float viewports[2][4] = {};  // centre x, centre y, width, height
};

bool PreviewAlive();
// The preview has stepped once with its draw flag on (its face is built).
bool PreviewReady();
// The draw flag of the preview task; reads 0 without the task.
void PreviewSetDrawFlag(int32_t flag);
int32_t PreviewDrawFlag();
void PreviewGetFaceParams(uint8_t out[kFaceBlockBytes]);
void PreviewSetFaceParams(const uint8_t in[kFaceBlockBytes]);
// The face block zeroed, then rendered.
void PreviewResetFace();
// Face byte k as its setter keeps it: the colour bytes 9, 12, 16, 21 and 23 below 9, 14, 12, 14
// and 14 (else 0); bytes 13 and 24 in -3..3 and byte 14 in -15..15 (else 0); bytes 25..51 in
// -20..20 (else 0); the list bytes 8, 10, 11, 15, 18, 19, 20 and 22 as given.
void PreviewSetFaceByte(int32_t k, int32_t value);
// The value face byte k keeps under the rules above.
int32_t FaceByteKept(int32_t k, int32_t value);
int32_t PreviewFaceByte(int32_t k);  // signed
void PreviewSetFaceWord(int32_t offset, int32_t value);
int32_t PreviewFaceWord(int32_t offset);
inline void PreviewSetFaceType(int32_t id) {
    PreviewSetFaceWord(0, id);
}
void PreviewSetModelColor(int32_t index);
void PreviewSetHeight(int32_t v);
void PreviewSetBuild(int32_t v);
void PreviewSetMode(int32_t m);
void PreviewRotate(int32_t tenths);
void PreviewRender();
void PreviewSetViewport(int32_t view, float cx, float cy, float w, float h);
// Builds the face from the block and copies the block to the edit player's record.
void PreviewCommitFace();
const PlayerEditPreviewBody& PreviewBody();

// The photo renderer's slots as the edit player's photo uses them; without a renderer a
// request is dropped (logged once), the slot reads ready and holds no image.
void EditPhotoRequest(int32_t slot, int32_t playerId);
// The slot's photo is made: none is queued or in progress.
bool EditPhotoReady(int32_t slot);
// The slot's 16,416-byte image (32-byte header and 64 x 64 pixels), or null.
const uint8_t* EditPhotoImage(int32_t slot);
