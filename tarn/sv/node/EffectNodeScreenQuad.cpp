/*
 * Builds one textured quad in screen coordinates and draws it as a four-vertex polygon. OnStart
 * copies the parameter record into the node and writes the texture coordinates, which then stay
 * fixed. compute rewrites positions and colour, at start and again from OnUpdate, reading corner
 * offsets from the guest record afresh. OnDraw uses the stored vertices and skips drawing while
 * visible_ is zero, which is how a failed projection in compute hides the quad.
 */
#include "tarn/sv/node/EffectNodeScreenQuad.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvMatrixStack.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"

// params points at a block whose first word is the guest address of the record, so one more load
// is needed. Returns 0 when that word can't be read.
uint32_t EffectNodeScreenQuad::record() const {
    if (params == 0 || !guest::isValid(params, 4))
        return 0;
    uint32_t w;
    std::memcpy(&w, guest::toHost(params), 4);
    return w;
}

int32_t EffectNodeScreenQuad::OnStart(SvMatrix* world, float) {
    if (flags & kFailed)
        return 0;
    const uint32_t r = record();
    placement_ = int32_t(FrCellWord(r, 0));
    priority_ = int32_t(FrCellWord(r, 1));
    blend_ = int32_t(FrCellWord(r, 2));
    depth_ = FrCellFloat(r, 3);
    for (int i = 0; i < 4; ++i)
        rect_[i] = FrCellFloat(r, 4 + i);
    // Rescales the texture rectangle so that a quad covering the display shows one texel per
    // pixel. On a 480-wide display with a 64-wide texture the factor is 7.5, so a u of 1 becomes
    // 7.5. A missing texture or a zero size gives 0 instead of a division by zero.
    if (elementBlock && (elementBlock->flags & 0x8)) {
        float tw = 0.0f, th = 0.0f;
        const SvTexture* t = elementBlock->texture;
        if (t && t->count > 0 && t->images[0]) {
            tw = float(t->images[0]->desc.levels[0].width);
            th = float(t->images[0]->desc.levels[0].height);
        }
        const float w = SvGetDisplayWidth(), h = SvGetDisplayHeight();
        rect_[0] *= tw != 0.0f ? w / tw : 0.0f;
        rect_[2] *= tw != 0.0f ? w / tw : 0.0f;
        rect_[1] *= th != 0.0f ? h / th : 0.0f;
        rect_[3] *= th != 0.0f ? h / th : 0.0f;
    }
    compute(world);
    // The order must match the corner cells 8 to 11 that compute reads, since both fill vertices_
    // by the same index.
    const float uv[4][2] = {
        {rect_[0], rect_[1]}, {rect_[0], rect_[3]}, {rect_[2], rect_[1]}, {rect_[2], rect_[3]}};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].u = uv[i][0];
        vertices_[i].v = uv[i][1];
    }
    // Placements other than 1 and 3 get their visibility only here, as compute leaves it alone for
    // them. It comes after compute, so it also replaces the projection result until the next
    // update.
    visible_ = 1;
    return 1;
}

int32_t EffectNodeScreenQuad::OnUpdate(SvMatrix* world, float dt) {
    // With no time passed, the vertices and visibility of the last compute stay in use.
    if ((flags & kFailed) || dt == 0.0f)
        return 0;
    compute(world);
    return 1;
}

void EffectNodeScreenQuad::compute(const SvMatrix* world) {
    const float w = SvGetDisplayWidth(), h = SvGetDisplayHeight();
    SvEnv* env = SvGetCurrentEnv();
    const SvScreen* screen = env ? env->screen : nullptr;
    float ax = 1.0f, ay = 1.0f;
    if (screen)
        SvScreen2D::GetAspect(&screen->screen2D, &ax, &ay);
    // Both aspect values are divisors for the vertex positions below, so zero is replaced by 1.
    if (ax == 0.0f)
        ax = 1.0f;
    if (ay == 0.0f)
        ay = 1.0f;
    const bool projected = placement_ == 1 || placement_ == 3;
    SvVector anchor{0, 0, 0, 0};
    SvMatrix rotation{};
    if (projected) {
        SvVector at{world ? world->m[3][0] : 0.0f, world ? world->m[3][1] : 0.0f,
                    world ? world->m[3][2] : 0.0f, 1.0f};
        // A model node the owner entity is attached to: its world position, and the anchor is
        // then moved by the matrix's translation.
        bool onNode = false;
        const FrEntityDef* d = entityBlock ? entityBlock->def : nullptr;
        FrEntity* e = d && d->attachMode == 1 && context ? modelEntity() : nullptr;
        // A null entity gives node -1, which keeps the call through e below from being reached.
        const int32_t node = e ? attachedNode() : -1;
        SvMatrix nm;
        if (node >= 0 && e->GetNodeMatrix(&nm, node, &context->world)) {
            at = {nm.m[3][0], nm.m[3][1], nm.m[3][2], 1.0f};
            onNode = true;
        }
        const SvScreen* projection = context && context->projection ? context->projection : screen;
        // Cleared first, so a missing screen, context or camera hides the quad just as a failed
        // projection does.
        visible_ = 0;
        if (projection && context && context->camera)
            visible_ =
                SvProjectToScreen(projection, &anchor, context->camera->GetViewMatrix(), &at);
        if (onNode && world) {
            anchor.x += world->m[3][0];
            anchor.y += world->m[3][1];
        }
        // The corner offsets take only the matrix's rotation and scale. Its translation is already
        // part of the anchor and would otherwise count twice.
        if (placement_ == 3 && world) {
            rotation = *world;
            rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0.0f;
        }
    }
    const uint32_t r = record();
    const float* c = elementBlock ? elementBlock->colour2 : nullptr;
    // Truncates, so 0.5 becomes 127, and the mask stops a channel spilling into its neighbour. The
    // first channel lands in the lowest byte; without a colour the quad is opaque white.
    auto byte = [](float v) { return uint32_t(int32_t(v * 255.0f)) & 0xFF; };
    const uint32_t colour =
        c ? byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16 | byte(c[3]) << 24 : 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        const uint32_t corner = FrCellWord(r, 8 + i);
        const int32_t hcode = int32_t(FrCellWord(corner, 0));
        const int32_t vcode = int32_t(FrCellWord(corner, 2));
        float ox = FrCellFloat(corner, 4);
        float oy = FrCellFloat(corner, 5);
        // A non-zero flag makes the offset a fraction of the display: 0.5 down a height of 272
        // becomes 136. The width used depends on the horizontal code, while the height is the
        // whole display.
        if (FrCellWord(corner, 1))
            ox *= FrScreenAreaWidth(hcode, w, h);
        if (FrCellWord(corner, 3))
            oy *= h;
        float px = anchor.x, py = anchor.y;
        if (!projected) {
            px = FrScreenAnchorX(hcode, w, h);
            py = FrScreenAnchorY(vcode, h);
        } else if (placement_ == 3) {
            const SvVector o{ox, oy, 0.0f, 0.0f};
            SvVector t;
            SvMtxTransformVector(&t, &rotation, &o);
            ox = t.x;
            oy = t.y;
        }
        vertices_[i].x = (px + ox) / ax;
        vertices_[i].y = (py + oy) / ay;
        vertices_[i].z = 0.0f;
        vertices_[i].colour = colour;
    }
}

int32_t EffectNodeScreenQuad::OnDraw(const SvMatrix*, float) {
    if ((flags & kFailed) || !visible_ || !elementBlock || !elementBlock->texture)
        return 0;
    SvEnv* env = SvGetCurrentEnv();
    if (!env)
        return 0;
    const SvTexture* texture = elementBlock->texture;
    // The early returns all come before this push, so it is matched by the pop at the end and the
    // attribute changes stay with this draw.
    SvEnv::PushAttr(env);
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
        a->flags |= 0x8000;
        a->blendMode = uint8_t(blend_);
        // The priority is relative to the inherited one and stops at 0: 5 with a priority of -8
        // gives 0.
        a->sortWord = uint16_t(DrawPriority(a->sortWord));
        a->depthWrite[0] = 1;
        a->depthWrite[1] = 0;
    }
    int32_t entry = elementBlock->textureEntry;
    // Kind 8 may hold an entry past the end without a report; it then fails the range check below
    // and no texture is set.
    if (elementBlock->kind != 8 && entry >= texture->count) {
        EffectNodeReport(11104, texture->count, entry);
        entry = 0;
    }
    if (entry < 0)
        entry = 0;
    if (entry < texture->count)
        SvEnv::SetTexture(env, texture->images[entry], texture->cluts[entry]);
    // For a non-zero placement an identity matrix stands in for the current one, so the computed
    // screen positions aren't transformed again.
    const bool pushed = placement_ != 0;
    if (pushed) {
        if (SvMatrix* m = SvEnv::PushMatrix(env))
            SvMtxIdentity(m);
    }
    if (SvMatrix* m = SvEnv::GetMatrix(env)) {
        const SvVector by{0.0f, 0.0f, depth_, 0.0f};
        SvMtxTranslateInPlace(m, &by);
    }
    SvDrawTexturedPolygon(vertices_, 4, 4, 2);
    if (pushed)
        SvEnv::PopMatrix(env);
    SvEnv::PopAttr(env);
    return 1;
}
