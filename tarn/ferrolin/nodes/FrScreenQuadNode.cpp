/*
 * Builds and draws one textured quad whose corners are worked out before drawing starts. OnStart
 * reads the parameter record into the node, picks the texture rectangle and builds the four
 * vertices. OnUpdate advances the corner moves and colour fades and rebuilds the vertices, and
 * OnDraw sends them with the node's render settings. These steps share the rectangle, the running
 * scroll offset and the visible flag, which build rewrites for projected modes and OnDraw tests.
 * The rectangle must be computed before build, because build adds the scroll to it.
 */
#include "tarn/ferrolin/nodes/FrScreenQuadNode.h"

#include "tarn/ferrolin/FrEntity.h"

#include "tarn/ferrolin/FrElement.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrElementTextures.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/texture/SvTexture.h"

// A duration of zero or less leaves the fade inactive at its start values. Advance later moves a
// zero-length fade to its end, while one with a negative duration stays at its start.
void FrFade::Init() {
    duration = endTime - startTime;
    active = duration > 0.0f ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        current[i] = start[i];
        delta[i] = 0.0f;
    }
    remaining = duration;
    lastStep = 0.0f;
}

void FrFade::Advance(float t, float x) {
    if (t > endTime) {
        // Also a zero-length fade, which is never active: it shows its end once t passes it.
        if (active || duration == 0.0f)
            for (int i = 0; i < 4; ++i)
                current[i] = end[i];
        // Once cleared, later calls past the end change nothing for a fade that had a length, so
        // current keeps the end values.
        active = 0;
        return;
    }
    if (!active || t <= startTime)
        return;
    // The previous call's step is subtracted here, not the current one, so the first call inside
    // the window still yields the start value. With a duration of 10 and steps of 1, the first
    // call gives 0/10 of the way, the second 1/10 and the third 2/10.
    remaining -= lastStep;
    lastStep = x;
    for (int i = 0; i < 4; ++i) {
        delta[i] = (duration - remaining) / duration * (end[i] - start[i]);
        current[i] = start[i] + delta[i];
    }
}

namespace {

// Clamps after the integer conversion, so 300 becomes 255 and -5 becomes 0 instead of wrapping
// within the byte.
uint8_t toByte(float v) {
    const int32_t i = FrTruncInt(v);
    return uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
}
// Puts component 0 in the lowest byte and component 3 in the highest. The scale brings the input
// to 0..255: 255 for unit-range colours, 1 for colours already stored in that range.
uint32_t pack(const float c[4], float scale) {
    return uint32_t(toByte(c[0] * scale)) | uint32_t(toByte(c[1] * scale)) << 8 |
           uint32_t(toByte(c[2] * scale)) << 16 | uint32_t(toByte(c[3] * scale)) << 24;
}

// A record that a parameter cell references: the cells of its nested list.
uint32_t reference(uint32_t params, int32_t offset) {
    return FrCellWord(FrRecWord(params, offset), 0);
}

}  // namespace

FrScreenQuadNode::FrScreenQuadNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                                   const FrNodeDef* d)
    : FrParamNode(c, e, b, d) {
    state |= kDrawable;
}

// Jitter J(source, index, range): sources 0 and 1 the random table at index, 2 and 3 the free
// stream, others none.
void FrScreenQuadNode::computeRect() {
    // The spawn number shifts the table index, so elements with different spawn numbers start from
    // different indices at the same moment.
    const int32_t seed = elementBlock ? elementBlock->spawnNumber : 0;
    const float clock = entityBlock ? entityBlock->clock : 0.0f;
    auto base = [&](int32_t source) -> uint32_t {
        if (source == 0)
            return uint32_t(FrTruncInt(GetLocalTime()) + seed);
        if (source == 1)
            return uint32_t(FrTruncInt(clock) + seed);
        return 0;
    };
    auto jitter = [](int32_t source, uint32_t index, float range) {
        if (source == 0 || source == 1)
            return FrRandomUnitAt(index) * range;
        if (source == 2 || source == 3)
            return SvRandFloat(range);
        return 0.0f;
    };
    const int32_t us = pInt(148), vs = pInt(164);
    // The offset of 2 keeps the four edges on separate table indices when both axes use the same
    // source. A base of 10 gives left 10, right 11, top 12 and bottom 13.
    const uint32_t g = base(us), h = base(vs) + 2;
    const float lj = jitter(us, g, pFloat(116));
    rect[0] = pFloat(84) + lj;
    // When cell 156 is set, the right edge reuses the left edge's jitter, so the rectangle slides
    // without changing width. Cell 172 does the same for the bottom edge and the height.
    rect[1] = pFloat(100) + (pInt(156) ? lj : jitter(us, g + 1, pFloat(132)));
    const float tj = jitter(vs, h, pFloat(124));
    rect[2] = pFloat(92) + tj;
    rect[3] = pFloat(108) + (pInt(172) ? tj : jitter(vs, h + 1, pFloat(140)));
    if (elementBlock && (elementBlock->flags & 0x8)) {
        const SvTexture* t = FrElementCurrentTexture(this);
        if (t && t->count > 0 && t->images[0]) {
            const float tw = float(SvTexImageGetWidth(t->images[0]));
            const float th = float(SvTexImageGetHeight(t->images[0]));
            // Rescales the rectangle by display size over texture size. A display 640 wide with a
            // texture 128 wide gives a factor of 5, so u from 0 to 1 becomes 0 to 5. The size test
            // keeps the division away from zero.
            if (tw > 0.0f && th > 0.0f) {
                rect[0] *= float(SvGetDisplayWidth()) / tw;
                rect[1] *= float(SvGetDisplayWidth()) / tw;
                rect[2] *= float(SvGetDisplayHeight()) / th;
                rect[3] *= float(SvGetDisplayHeight()) / th;
            }
        }
    }
}

int32_t FrScreenQuadNode::OnStart(SvMatrix* m, float) {
    if (broken())
        return 0;
    mode = pInt(4);
    priorityOffset = pInt(12);
    blendMode = pInt(20);
    half = pInt(28);
    const int32_t f = pInt(36);
    filter = f == 2 ? 3 : f;
    scrollSpeed[0] = -pFloat(44);
    scrollSpeed[1] = -pFloat(52);
    scrollStart = pInt(60);
    scrollEnd = pInt(68);
    depthOffset = pFloat(76);
    // Needs no other field set above, but must come before build, which reads the rectangle.
    computeRect();
    for (int i = 0; i < 4; ++i) {
        // The four corner records hang off cells 180, 188, 196 and 204, and each has the same
        // layout.
        const uint32_t r = reference(params, 180 + 8 * i);
        anchors[i][0] = FrRecInt(r, 4);
        anchors[i][1] = FrRecInt(r, 12);
        anchors[i][2] = FrRecInt(r, 20);
        anchors[i][3] = FrRecInt(r, 28);
        FrFade& mv = moves[i];
        // Clearing first drops the progress of an earlier run. Only components 0 and 1 are filled
        // for a move, so the other two stay zero.
        mv = {};
        mv.start[0] = FrRecFloat(r, 36);
        mv.start[1] = FrRecFloat(r, 44);
        mv.end[0] = FrRecFloat(r, 52);
        mv.end[1] = FrRecFloat(r, 60);
        mv.startTime = FrRecFloat(r, 68);
        mv.endTime = FrRecFloat(r, 76);
        mv.Init();
        FrFade& c = colours[i];
        c = {};
        for (int k = 0; k < 4; ++k) {
            c.start[k] = FrRecFloat(r, 84 + 8 * k);
            c.end[k] = FrRecFloat(r, 116 + 8 * k);
        }
        c.startTime = FrRecFloat(r, 148);
        c.endTime = FrRecFloat(r, 156);
        c.Init();
    }
    // Only source 3 with a non-zero range asks for a new rectangle on each update. Source 2 draws
    // from the same stream but keeps the rectangle picked at start.
    rejitter = (pInt(148) == 3 && (pFloat(116) != 0.0f || pFloat(132) != 0.0f)) ||
                       (pInt(164) == 3 && (pFloat(124) != 0.0f || pFloat(140) != 0.0f))
                   ? 1
                   : 0;
    build(m, false);
    const float uv[4][2] = {
        {rect[0], rect[2]}, {rect[0], rect[3]}, {rect[1], rect[2]}, {rect[1], rect[3]}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
    // Overrides what build found, so a projected quad counts as visible until an update projects
    // it again.
    visible = 1;
    elementColour = pInt(212);
    return 0;
}

int32_t FrScreenQuadNode::OnUpdate(SvMatrix* m, float x) {
    // A zero step leaves the fades, the jitter and the scroll where they are.
    if (broken() || x == 0.0f)
        return 0;
    const float t = GetLocalTime();
    if (rejitter)
        computeRect();
    for (int i = 0; i < 4; ++i) {
        moves[i].Advance(t, x);
        colours[i].Advance(t, x);
    }
    // The window includes both ends: start 10 and end 20 scroll while the converted time is 10 to
    // 20. An end of -1 means no end, and equal values switch scrolling off.
    const int32_t ti = FrTruncInt(t);
    const bool scrolling =
        scrollStart != scrollEnd && ti >= scrollStart && (ti <= scrollEnd || scrollEnd == -1);
    build(m, scrolling);
    return 0;
}

// The node of the entity's model its definition names (space setting 1; selector 0 the index,
// 1 the index looked up through the model), on the effect's world matrix.
bool FrScreenQuadNode::anchorNode(SvVector* p) const {
    // The output is written only on success, so the caller's default point survives every failing
    // path.
    const FrEntityDef* d = entityBlock ? entityBlock->def : nullptr;
    FrEntity* entity = entityBlock ? entityBlock->entity : nullptr;
    FrModelHolder* model = entity ? entity->Model() : nullptr;
    if (!d || !model || !context || d->attachMode != 1)
        return false;
    const int32_t node = d->byte58 == 0   ? d->attachNode
                         : d->byte58 == 1 ? model->FindNodeIndex(uint32_t(d->attachNode))
                                          : -1;
    SvMatrix at;
    if (node < 0 || !entity->GetNodeMatrix(&at, node, &context->world))
        return false;
    *p = {at.m[3][0], at.m[3][1], at.m[3][2], 1.0f};
    return true;
}

// Works in three stages: find the anchor, place and colour the corners, then set and scroll the
// texture coordinates. A null matrix skips projection and leaves the visible flag as it was.
void FrScreenQuadNode::build(const SvMatrix* m, bool scrolling) {
    SvEnv* env = SvGetCurrentEnv();
    const SvScreen* current = env && env->screen ? env->screen
                              : context          ? context->projection
                                                 : nullptr;
    float aspectX = 1.0f, aspectY = 1.0f;
    if (current)
        SvScreen2D::GetAspect(&current->screen2D, &aspectX, &aspectY);
    // Corner positions are divided by the aspect values below, so zero is replaced by 1.
    if (aspectX == 0.0f)
        aspectX = 1.0f;
    if (aspectY == 0.0f)
        aspectY = 1.0f;
    const bool projected = mode == 1 || mode == 3;
    SvVector anchor{0.0f, 0.0f, 0.0f, 1.0f};
    SvMatrix turn;
    SvMtxIdentity(&turn);
    if (projected && m) {
        SvVector p{m->m[3][0], m->m[3][1], m->m[3][2], 1.0f};
        const bool onNode = anchorNode(&p);
        const SvScreen* screen = context && context->projection ? context->projection : current;
        visible = 0;
        if (screen && context && context->camera)
            visible = SvProjectToScreen(screen, &anchor, context->camera->GetViewMatrix(), &p);
        // With a model node as the projected point, the matrix translation is no longer part of
        // that point and is added afterwards as an offset in screen units.
        if (onNode) {
            anchor.x += m->m[3][0];
            anchor.y += m->m[3][1];
        }
        if (mode == 3) {
            // Dropping the translation makes the matrix turn the corner offsets about the anchor
            // without moving them away from it.
            turn = *m;
            turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0.0f;
        }
    }
    const float w = float(SvGetDisplayWidth()), h = float(SvGetDisplayHeight());
    const bool own = elementColour && elementBlock;
    const uint32_t shared = own ? pack(elementBlock->colour2, 255.0f) : 0;
    for (int i = 0; i < 4; ++i) {
        float x = moves[i].current[0], y = moves[i].current[1];
        // A scaled offset is a fraction of the screen: y 0.5 on a display 480 high becomes 240. An
        // unscaled one is used as it stands.
        if (anchors[i][1])
            x *= FrScreenAreaWidth(anchors[i][0], w, h);
        if (anchors[i][3])
            y *= h;
        float ax = anchor.x, ay = anchor.y;
        if (!projected) {
            ax = FrScreenAnchorX(anchors[i][0], w, h);
            ay = FrScreenAnchorY(anchors[i][2], h);
        } else if (mode == 3) {
            const SvVector o{x, y, 0.0f, 0.0f};
            SvVector r;
            SvMtxTransformVector(&r, &turn, &o);
            x = r.x;
            y = r.y;
        }
        vertices[i].x = (x + ax) / aspectX;
        vertices[i].y = (y + ay) / aspectY;
        vertices[i].z = 0.0f;
        vertices[i].colour = own ? shared : pack(colours[i].current, 1.0f);
    }
    const float uv[4][2] = {
        {rect[0], rect[2]}, {rect[0], rect[3]}, {rect[1], rect[2]}, {rect[1], rect[3]}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = uv[i][0] + scroll[0];
        vertices[i].v = uv[i][1] + scroll[1];
    }
    if (scrolling) {
        // The offset advances by a fixed amount per update, whatever the time step, and is wrapped
        // to stay near the -1..1 range.
        for (int k = 0; k < 2; ++k) {
            scroll[k] += scrollSpeed[k];
            if (scroll[k] >= 1.0f)
                scroll[k] -= 1.0f;
            else if (scroll[k] <= -1.0f)
                scroll[k] += 1.0f;
        }
        // These vertices were set from the offset before it advanced, so each gets the same speed
        // once. A wrap moves all four together to keep the rectangle's size: u 0 to 1 with speed
        // 0.1 ends as -0.9 to 0.1.
        for (int i = 0; i < 4; ++i) {
            vertices[i].u += scrollSpeed[0];
            vertices[i].v += scrollSpeed[1];
            if (vertices[i].u > 1.0f)
                for (SvTexturedVertex& v : vertices)
                    v.u -= 1.0f;
            else if (vertices[i].u < -1.0f)
                for (SvTexturedVertex& v : vertices)
                    v.u += 1.0f;
            if (vertices[i].v > 1.0f)
                for (SvTexturedVertex& v : vertices)
                    v.v -= 1.0f;
            else if (vertices[i].v < -1.0f)
                for (SvTexturedVertex& v : vertices)
                    v.v += 1.0f;
        }
    }
}

int32_t FrScreenQuadNode::OnDraw(const SvMatrix*, float) {
    if (broken() || !visible)
        return 0;
    const SvTexture* texture = FrElementCurrentTexture(this);
    SvEnv* env = SvGetCurrentEnv();
    if (!texture || !env)
        return 0;
    int32_t entry = 0;
    if (elementBlock && elementBlock->kind == 8)
        entry = elementBlock->textureEntry;
    else if (elementBlock && elementBlock->element)
        if (FrModelHolder* holder = elementBlock->element->ModelHolder())
            entry = holder->GetTextureIndex();
    // An entry outside the texture falls back to the first image.
    if (entry < 0 || entry >= texture->count)
        entry = 0;
    SvEnv::PushAttr(env);
    if (SvRenderAttr* a = SvEnv::GetWritableAttr(env)) {
        if (half)
            a->drawParam = 0.5f;
        SvAttrSetFlags(a, 0xFFFFFFFFu, 0x8000u);
        a->blendMode = uint8_t(blendMode);
        // The sum is taken as a signed value so that a negative offset stops at 0: a sort word of
        // 5 with an offset of -10 gives 0, not a large unsigned number.
        const int32_t priority = int32_t(a->sortWord) + priorityOffset;
        a->sortWord = uint16_t(priority < 0 ? 0 : priority);
        a->filterMode = uint8_t(filter);
        a->wrapMode = 0;
    }
    if (texture->count > 0)
        SvEnv::SetTexture(env, texture->images[entry], texture->cluts[entry]);
    // In the projected modes the vertices already hold final screen positions, so the matrix on
    // the stack is replaced by the identity while they are drawn.
    if (mode != 0)
        if (SvMatrix* top = SvEnv::PushMatrix(env))
            SvMtxIdentity(top);
    if (SvMatrix* top = SvEnv::GetMatrix(env)) {
        const SvVector by{0.0f, 0.0f, depthOffset, 0.0f};
        SvMtxTranslateInPlace(top, &by);
    }
    SvDrawTexturedPolygon(vertices, 4, 4, half ? 1 : 2);
    if (mode != 0)
        SvEnv::PopMatrix(env);
    SvEnv::PopAttr(env);
    return 0;
}
