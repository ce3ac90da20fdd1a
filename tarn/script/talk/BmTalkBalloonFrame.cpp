/*
 * Builds and draws a tiled balloon sized to its text. Setup claims the texture resource, prints
 * the text, lets Layout derive tiles and pivot from the printed size, and fetches the texture
 * last; Release undoes all of it. Draw needs both texture and vertices, and sends them either to
 * the primitive batch or straight to an environment.
 */
#include "tarn/script/talk/BmTalkBalloonFrame.h"

#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkResource.h"
#include "tarn/script/talk/BmTalkTypes.h"
#include "tarn/script/talk/BmTalkVertices.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/vok/VokTextBox.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int kTextColumns = 48;
constexpr int kTextLines = 4;
constexpr int32_t kTypingEffect = 6;
// The flags that make text appear gradually; Setup sets them and ShowAllText clears them.
constexpr uint32_t kRevealBits = VokTextBox::kEffects | VokTextBox::kEffects2;
constexpr uint32_t kDimColour = 0xFF666666u;
constexpr int kFrameBatchKind = 3;

}  // namespace

BmTalkBalloonFrame::~BmTalkBalloonFrame() {
    Release();
}

// Pointers and the id are cleared as they are given up, so a second call does nothing and Setup
// can always start with it.
void BmTalkBalloonFrame::Release() {
    if (vertices_)
        YqFree(vertices_);
    vertices_ = nullptr;
    count_ = 0;
    if (texture_)
        texture_->Release();
    texture_ = nullptr;
    if (textureId_)
        BmTalkDisableResource(textureId_);
    textureId_ = 0;
    delete text_;
    text_ = nullptr;
}

int BmTalkBalloonFrame::Setup(uint64_t id, int32_t kind, const char* text) {
    // Checked before Release, so a bad kind leaves the present balloon as it was.
    if (kind > 3) {
        YqPrintf("[%s]!failed! type is over\n", "Setup");
        return 0;
    }
    Release();
    kind_ = kind;
    if (BmTalkResourceStatus(id) != kTalkResourceEnabled) {
        YqPrintf("[%s]!failed! resource is not enable\n", "Setup");
        return 0;
    }
    // The id is stored together with the enable, so Release makes the matching disable even if a
    // later step of Setup fails.
    textureId_ = id;
    BmTalkEnableResource(id);
    if (!text || !*text)
        return 0;
    text_ = new (std::nothrow) VokTextBox(kTextColumns, kTextLines);
    if (!text_)
        return 0;
    text_->Clear();
    // A negative interval leaves the text box's own typing speed in place.
    const float interval = BmTalkRevealInterval();
    if (interval >= 0.0f)
        text_->typingInterval = interval;
    text_->effectKind = kTypingEffect;
    text_->noEffects = 0;
    text_->flags |= kRevealBits;
    text_->size = 14.0f;
    text_->SetLineHeight(14.0f);
    text_->spacing = 2.0f;
    text_->SetLineAlign(0);
    text_->Print(text);
    // Must follow Print, since the frame is measured from the printed text.
    if (!Layout(text_->GetWidth(), text_->GetHeight()))
        return 0;
    texture_ = BmTalkTextureFromResource(id);
    if (!texture_) {
        ErrorDialogPrintf(8000, "Texture-Heap overflowed.");
        // Without a texture the tiles are dropped too, leaving the size and corner queries no
        // vertices to work on.
        if (vertices_)
            YqFree(vertices_);
        vertices_ = nullptr;
        count_ = 0;
        return 0;
    }
    return 1;
}

int BmTalkBalloonFrame::Layout(float w, float h) {
    // Rounds whole pixel sizes up to tiles: a width of 100 gives int(115 / 16) = 7.
    const int32_t across = int32_t((w + 15.0f) / 16.0f);
    const int32_t down = int32_t((h + 15.0f) / 16.0f);
    if (text_) {
        text_->width = text_->viewWidth = w;
        text_->height = text_->viewHeight = h;
        // The two extra tiles are the borders: 7 across makes (9 * 16 - 100) / 2 = 22 pixels
        // before the text.
        text_->originX = (float((across + 2) * 16) - w) / 2.0f;
        text_->originY = (float((down + 2) * 16) - h) / 2.0f;
        text_->flags |= VokTextBox::kReady;
    }
    if (!SetVertex(across, down))
        return 0;
    // Half the framed size: 7 tiles give 7 * 8 + 16 = 72, the middle of 144.
    pivot_ = {float(across) * 8.0f + 16.0f, float(down) * 8.0f + 16.0f, 0.0f, 1.0f};
    return 1;
}

int BmTalkBalloonFrame::Resetup(const char* text) {
    // Copied first, because Setup's Release zeroes textureId_.
    const uint64_t id = textureId_;
    const int32_t kind = kind_;
    // Setup releases the stored reference; keep the resource enabled across it.
    BmTalkEnableResource(id);
    const int r = Setup(id, kind, text);
    BmTalkDisableResource(id);
    return r;
}

int BmTalkBalloonFrame::SetVertex(int32_t across, int32_t down) {
    vertices_ = BmTalkAllocTiles(vertices_, across, down, &count_);
    if (!vertices_) {
        YqPrintf("[%s]!failed! alloc error\n", "_setVertex");
        return 0;
    }
    return 1;
}

int BmTalkBalloonFrame::Draw(int batch, const SvMatrix* matrix, int showText, SvEnv* env) {
    if (!texture_ || texture_->IsFailed() || !vertices_ || count_ <= 0)
        return 0;
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    if (!BmTalkTextureEntry(texture_, 0, &image, &clut))
        return 0;
    if (batch) {
        SvPrimBatchSetTextureFilter(0);
        SvPrimBatchSetKind(kFrameBatchKind);
        SvPrimBatchSetTexture(image, clut);
        // The frame goes in before the text so that the text lies over it.
        SvPrimBatchAddTexturedVertices(vertices_, count_, 4, matrix);
        if (showText && text_)
            BmTalkDrawText(text_, 1, matrix);
        // Puts back the filter mode of the current environment, or 0 without one, after the
        // override above.
        SvEnv* current = SvGetCurrentEnv();
        const SvRenderAttr* attr = current ? current->attr : nullptr;
        SvPrimBatchSetTextureFilter(attr ? attr->filterMode : 0);
        return 1;
    }
    if (!env)
        env = BmTalkDefaultEnv();
    if (!env)
        return 0;
    BmTalkDrawTextured(env, matrix, image, clut, vertices_, count_, 4, 0);
    if (showText && text_) {
        // Works on a copy, moved one unit along z to set the text apart from the frame; the
        // caller's matrix stays unchanged.
        SvMatrix nearer = *matrix;
        const SvVector up{0.0f, 0.0f, 1.0f, 1.0f};
        SvMtxTranslateInPlace(&nearer, &up);
        SvEnv::SetMatrix(env, &nearer);
        BmTalkDrawText(text_, 0, &nearer);
    }
    return 1;
}

float BmTalkBalloonFrame::GetWidth() const {
    return BmTalkSpanX(vertices_, count_);
}

float BmTalkBalloonFrame::GetHeight() const {
    return BmTalkSpanY(vertices_, count_);
}

void BmTalkBalloonFrame::SetColor(uint32_t colour) {
    BmTalkPaint(vertices_, count_, colour);
}

void BmTalkBalloonFrame::Dim() {
    SetColor(kDimColour);
    if (text_)
        text_->SetColour(kDimColour);
}

SvVector BmTalkBalloonFrame::GetCornerPoint() const {
    if (count_ < 4)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    // The tiles are quads of four vertices, so this is the first vertex of the last quad; with 24
    // vertices it is index 20.
    const SvTexturedVertex& v = vertices_[count_ - 4];
    return {v.x, v.y, v.z, 1.0f};
}

void BmTalkBalloonFrame::ShowAllText() {
    if (!text_)
        return;
    text_->flags &= ~kRevealBits;
    text_->noEffects = 1;
}

bool BmTalkBalloonFrame::IsTextComplete() const {
    // A balloon without text counts as complete, so code waiting for the text does not wait for
    // ever.
    return !text_ || text_->IsFinished();
}
