/*
 * Wraps the global face preview and photo renderer in free functions that can be called when
 * neither exists: setters then do nothing and getters return zeros or defaults. Face edits read
 * the whole block from the preview, change a part and write it all back, so the preview holds the
 * only working copy. Body settings go to the preview and are also mirrored in gBody, where
 * PreviewBody reads them. PreviewCommitFace copies the face on into the player record.
 */
#include "standard/menu/player/PlayerEditPreview.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/TaskFaceEditPreview.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/sim/sim_types.h"

namespace {

PlayerEditPreviewBody gBody;
// Only compared with the current preview to notice a change, never dereferenced.
const FaceEditPreview* gBodyOwner = nullptr;

// The body values belong to the preview they were set on; a new preview starts from defaults.
PlayerEditPreviewBody* Body() {
    if (gFaceEditPreview == nullptr) {
        return nullptr;
    }
    if (gBodyOwner != gFaceEditPreview) {
        gBody = PlayerEditPreviewBody{};
        gBodyOwner = gFaceEditPreview;
    }
    return &gBody;
}

TaskFaceEditPreview* Task() {
    // The cast also gives null when task 10 is absent or is of another type.
    return gTaskManager != nullptr ? dynamic_cast<TaskFaceEditPreview*>(gTaskManager->GetTask(10))
                                   : nullptr;
}

// A value out of range becomes 0 rather than the nearest limit: byte 13 keeps 3 but turns 4 into
// 0. Bytes below 25 without a case pass unchanged, and those from 25 on allow -20..20.
int32_t KeepByte(int32_t k, int32_t v) {
    switch (k) {
        case 9:
            return v >= 0 && v < 9 ? v : 0;
        case 12:
        case 21:
        case 23:
            return v >= 0 && v < 14 ? v : 0;
        case 16:
            return v >= 0 && v < 12 ? v : 0;
        case 13:
        case 24:
            return v >= -3 && v <= 3 ? v : 0;
        case 14:
            return v >= -15 && v <= 15 ? v : 0;
        default:
            break;
    }
    if (k >= 25) {
        return v >= -20 && v <= 20 ? v : 0;
    }
    return v;
}

}  // namespace

int32_t FaceByteKept(int32_t k, int32_t value) {
    return KeepByte(k, value);
}

bool PreviewAlive() {
    return gFaceEditPreview != nullptr;
}

bool PreviewReady() {
    return gFaceEditPreview != nullptr && gFaceEditPreview->IsReady() != 0;
}

void PreviewSetDrawFlag(int32_t flag) {
    if (TaskFaceEditPreview* t = Task()) {
        t->enabled = flag;
    }
}

int32_t PreviewDrawFlag() {
    const TaskFaceEditPreview* t = Task();
    return t != nullptr ? t->enabled : 0;
}

void PreviewGetFaceParams(uint8_t out[kFaceBlockBytes]) {
    if (gFaceEditPreview != nullptr) {
        gFaceEditPreview->GetFaceParams(out);
    } else {
        std::memset(out, 0, kFaceBlockBytes);
    }
}

void PreviewSetFaceParams(const uint8_t in[kFaceBlockBytes]) {
    if (gFaceEditPreview != nullptr) {
        gFaceEditPreview->SetFaceParams(in);
    }
}

// An all-zero block is the reset state; zero lies within every range KeepByte checks.
void PreviewResetFace() {
    const uint8_t zero[kFaceBlockBytes] = {};
    PreviewSetFaceParams(zero);
    PreviewRender();
}

void PreviewSetFaceByte(int32_t k, int32_t value) {
    if (gFaceEditPreview != nullptr && k >= 0 && k < kFaceBlockBytes) {
        uint8_t block[kFaceBlockBytes];
        gFaceEditPreview->GetFaceParams(block);
        // Negative values are stored as two's complement: -3 becomes 0xFD, and PreviewFaceByte
        // sign-extends it back to -3.
        block[k] = static_cast<uint8_t>(static_cast<int8_t>(KeepByte(k, value)));
        gFaceEditPreview->SetFaceParams(block);
    }
}

int32_t PreviewFaceByte(int32_t k) {
    if (gFaceEditPreview == nullptr || k < 0 || k >= kFaceBlockBytes) {
        return 0;
    }
    uint8_t block[kFaceBlockBytes];
    gFaceEditPreview->GetFaceParams(block);
    return static_cast<int8_t>(block[k]);
}

// Writes four bytes in the machine's byte order without the range check of KeepByte. The copy lets
// the offset be unaligned, and the last usable offset is kFaceBlockBytes - 4.
void PreviewSetFaceWord(int32_t offset, int32_t value) {
    if (gFaceEditPreview != nullptr && offset >= 0 && offset + 4 <= kFaceBlockBytes) {
        uint8_t block[kFaceBlockBytes];
        gFaceEditPreview->GetFaceParams(block);
        std::memcpy(block + offset, &value, 4);
        gFaceEditPreview->SetFaceParams(block);
    }
}

int32_t PreviewFaceWord(int32_t offset) {
    int32_t v = 0;
    if (gFaceEditPreview != nullptr && offset >= 0 && offset + 4 <= kFaceBlockBytes) {
        uint8_t block[kFaceBlockBytes];
        gFaceEditPreview->GetFaceParams(block);
        std::memcpy(&v, block + offset, 4);
    }
    return v;
}

// Body returns null exactly when there is no preview, so its result also guards the preview call,
// here and in the setters below.
void PreviewSetModelColor(int32_t index) {
    if (PlayerEditPreviewBody* b = Body()) {
        b->modelColor = index;
        gFaceEditPreview->SetSkinTone(index);
    }
}

void PreviewSetHeight(int32_t v) {
    if (PlayerEditPreviewBody* b = Body()) {
        b->height = v;
        gFaceEditPreview->SetHeight(v);
    }
}

void PreviewSetBuild(int32_t v) {
    if (PlayerEditPreviewBody* b = Body()) {
        b->build = v;
        gFaceEditPreview->SetBodyType(v);
    }
}

void PreviewSetMode(int32_t m) {
    if (PlayerEditPreviewBody* b = Body()) {
        b->mode = m;
        gFaceEditPreview->SetMode(m);
    }
}

void PreviewRotate(int32_t tenths) {
    if (PlayerEditPreviewBody* b = Body()) {
        // Keeps the turn in 0..3599 for negative steps too, since % keeps the sign: 100 with a
        // step of -150 gives -50, then 3550. The preview itself gets the plain step.
        b->turn = ((b->turn + tenths) % 3600 + 3600) % 3600;
        gFaceEditPreview->Rotate(tenths);
    }
}

// Draws nothing itself; it only raises the render count kept with the body values.
void PreviewRender() {
    if (PlayerEditPreviewBody* b = Body()) {
        ++b->renders;
    }
}

void PreviewSetViewport(int32_t view, float cx, float cy, float w, float h) {
    PlayerEditPreviewBody* b = Body();
    if (b != nullptr && (view == 0 || view == 1)) {
        b->viewports[view][0] = cx;
        b->viewports[view][1] = cy;
        b->viewports[view][2] = w;
        b->viewports[view][3] = h;
        // The mirror keeps the fractions, while the preview gets whole numbers cut towards zero,
        // so 12.7 is passed as 12.
        gFaceEditPreview->SetViewport(view, static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                                      static_cast<int32_t>(w), static_cast<int32_t>(h));
    }
}

void PreviewCommitFace() {
    if (gFaceEditPreview == nullptr) {
        return;
    }
    PreviewRender();
    // Without a player record the render is still counted, but the face stays in the preview only.
    if (gPlayerEditRecord != nullptr) {
        auto* record = reinterpret_cast<EditPlayerRecord*>(gPlayerEditRecord);
        gFaceEditPreview->GetFaceParams(record->face_settings);
    }
}

// The reference is to the shared gBody, so its values change with later setters or a new preview;
// copy what has to last.
const PlayerEditPreviewBody& PreviewBody() {
    static const PlayerEditPreviewBody kNone{};
    const PlayerEditPreviewBody* b = Body();
    return b != nullptr ? *b : kNone;
}

void EditPhotoRequest(int32_t slot, int32_t playerId) {
    if (gRenderTextureHumanPhoto != nullptr) {
        gRenderTextureHumanPhoto->RequestPlayerPhoto(slot, playerId);
        return;
    }
    // The message is printed once per run, however many photos are requested.
    static bool logged = false;
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "PLAYER_EDIT: no photo renderer; photo %d of slot %d not made\n",
                     static_cast<int>(playerId), static_cast<int>(slot));
    }
}

bool EditPhotoReady(int32_t slot) {
    const RenderTextureHumanPhoto* r = gRenderTextureHumanPhoto;
    // A missing renderer counts as ready, so FaceMemoryScreen::Update doesn't wait forever for a
    // photo that won't come.
    return r == nullptr || (r->IsSlotReady(slot) != 0 && r->IsSlotPending(slot) == 0);
}

const uint8_t* EditPhotoImage(int32_t slot) {
    return gRenderTextureHumanPhoto != nullptr ? gRenderTextureHumanPhoto->GetSlotTexture(slot)
                                               : nullptr;
}
