#pragma once
// The part factory of the battle result screen: labels and text for layout type 3, count-up
// numbers (4), 60-column text lines (5), groups with a zeroed record table (6) and the
// server's kind-13 part; one instance for the program's life.
#include <cstdint>

#include "tarn/if/slg/SlgIfPartFactory.h"

class SlgIfResultPartFactory : public SlgIfPartFactory {
  public:
    static SlgIfResultPartFactory& Instance();

    // Type 3: a label over a sprite set with its texture, or without a texture; a text part
    // for a texture without sprite set.
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    // Type 4: a number revealed one glyph at a time (message 9 when it is whole).
    IfParts* CreateNumber(const IfPartsDesc& desc) override;
};
