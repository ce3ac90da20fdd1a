#pragma once
// The image and colour table of a texture object's entry, for the object classes that draw
// with textures (models, environments, primitive batches). The texture layer answers once its
// system runs; before that no object has an image.
#include <cstdint>

class SvObject;
struct SvTexImage;
struct SvClutImage;

using SvTextureLookupFn = int (*)(const SvObject* texture, int entry, const SvTexImage** image,
                                  const SvClutImage** clut);

void SvSetTextureLookup(SvTextureLookupFn lookup);
// 1 with the entry's image and (valid) colour table, else 0 with both null.
int SvTextureLookup(const SvObject* texture, int entry, const SvTexImage** image,
                    const SvClutImage** clut);

// Makes a texture object's entries the current texture list: every entry (entry < 0) or only
// that one; a null texture binds nothing. Entry i takes the colour table slotCluts[i] instead
// of its own where that is given (i below slotCount). Returns the entries bound.
int SvBindItemTexture(const SvObject* texture, int entry,
                      const SvClutImage* const* slotCluts = nullptr, int slotCount = 0);
