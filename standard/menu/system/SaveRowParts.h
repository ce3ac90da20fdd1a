#pragma once
// The row pieces the save lists share: the number an empty row shows in two digits, a picture
// stored in a save (emblem or photo) shown only when its image header fits its block, and the
// named animations and text boxes of a row.
// Module of the start and system menus; it uses the list parts, the layouts, the texture
// manager and the save image check.
#include <cstdint>

#include "standard/sys/TextureManager.h"
#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/ListPart.h"
#include "standard/ui/QlvPartModifiers.h"

class CHeap;
class DrawObjectQlvBase;
class QlvSingleTexture;

// An empty row's number, its tens and units on the row's "pos_save_num_10" and
// "pos_save_num_01" parts as digit sub-parts (item `digitItem` of `parts`).
struct SaveRowNumber {
    QlvPartPatternModifier digits[2];
    int32_t values[2] = {-1, -1};

    // Allocates the row's two sub-parts and shows `number` (0..99) on them.
    void Show(ListPart& row, const CommonPackLayout& parts, int32_t digitItem, int32_t number);
    void Clear() { values[0] = values[1] = -1; }
    // Tens and units; -1 each when no number is shown.
    void Get(int32_t* tens, int32_t* units) const;
};

// A picture of a save block, registered as a texture of its own and bound for a layout.
struct SaveRowImage {
    Texture texture;
    QlvSingleTexture* set = nullptr;

    // True when the block's header fits `bytes` and the texture was registered and bound;
    // `flat` clears the table's texture mode first (photos).
    bool Register(const uint8_t* block, uint32_t bytes, bool flat, CHeap* heap);
    void Release();
    // The registered texture, -1 when none.
    int32_t TextureId() const { return set != nullptr ? texture.id : -1; }
};

// Plays the named animation from its start.
void SaveRowPlayNamed(DrawObjectQlvBase* instance, const char* name);
// Text box n of a row, null when it has none.
const char16_t* SaveRowText(const ListPart& row, int32_t n);
