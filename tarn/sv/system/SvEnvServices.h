#pragma once
// What a draw environment's render asks of the graphics system: the bracket around its passes,
// the depth and stencil clear before them, and the volume set-up of a volume declaration.
#include <cstdint>

// Set by the graphics system while the frame's display list is open.
void SvSetFrameListOpen(int open);
int SvIsFrameListOpen();

void SvEnvBegin();
void SvEnvEnd();
// Depth and stencil cleared (fast clear) while a frame's list is open.
void SvClearDepthStencil();
// Shadow and stencil volumes are not drawn by this build: the declaration is recorded and
// accepted (nonzero).
int SvVolumeSetup(void* env, uint32_t sortWord, uint32_t code, int mode, int argument);
// Env renders begun and depth clears sent since start-up (diagnostics and tests).
int SvGetEnvRenderCount();
int SvGetDepthClearCount();
