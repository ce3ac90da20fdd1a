#pragma once
// The scene controller as the match engine reaches it: one `GmscControl` per scene context
// (held in the context's library word), made when the context is built, set to its first
// state when the match creates it, cleared at the match's end; and the engine's scene calls
// answered over it. The programs install this once at start.
#include "standard/gmsc/gmsc_main.h"

class PkbSceneContext;

void gmsc_install_engine_hooks();
// The controller of a scene context, or null before the context was built.
GmscControl* gmsc_control_of(PkbSceneContext& context);
