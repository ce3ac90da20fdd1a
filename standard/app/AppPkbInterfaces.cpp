/*
 * Connects the match engine to the application's heap, pad and drawing code. Pad queries go
 * through one state lookup, so a missing pad reads as no input. Drawing goes through a set of
 * functions handed to the engine: selecting a texture stores it in two file-level variables, and
 * later quads use it until another is selected. Removing the services also forgets that texture.
 */
#include "standard/app/AppPkbInterfaces.h"

#include "standard/app/GeFrameManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/pkb/core/PkbDrawCallbacks.h"
#include "standard/sys/InputManager.h"
#include "standard/sys/MessageTextWindow.h"
#include "standard/ui/DrawObject2D.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqPrim.h"
#include "standard/wq/wqPrimSprite.h"
#include "standard/wq/wqTexture.h"

void* AppPkbAllocator::Alloc(size_t size) {
    return MemAlloc(size, kSourceTag, 0);
}

void* AppPkbAllocator::AllocAligned(size_t size, size_t alignment) {
    return MemAllocAligned(size, static_cast<uint32_t>(alignment), kSourceTag, 0);
}

// Null is accepted and ignored, so a caller may free a block it never got.
void AppPkbAllocator::Free(void* block) {
    if (block != nullptr) {
        MemFree(block);
    }
}

// A state given at construction wins even if it is null, and the pad then answers false
// throughout. Otherwise the input manager is looked up on each query, so it may be created after
// this object.
const PadState* AppPkbPad::State() const {
    if (fixed_) {
        return state_;
    }
    return gInputManager != nullptr ? gInputManager->SystemState() : nullptr;
}

bool AppPkbPad::Held(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && state->IsHeld(button);
}

bool AppPkbPad::Pressed(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && state->IsPressed(button);
}

// The first press counts as a repeat too, so a caller that asks only this reacts at once and then
// again at each repeat.
bool AppPkbPad::Repeating(int32_t button) const {
    const PadState* state = State();
    return state != nullptr && (state->IsPressed(button) || state->IsRepeat(button));
}

// Defines the three queries of one button. The header declares them with its own macro of the same
// name, so a new button needs a line in both lists.
#define APP_PKB_PAD_BUTTON(name, button)      \
    bool AppPkbPad::name##Held() const {      \
        return Held(button);                  \
    }                                         \
    bool AppPkbPad::name##Pressed() const {   \
        return Pressed(button);               \
    }                                         \
    bool AppPkbPad::name##Repeating() const { \
        return Repeating(button);             \
    }
APP_PKB_PAD_BUTTON(Cross, kPadCross)
APP_PKB_PAD_BUTTON(Circle, kPadCircle)
APP_PKB_PAD_BUTTON(RTrigger, kPadR)
APP_PKB_PAD_BUTTON(LTrigger, kPadL)
APP_PKB_PAD_BUTTON(Square, kPadSquare)
APP_PKB_PAD_BUTTON(Triangle, kPadTriangle)
APP_PKB_PAD_BUTTON(Up, kPadUp)
APP_PKB_PAD_BUTTON(Down, kPadDown)
APP_PKB_PAD_BUTTON(Right, kPadRight)
APP_PKB_PAD_BUTTON(Left, kPadLeft)
APP_PKB_PAD_BUTTON(Select, kPadSelect)
APP_PKB_PAD_BUTTON(Start, kPadStart)
#undef APP_PKB_PAD_BUTTON

namespace {

// The texture that the match's 2D quads draw with.
const WqTextureTable* gQuadSet = nullptr;
int32_t gQuadIndex = -1;

void DrawMatchQuadCorners(const uint32_t colours[4], float x0, float y0, float x1, float y1,
                          float u0, float v0, float u1, float v1, float depth) {
    // Until a texture has been selected, or after a negative index was selected, quads are dropped
    // silently.
    if (gQuadSet == nullptr || gQuadIndex < 0) {
        return;
    }
    // Strip order: top left, top right, bottom left, bottom right.
    const SpriteVertex quad[4] = {{x0, y0, colours[0], u0, v0},
                                  {x1, y0, colours[1], u1, v0},
                                  {x0, y1, colours[2], u0, v1},
                                  {x1, y1, colours[3], u1, v1}};
    SharedSpriteBatch().Suspend();
    wqSetPrimTexture(gQuadSet, gQuadIndex);
    wqSetPrimTexMode(0, 0, 1, 1);
    wqSetPrimBlendMode(1);
    wqBeginPrim(2, 1);
    wqDrawPrimPolygon(1, quad, 4, depth);
    wqEndPrim();
}

void DrawMatchQuad(uint32_t colour, float x0, float y0, float x1, float y1, float u0, float v0,
                   float u1, float v1, float depth) {
    // A plain quad is the four-corner quad with the same colour at each corner, so both share one
    // drawing path.
    const uint32_t colours[4] = {colour, colour, colour, colour};
    DrawMatchQuadCorners(colours, x0, y0, x1, y1, u0, v0, u1, v1, depth);
}

}  // namespace

void AppPkbInstallDrawServices() {
    PkbDrawServices services;
    services.drawDepth = [] {
        return gGeFrameManager != nullptr ? gGeFrameManager->GetDrawDepth() : -1.0f;
    };
    services.drawTextWindow = [](MessageTextWindow* window) { window->Draw(); };
    services.selectTexture = [](const WqTextureTable* set, int32_t index) {
        gQuadSet = set;
        gQuadIndex = index;
    };
    services.drawTexturedQuad = DrawMatchQuad;
    services.drawTexturedQuadCorners = DrawMatchQuadCorners;
    services.drawObject2D = [](const DrawObject2D* object) { object->Draw(); };
    services.textureSize = [](const WqTextureTable* set, int32_t index, int32_t* width,
                              int32_t* height) -> int32_t {
        // With no set, or an index outside 0 to count - 1, the result is 0 and neither output is
        // written. On success both are written, so the two pointers must be valid.
        if (set == nullptr || index < 0 || index >= set->count) {
            return 0;
        }
        const WqTexture* t = wqTextureTableEntry(set, index);
        *width = t->width;
        *height = t->height;
        return 1;
    };
    PkbSetDrawServices(&services);
}

void AppPkbRemoveDrawServices() {
    PkbSetDrawServices(nullptr);
    gQuadSet = nullptr;
    gQuadIndex = -1;
}
