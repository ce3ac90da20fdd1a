#pragma once
// Picture textures of the club screens on the current heap (the image kinds keep their texture
// blocks inline, which the GE reads at 16-byte alignment), and a binding that follows its
// texture once reloaded; the small logo of a competition.
// Module of the club management menus; it uses the memory manager and the picture kinds.
#include <new>

#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_range.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/QlvTextureSet.h"

template <class T>
T* NewPictureBlock() {
    void* block = MemAllocAligned(sizeof(T), 16);
    return block != nullptr ? new (block) T : nullptr;
}

template <class T>
void FreePictureBlock(T*& t) {
    if (t != nullptr) {
        t->~T();
        MemFree(t);
        t = nullptr;
    }
}

// The binding takes the texture's id, or copies its record again (an edited emblem changes
// the image of the same texture).
inline void RebindPicture(QlvSingleTexture* set, const ImageSetTexture& texture) {
    if (set == nullptr) {
        return;
    }
    if (set->GetImage() != texture.GetTextureId()) {
        set->SetImage(texture.GetTextureId());
    } else {
        set->Rebind();
    }
}

// A competition id from the season data outside the logo archive's 24 reads logo 0.
inline int32_t CompetitionLogoIndex(int32_t competition) {
    return sim_is_index(competition, 24) ? competition : 0;
}
