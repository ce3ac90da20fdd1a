/*
 * Keeps text boxes in a doubly linked list threaded through the boxes themselves and draws them
 * together. Adding or removing a box drops the kept glyph buffers, because they hold the sprites
 * of the earlier list. Draw either replays those buffers or lets each ready box append its
 * sprites, one font slot at a time, to shared scratch arrays that are then submitted. Boxes are
 * linked and unlinked here but not deleted.
 */
#include "tarn/vok/VokTextPart.h"

#include "tarn/vok/VokGlyphScratch.h"
#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokPartsManager.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextBox.h"

VokTextPart::VokTextPart() : VokParts(2) {
    batched = 1;
}

VokTextPart::~VokTextPart() {
    // RemoveBox advances the list head, which ends this loop. That relies on each listed box
    // having its part field set to this part, as RemoveBox otherwise returns without unlinking.
    while (boxes)
        RemoveBox(boxes);
    DropCache();
}

void VokTextPart::AddBox(VokTextBox* box) {
    if (!box)
        return;
    // A box already in this list is unlinked too, so adding it again moves it to the end.
    if (box->part)
        box->part->RemoveBox(box);
    box->part = this;
    box->partNext = nullptr;
    box->partPrev = nullptr;
    if (!boxes) {
        boxes = box;
    } else {
        VokTextBox* last = boxes;
        while (last->partNext)
            last = last->partNext;
        last->partNext = box;
        box->partPrev = last;
    }
    DropCache();
}

void VokTextPart::RemoveBox(VokTextBox* box) {
    if (!box || box->part != this)
        return;
    if (box->partPrev)
        box->partPrev->partNext = box->partNext;
    else
        boxes = box->partNext;
    if (box->partNext)
        box->partNext->partPrev = box->partPrev;
    box->partPrev = box->partNext = nullptr;
    box->part = nullptr;
    DropCache();
}

void VokTextPart::DropCache() {
    ReleaseCachedGlyphs();
}

void VokTextPart::Draw() {
    VokText* t = VokText::GetInstance();
    // Leaving here also skips the clock update at the bottom, so the text time of the boxes stands
    // still while the part is fully transparent.
    if ((colours[0] >> 24) == 0 || !boxes || !t)
        return;
    const float frameTime = VokFrameTime();
    // Kind 21: screen-space textured sprites of two vertices.
    VokPartsManager::SetPrimKind(21);
    int capacity = 0;
    bool settled = true;
    for (VokTextBox* b = boxes; b; b = b->partNext) {
        if (!(b->flags & VokTextBox::kReady))
            continue;
        // The boxes share one pair of arrays per font slot, so the scratch space is sized for the
        // sum of their capacities.
        capacity += b->GetCapacity();
        b->flags &= ~VokTextBox::kDrawn;
        settled = settled && (b->flags & VokTextBox::kSettled);
    }
    const bool cached = HasCachedGlyphs();
    const SvMatrix* m = VokGfxGetMatrix();
    // One unsettled box is enough to force a rebuild of them all.
    if ((state & kCache) && settled && cached) {
        DrawCachedGlyphs(m);
    } else {
        const VokGlyphScratch scratch(capacity);
        if (scratch.IsReady()) {
            for (int s = 0; s < 8; ++s) {
                if (!t->GetFont(s))
                    continue;
                // Each slot works on its own copy of the array record, and its vertices are handed
                // over before the next slot builds.
                VokGlyphArrays a = scratch.Arrays();
                bool allSettled = true;
                for (VokTextBox* b = boxes; b; b = b->partNext) {
                    if (!(b->flags & VokTextBox::kReady))
                        continue;
                    b->BuildVertices(s, &a, frameTime);
                    // The flag is read after the build, so what gets cached depends on the state
                    // the build left behind.
                    allSettled = allSettled && (b->flags & VokTextBox::kSettled);
                }
                if ((state & kCache) && allSettled) {
                    CacheGlyphs(s, a);
                }
                VokGfxSetBlendMode(effectiveBlendMode);
                if (a.singleCount) {
                    VokGfxSelectSurface(a.singleTexture);
                    VokGfxAddVertices(a.single, a.singleCount, 2, m);
                }
                if (a.doubleCount) {
                    VokGfxSelectSurface(a.doubleTexture);
                    VokGfxAddVertices(a.dbl, a.doubleCount, 2, m);
                }
            }
        }
    }
    // Clocks advance after the slot loop, so each slot of a frame is built from the same text
    // time. They advance on the cached path as well.
    for (VokTextBox* b = boxes; b; b = b->partNext)
        if (b->flags & VokTextBox::kReady)
            b->textTime += frameTime;
}
