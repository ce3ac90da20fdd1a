#pragma once
// The texture calls the 2D sprite batch makes on screen-space primitives: the texture function
// and clamp modes of the next textured batch, and the texture filter of the open one.
#include <cstdint>

// Remembers the texture function, the mapping mode and the clamp modes (1 clamp, 0 repeat)
// for the next textured batch (wqBeginPrim mode 2).
void wqSetPrimTexMode(int32_t function, int32_t mode, int32_t clampU, int32_t clampV);
// Nearest (0) or linear (1) filtering for both minifying and magnifying, after wqBeginPrim.
void wqSetPrimTexFilter(int32_t linear);

// The GE scissor: only (x, y) .. (x + width - 1, y + height - 1) is drawn; disabling restores
// the whole 480 x 272 screen.
void wqSetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
void wqDisableScissor();
