/*
 * Does the drawing for the match interface's part modifiers: each Apply checks its own target
 * first, then the services it needs, and only then draws. One copy of the services is shared by
 * all modifiers, so it has to be installed before the first draw for anything to appear. A
 * modifier that has nothing to draw returns before the service check and so reports nothing
 * missing.
 */
#include "standard/pkb/core/PkbDrawCallbacks.h"

#include <cstdio>

#include "standard/sys/Font.h"

namespace {

PkbDrawServices gServices;

// One bit each, so gSaid can hold any combination: after a missing depth and a missing quad it is
// 5.
enum Missing : unsigned {
    kMissingDepth = 1,
    kMissingWindow = 2,
    kMissingQuad = 4,
    kMissingObject = 8
};
unsigned gSaid = 0;

// Says once per service that a draw found it not installed.
void SayMissing(unsigned which, const char* what) {
    if ((gSaid & which) == 0) {
        gSaid |= which;
        std::fprintf(stderr, "[host] match draw: no %s service installed, nothing drawn\n", what);
    }
}

}  // namespace

void PkbSetDrawServices(const PkbDrawServices* services) {
    gServices = services != nullptr ? *services : PkbDrawServices{};
    // The new set may lack other services, so each gap is reported afresh.
    gSaid = 0;
}

const PkbDrawServices& PkbGetDrawServices() {
    return gServices;
}

void TextWindowCallback::Apply(QlvPart* part) {
    (void)part;
    if (target_ == nullptr || enabled_ == 0) {
        return;
    }
    if (gServices.drawTextWindow == nullptr) {
        SayMissing(kMissingWindow, "text window");
        return;
    }
    gServices.drawTextWindow(target_);
}

void FontCallback::Apply(QlvPart* part) {
    (void)part;
    if (target_ == nullptr || enabled_ == 0) {
        return;
    }
    if (gServices.drawDepth == nullptr) {
        SayMissing(kMissingDepth, "draw depth");
        return;
    }
    target_->SetDepth(gServices.drawDepth());
    target_->Draw();
}

void SpriteCallback::Apply(QlvPart* part) {
    (void)part;
    if (set_ == nullptr || index_ == -1) {
        return;
    }
    // Both are needed together: without the selection the quad would take whatever texture was
    // current.
    if (gServices.selectTexture == nullptr || gServices.drawTexturedQuad == nullptr) {
        SayMissing(kMissingQuad, "textured quad");
        return;
    }
    gServices.selectTexture(set_, index_);
    // Whole-number halves: a width of 33 at x 100 gives 16, so the quad runs from 84 to 116, 32
    // wide.
    const int32_t halfW = width_ / 2;
    const int32_t halfH = height_ / 2;
    gServices.drawTexturedQuad(kColour, static_cast<float>(x_ - halfW),
                               static_cast<float>(y_ - halfH), static_cast<float>(x_ + halfW),
                               static_cast<float>(y_ + halfH), 0.0f, 0.0f, 1.0f, 1.0f, depth_);
}

void DrawObjectCallback::Apply(QlvPart* part) {
    (void)part;
    if (target_ == nullptr || enabled_ == 0) {
        return;
    }
    if (gServices.drawObject2D == nullptr) {
        SayMissing(kMissingObject, "2D draw object");
        return;
    }
    gServices.drawObject2D(target_);
}
