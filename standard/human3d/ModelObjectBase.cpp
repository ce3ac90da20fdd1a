/*
 * Holds the model, matrices and pass pointers that a model draw object works from, and issues the
 * library draw calls for its passes. A derived object binds a model, settings and passes, then
 * tests visibility with a world matrix and links the passes into a group. A pass later draws
 * itself through DrawPalette or DrawSingle, which apply its settings around the library call.
 * World matrices start from one shared stack, either the application's or a static scratch stack,
 * so pushes and pops on it must balance.
 */
#include "standard/human3d/ModelObjectBase.h"

#include "standard/human3d/LightSet.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/wq/wqDirectDraw.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqNode.h"
#include "standard/wq/wqTexture.h"
#include "standard/wq/wqVisibility.h"

namespace {

constexpr uint32_t kScratchDepth = 48;
WqMatrix gScratch[kScratchDepth];
// The null base marks the stack as not yet initialised; ModelWorldStack sets it up on first use.
wqMatrixStack gScratchStack = {0, 0, nullptr, nullptr};

const WqNodeSet* NodeSet(const WqObject* o) {
    return reinterpret_cast<const WqNodeSet*>(o);
}

}  // namespace

void ModelPass::BindTextures(const void* textures) {
    if (textures != nullptr) {
        wqSetTextureTable(static_cast<const WqTextureTable*>(textures));
    }
}

void ModelPass::DrawPalette(const WqObject* model, const WqMatrix* palette, const WqDlObject* dl,
                            uint32_t extraMode) {
    // Apply must run before the draw is chosen, because the mode bits it returns decide between
    // the drawing and the plain call. With extraMode 0 and no bits from Apply, the plain call is
    // used. Restore at the end pairs with this Apply, so an early return in between would leave
    // the settings applied.
    const uint32_t mode = extraMode | Apply();
    if (dl != nullptr) {
        wqDrawDlObject(dl, palette, nullptr, PassMask(), mode, 0);
    } else if (mode != 0) {
        wqDrawObject(model, palette, nullptr, PassMask(), mode);
    } else {
        wqDrawObjectPlain(model, palette, nullptr, PassMask(), mode);
    }
    Restore();
}

void ModelPass::DrawSingle(const WqObject* model, const WqMatrix* matrix, const WqDlObject* dl,
                           uint32_t extraMode) {
    const uint32_t mode = extraMode | Apply();
    if (dl != nullptr) {
        wqDrawDlObjectSingle(dl, matrix, nullptr, PassCode(), mode, 0);
    } else if (mode != 0) {
        wqDrawObjectSingle(model, matrix, nullptr, PassMask(), mode);
    } else {
        wqDrawObjectSinglePlain(model, matrix, nullptr, PassMask(), mode);
    }
    Restore();
}

wqMatrixStack* ModelWorldStack() {
    if (wqMatrixStack* s = LightSet::WorldStack()) {
        return s;
    }
    // A nonzero depth means a push is still outstanding, and the scratch stack then starts afresh.
    // Code that pushes must therefore keep the returned pointer until its pop: a second call in
    // between would discard the pushed level.
    if (gScratchStack.base == nullptr || gScratchStack.depth != 0) {
        wqMatStackInit(&gScratchStack, gScratch, kScratchDepth);
    }
    return &gScratchStack;
}

const WqMatrix* ModelStackTop() {
    return wqMatStackTop(ModelWorldStack());
}

// This setter and those below run their lambda at once on the bound settings and store nothing in
// the object itself. Before SetPassSettings, or after Clear, both pointers are null and the values
// are lost.
void ModelObjectBase::SetColourOverride(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.colourOn = on; });
}
void ModelObjectBase::SetColour(float r, float g, float b) {
    ForSettings([=](DrawSettings& s) { s.SetColour(r, g, b); });
}
void ModelObjectBase::SetAlphaOverride(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.alphaOn = on; });
}
void ModelObjectBase::SetAlpha(float a) {
    ForSettings([a](DrawSettings& s) { s.SetAlpha(a); });
}
void ModelObjectBase::SetFog(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.fogOn = on; });
}
void ModelObjectBase::SetFogColour(float r, float g, float b) {
    ForSettings([=](DrawSettings& s) { s.SetFogColour(r, g, b); });
}
void ModelObjectBase::SetFogRange(float nearZ, float farZ) {
    ForSettings([=](DrawSettings& s) { s.SetFogRange(nearZ, farZ); });
}
void ModelObjectBase::SetScissor(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.scissorOn = on; });
}
void ModelObjectBase::SetScissorRect(int16_t cx, int16_t cy, int16_t w, int16_t h) {
    ForSettings([=](DrawSettings& s) { s.SetScissorRect(cx, cy, w, h); });
}
void ModelObjectBase::SetScreenOffset(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.screenOffsetOn = on; });
}
void ModelObjectBase::SetScreenOffsetPos(int16_t x, int16_t y) {
    ForSettings([=](DrawSettings& s) { s.SetScreenOffsetPos(x, y); });
}
void ModelObjectBase::SetViewport(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.viewportOn = on; });
}
void ModelObjectBase::SetViewportRect(int16_t x, int16_t y, int16_t w, int16_t h) {
    ForSettings([=](DrawSettings& s) { s.SetViewportRect(x, y, w, h); });
}
void ModelObjectBase::SetPaletteDraw(int32_t on) {
    ForSettings([on](DrawSettings& s) { s.paletteDraw = on; });
}

void ModelObjectBase::SetPassLayers(int opaqueLayer, int translucentLayer) {
    if (opaquePass != nullptr) {
        opaquePass->SetLayer(opaqueLayer);
    }
    if (translucentPass != nullptr) {
        translucentPass->SetLayer(translucentLayer);
    }
}

void ModelObjectBase::BindModel(const void* const* pair, int32_t bindFlags) {
    if (pair == nullptr || pair[0] == nullptr) {
        return;
    }
    model = static_cast<const WqObject*>(pair[0]);
    second = pair[1];
    flags = bindFlags;
    // The model is read here as a node set to fetch its bounding radius, so a bound object must be
    // readable in that layout too.
    radius = NodeSet(model)->radius;
}

void ModelObjectBase::Clear() {
    model = nullptr;
    second = nullptr;
    visibilityArgument = nullptr;
    visibilityFrame = 0.0f;
    localMatrix = nullptr;
    parentMatrix = nullptr;
    flags = 0;
    visibilityTest = 0;
    opaqueSettings = nullptr;
    translucentSettings = nullptr;
    opaquePass = nullptr;
    translucentPass = nullptr;
}

// A parent matrix replaces the stack top altogether; the stack counts only when no parent is set.
void ModelObjectBase::ComputeWorld(WqMatrix* out) const {
    if (parentMatrix != nullptr && localMatrix != nullptr) {
        wqMatMultiply(out, parentMatrix, localMatrix);
    } else if (parentMatrix != nullptr) {
        wqMatCopy(out, parentMatrix);
    } else if (localMatrix != nullptr) {
        wqMatMultiply(out, ModelStackTop(), localMatrix);
    } else {
        wqMatCopy(out, ModelStackTop());
    }
}

// Kinds 1 to 3 go through node set tests, 4 and 5 use the bounding sphere, and other values, 0
// included, report visible without looking at the model or matrix.
int32_t ModelObjectBase::IsVisible(const WqMatrix* world) const {
    switch (visibilityTest) {
        case 1:
            return ModelVisibility::RestVisible(NodeSet(model), world);
        case 2:
            return model != nullptr && world != nullptr && visibilityArgument != nullptr &&
                           wqModelVisibility(NodeSet(model), visibilityArgument, world,
                                             visibilityFrame) != 1
                       ? 1
                       : 0;
        case 3:
            return ModelVisibility::AnyNodeBoxVisible(NodeSet(model), world, 0);
        case 4:
        case 5: {
            if (model == nullptr || world == nullptr) {
                return 0;
            }
            // A zero radius gives no sphere to test, so the model counts as visible instead of
            // being culled as a point.
            if (radius == 0.0f) {
                return 1;
            }
            const WqNodeSet* set = NodeSet(model);
            const WqVector c{set->centre[0], set->centre[1], set->centre[2], 1.0f};
            const int r = wqSphereInFrustumScaled(&c, world, radius);
            // Kind 4 hides a sphere that is wholly outside; kind 5 also hides one that crosses the
            // near plane.
            return r == kWqOutside || (visibilityTest == 5 && r == kWqCrossNear) ? 0 : 1;
        }
        default:
            return 1;
    }
}

// Flags 3 link both passes, opaque first; flags 4 link the opaque pass alone, and flags 2 the
// translucent one. As both are removed beforehand, going from 3 to 2 also drops the opaque pass.
void ModelObjectBase::AppendPasses(DrawObjectGroup& group, int32_t passFlags) const {
    // Passes still in the list are taken out first: a repeated set-up links each at most once.
    group.Remove(opaquePass);
    group.Remove(translucentPass);
    if (LinksOpaque(passFlags) && opaquePass != nullptr) {
        group.Append(opaquePass);
    }
    if (LinksTranslucent(passFlags) && translucentPass != nullptr) {
        group.Append(translucentPass);
    }
}

void ModelObjectBase::RemovePasses(DrawObjectGroup& group, int32_t passFlags) const {
    if (LinksOpaque(passFlags) && opaquePass != nullptr) {
        group.Remove(opaquePass);
    }
    if (LinksTranslucent(passFlags) && translucentPass != nullptr) {
        group.Remove(translucentPass);
    }
}

WqDlObject* BuildDlObjectInto(const WqObject* object, const void* textures, uint8_t* buffer,
                              uint32_t capacity) {
    if (object == nullptr || buffer == nullptr) {
        return nullptr;
    }
    const uint32_t need = wqDlObjectSize(object);
    if (need == 0 || need > capacity) {
        return nullptr;
    }
    // The build may switch the current texture table, so it is saved here and put back afterwards.
    // The returned pointer is the buffer itself, which the caller must keep for as long as the
    // display list is used.
    const WqTextureTable* current = wqGetTextureTable();
    auto* dl = reinterpret_cast<WqDlObject*>(buffer);
    wqBuildDlObject(dl, object, textures);
    wqSetTextureTable(current);
    return dl;
}
