#pragma once
// The 3D library's palette table: the palette areas registered by the screen framework, and the
// upload of a palette chunk ("UVPL", format word, three 16-bit values of which the last is the
// colour count, colours from byte 16) into a registered slot.
// Module of the 3D library.
#include <cstdint>

struct WqTexture;

// A palette chunk's colour format (3 = 32-bit colours, others 16-bit) and count; false when the
// bytes are not a palette chunk.
bool wqPaletteChunkInfo(const void* chunk, int32_t* format, int32_t* count);
// Registers `smallCount` slots of 256 bytes at `small`, then `largeCount` slots of 1024 bytes at
// `large` (slot numbers 0.. in that order); at most 128 in all. False when refused.
bool wqPaletteSetTables(uint8_t* small, int32_t smallCount, uint8_t* large, int32_t largeCount);
// Places the chunk's colours into slot `n` (cut to the slot's size); false for an unregistered
// slot or a chunk that is not a palette.
bool wqPaletteUpload(int32_t n, const void* chunk);
// The colours of slot n, or none.
uint8_t* wqPaletteSlot(int32_t n);
// Points the texture's palette at `palette` (guest memory; the texture's pixels too when given)
// and rebuilds its GE texture list for palette slot `slot`.
void wqTextureSetPalette(WqTexture* texture, const void* pixels, const void* palette, int32_t slot);
