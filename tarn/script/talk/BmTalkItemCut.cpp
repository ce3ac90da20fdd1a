/*
 * Draws a framed panel built from 16-unit tiles with one texture, and gives image items a clip
 * window that fits inside it. Setup claims the resource, takes the texture, builds the vertices
 * and only then marks the item as set up, so a failed one is passed over by the tree walk. Update
 * refreshes the toned palette and Draw submits the vertices. Size queries and colour both work on
 * the vertex block, so they need Setup first.
 */
#include "tarn/script/talk/BmTalkItemCut.h"

#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkItemImage.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkItemNc.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/script/talk/BmTalkVertices.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

BmTalkItemCut::BmTalkItemCut() : BmTalkItem(16) {
    SetTag("TICU");
}

// Toning goes first because it still touches the texture. The base destructor calls it again,
// which then has nothing to do.
BmTalkItemCut::~BmTalkItemCut() {
    ReleaseToning();
    if (texture_)
        texture_->Release();
    if (vertices_)
        YqFree(vertices_);
    if (resource_)
        BmTalkDisableResource(resource_);
}

int BmTalkItemCut::Setup(uint64_t texture, int32_t kind, int32_t width, int32_t height) {
    if (kind != 0) {
        YqPrintTagged(TagWord(), "[%s]!failed! type is over", "Setup");
        return 0;
    }
    kind_ = kind;
    // Two tiles per direction are the border and the rest is inner tiles. A size of 100 by 50
    // gives 4 across and 1 down, so the panel is 96 by 48; anything under 48 ends at the 32-unit
    // minimum.
    const int32_t a = width / 16 - 2, d = height / 16 - 2;
    const int32_t across = a > 0 ? a : 0, down = d > 0 ? d : 0;
    if (BmTalkResourceStatus(texture) != kTalkResourceEnabled) {
        YqPrintTagged(TagWord(), "[%s]!failed! resource is not enable", "Setup");
        return 0;
    }
    // Stored before the later steps can fail, so the destructor gives the resource back in those
    // cases too.
    resource_ = texture;
    BmTalkEnableResource(texture);
    texture_ = BmTalkTextureFromResource(texture);
    if (!texture_) {
        ErrorDialogPrintf(8000, "Texture-Heap overflowed.");
        return 0;
    }
    if (!setVertex(across, down))
        return 0;
    // Half the tiled size: 4 across and 1 down give (48, 24).
    State().SetPivot({float(across) * 8.0f + 16.0f, float(down) * 8.0f + 16.0f, 0.0f, 1.0f});
    SetFlags(kSetUp);
    return 1;
}

int BmTalkItemCut::setVertex(int32_t across, int32_t down) {
    vertices_ = BmTalkAllocTiles(vertices_, across, down, &count_);
    if (!vertices_) {
        YqPrintTagged(TagWord(), "[%s]!failed! alloc error", "_setVertex");
        return 0;
    }
    return 1;
}

// Only sets the clip; it does not make the item a child. The window is worked out once, so call
// this after Setup.
int BmTalkItemCut::AttachImage(uint8_t id) {
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    BmTalkItem* item = m ? m->SearchItem(id) : nullptr;
    if (!item)
        return 0;
    const SvVector& p = State().pivot;
    // Measured from the pivot with a margin of 5: a 96 by 48 panel gives -43, -19, 43, 19.
    const float window[4] = {5.0f - p.x, 5.0f - p.y, GetWidth() - 5.0f - p.x,
                             GetHeight() - 5.0f - p.y};
    // The tag is the type check that makes the cast valid.
    if (item->GetTag() == YqMakeTag("TIIM")) {
        static_cast<BmTalkItemImage*>(item)->SetClip(window);
        return 1;
    }
    if (item->GetTag() == YqMakeTag("TINC")) {
        static_cast<BmTalkItemNc*>(item)->SetClipRect(window);
        return 1;
    }
    YqPrintTagged(TagWord(), "[%s]!failed! item is not attached", "AttachImage");
    return 0;
}

int BmTalkItemCut::Update() {
    if (!(GetFlags() & kShown))
        return 0;
    BmTalkSystem* talk = BmTalkSystem::GetInstance();
    if (talk && talk->IsHiddenAll()) {
        SetFlags(kHidden);
        return 0;
    }
    ClearFlags(kHidden);
    // Done here because UpdateTree clears the tone flag after Update. Entry 0 is also the one Draw
    // uses.
    UpdateToning(texture_, 0);
    return 1;
}

int BmTalkItemCut::Draw() {
    if (!texture_ || texture_->IsFailed() || count_ <= 0)
        return 0;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!BmTalkTextureEntry(texture_, 0, &image, &clut))
        return 0;
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    SvEnv* env = m ? m->SelectRenderEnv(GetId()) : BmTalkDefaultEnv();
    if (!env)
        return 0;
    BmTalkDrawTextured(env, &State().world, image, clut, vertices_, count_, 4, 0);
    return 1;
}

// Taken from the vertices, so it is the tiled width and not the one passed to Setup: 96 for 100.
float BmTalkItemCut::GetWidth() {
    return BmTalkSpanX(vertices_, count_);
}

float BmTalkItemCut::GetHeight() {
    return BmTalkSpanY(vertices_, count_);
}

// UpdateTree passes the resolved colour, and only when it has changed, so the vertices keep it
// between frames.
void BmTalkItemCut::SetColor(uint32_t colour) {
    BmTalkPaint(vertices_, count_, colour);
}
