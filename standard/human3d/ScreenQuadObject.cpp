/*
 * Draws two kinds of screen-space shape through the 3D library: a textured quad of four corners
 * and a disc of sixteen wedges. Setup fills the quad's corners, binds its texture and puts it in a
 * draw group; the later setters change those corners in place, so Draw picks them up without
 * another Setup. The disc keeps only its parameters and works out its triangles anew on each Draw.
 */
#include "standard/human3d/ScreenQuadObject.h"

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqMath.h"
#include "standard/wq/wqPrim.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDiscVertexType = 0x11C;
constexpr int kTriangles = 3;

const Texture* FindTexture(int32_t id) {
    return gTextureManager != nullptr ? gTextureManager->Find(id) : nullptr;
}

}  // namespace

void ScreenQuadObject::Quad::Draw() {
    if (vertices == nullptr) {
        return;
    }
    if (gTextureManager != nullptr) {
        gTextureManager->BindTexture(textureId);
    }
    if (libraryTable.count == 1) {
        wqSetPrimTexture(&libraryTable, 0);
    } else {
        wqSetPrimTexture(nullptr, -1);
    }
    wqBeginPrim(vertexMode, blend);
    wqDrawPrimPolygon(strip, vertices, count, depth);
    wqEndPrim();
}

void ScreenQuadObject::Setup(const ScreenQuadConfig& config, const ScreenQuadRect& rect) {
    config_ = config;
    rect_ = rect;
    const Texture* t = FindTexture(config.textureId);
    if (t == nullptr || t->width == 0 || t->height == 0) {
        return;
    }
    // The last texel of the picture is used, not its far edge, since the picture may fill only
    // part of the texture: 480 pixels in a 512-wide texture give (480 - 1) / 512 = 0.9355.
    const float uMax = (config.imageWidth - 1.0f) / static_cast<float>(t->width);
    const float vMax = (config.imageHeight - 1.0f) / static_cast<float>(t->height);
    // The corners zigzag from left to right so that four points form triangles 0-1-2 and 1-2-3.
    // SetRect and SetTexels write their values in the same order.
    vertices_[0] = {rect.x0, rect.y1, kWhite, 0.0f, vMax};
    vertices_[1] = {rect.x0, rect.y0, kWhite, 0.0f, 0.0f};
    vertices_[2] = {rect.x1, rect.y1, kWhite, uMax, vMax};
    vertices_[3] = {rect.x1, rect.y0, kWhite, uMax, 0.0f};
    quad_.textureId = config.textureId;
    // The manager keeps the texture in its own layout; the library draws from a texture of its
    // own made from the same image, which the GE reads in guest memory.
    quad_.libraryTable = {0, 0};
    const TextureObject& e = t->table != nullptr ? t->table->entries[0] : TextureObject{};
    // The table holds a guest address, so this object must itself lie in guest memory; if it
    // doesn't, or creation fails, the count stays 0.
    if (e.source != 0 && guest::contains(&quad_.libraryTexture, sizeof quad_.libraryTexture) &&
        wqCreateTexture(&quad_.libraryTexture, guest::toHost(e.source), e.ownerWord, 0, 0, 0, -1) !=
            0) {
        quad_.libraryTable = {1, guest::toGuest(&quad_.libraryTexture)};
    }
    quad_.vertexMode = 2;
    quad_.strip = 1;
    quad_.vertices = vertices_;
    quad_.count = 4;
    quad_.blend = config.blend;
    quad_.sortKey = config.sortKey;
    quad_.depth = config.depth;
    group_.Remove(&quad_);
    group_.Append(&quad_);
}

void ScreenQuadObject::SetRect(float x0, float y0, float x1, float y1) {
    rect_ = {x0, y0, x1, y1};
    const float xs[4] = {x0, x0, x1, x1};
    const float ys[4] = {y1, y0, y1, y0};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].x = xs[i];
        vertices_[i].y = ys[i];
    }
}

void ScreenQuadObject::SetVertexColour(int32_t i, uint32_t colour) {
    if (i < 0 || i > 3) {
        return;
    }
    // The bytes are reversed on storing: 0x11223344 is kept as 0x44332211, so red passed in the
    // low byte lands in bits 24-31.
    vertices_[i].colour = __builtin_bswap32(colour);
}

// Texel positions become fractions of the texture registered under the id given to Setup: left 128
// in a 512-wide texture gives u 0.25.
void ScreenQuadObject::SetTexels(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom) {
    const Texture* t = FindTexture(config_.textureId);
    if (t == nullptr || t->width == 0 || t->height == 0) {
        return;
    }
    const float w = static_cast<float>(t->width);
    const float h = static_cast<float>(t->height);
    const float us[4] = {static_cast<float>(left) / w, static_cast<float>(left) / w,
                         static_cast<float>(right) / w, static_cast<float>(right) / w};
    const float vs[4] = {static_cast<float>(bottom) / h, static_cast<float>(top) / h,
                         static_cast<float>(bottom) / h, static_cast<float>(top) / h};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].u = us[i];
        vertices_[i].v = vs[i];
    }
}

ScreenDiscObject::Disc::Disc(int layer) : SceneObject(layer) {
    for (auto& wedge : colours) {
        wedge[0] = wedge[1] = wedge[2] = kWhite;
    }
}

void ScreenDiscObject::Disc::Draw() {
    wqSetPrimBlendMode(1);
    wqSetBlendEnable(1);
    wqSetBlendFunc(0, 2, 3, 0, 0);
    wqSetBlendEnable(1);
    auto* v = static_cast<ScreenDiscVertex*>(
        wqAllocDisplayListMemory(3 * kWedges * sizeof(ScreenDiscVertex)));
    if (v == nullptr) {
        return;
    }
    Fill(v);
    // The CPU writes through its cache while the GE reads memory, so the 48 * 12 = 576 bytes are
    // written back before the draw.
    wqWritebackRange(v, 3 * kWedges * sizeof(ScreenDiscVertex));
    wqBegin2D(kDiscVertexType);
    wqDraw2D(kTriangles, v, 3 * kWedges);
    wqEnd2D();
}

void ScreenDiscObject::Disc::Fill(ScreenDiscVertex* v) const {
    auto rim = [this](int32_t k, int16_t* x, int16_t* y) {
        // Angles count 65536 to a turn, 182.04443 per degree. Rim points lie 22.5 degrees apart
        // with half a degree added: k = 4 gives 90.5 * 182.04443, cut to 16475.
        const auto a = static_cast<int32_t>((22.5f * static_cast<float>(k) + 0.5f) * 182.04443f);
        *x = static_cast<int16_t>(static_cast<float>(centreX) +
                                  static_cast<float>(radius) * wqCos(a));
        *y = static_cast<int16_t>(static_cast<float>(centreY) +
                                  static_cast<float>(radius) * wqSin(a));
    };
    for (int32_t i = 0; i < kWedges; ++i) {
        ScreenDiscVertex* w = &v[3 * i];
        w[0] = {colours[i][0], centreX, centreY, depth, 0};
        w[1] = {colours[i][1], 0, 0, depth, 0};
        w[2] = {colours[i][2], 0, 0, depth, 0};
        rim(i, &w[1].x, &w[1].y);
        rim(i + 1, &w[2].x, &w[2].y);
    }
}

// Out-of-range indices are clamped, not ignored as in SetVertexColour: wedge 20 changes wedge 15.
// Corner 0 is the centre; 1 and 2 lie on the rim.
void ScreenDiscObject::SetWedgeColour(int32_t wedge, int32_t corner, uint32_t colour) {
    wedge = wedge < 0 ? 0 : (wedge > kWedges - 1 ? kWedges - 1 : wedge);
    corner = corner < 0 ? 0 : (corner > 2 ? 2 : corner);
    disc_.colours[wedge][corner] = colour;
}
