#pragma once
// Graphics library core: data chunks and their fix-up, the vector, matrix and quaternion maths,
// numbered error reports, the device and its frame buffers, render state and vertex formats,
// textures and CLUTs, synch buffers, primitive submission, the debug print, projection and
// sprite node state, process and library start and stop, the graphics system's memory block
// with its heaps and frame services (with the hooks the object layer and the texture system
// link themselves in by) and the screen records sent to the GE.
// Heaps and the stopwatch come through the hooks the platform start-up installs
// (tarn/sv/system/SvPlatformHooks.h), since tarn/yq sits above this module. Module of tarn_psp's
// graphics library; it may use tarn/sv/system, platform/base, platform/mem, platform/kernel,
// platform/display and platform/ge.
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvSpriteNode.h"
#include "tarn/sv/SvStateCache.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/SvTexImage.h"
