#pragma once
// Binding a created texture image (its levels and CLUT) to the GE, including images that sample
// one of the frame buffers, and the clears of the colour, stencil and depth buffers with the
// stored clear colour.
#include <cstdint>

struct SvTexImage;
struct SvClutImage;

// 0 when the image is not created. A null CLUT takes the image's own; a CLUT that is not created
// is ignored. `context` is not read.
int SvTexImageBind(const void* context, const SvTexImage* image, const SvClutImage* clut);
// The texture function's colour component for an image: a frame buffer's alpha holds the
// stencil, so a view of one draws its colour only (GU_TCC_RGB), any other image with its alpha.
int SvTexImageColourComponent(const SvTexImage* image);
// Colour from the stored clear colour, depth 0 and stencil 0 (fast clear of all three), and the
// same keeping the colour buffer; both only while a frame's list is open.
void SvClearAll();
