#pragma once
// The scene controller as the match engine reaches it: one `GmscControl` per scene context
// (held in the context's library word), made when the context is built, created with the
// match's resources when the match creates the context, stepped once a frame while the match
// runs with presentation on, destroyed at the match's end; and the engine's scene calls
// answered over it. The programs install this once at start.
#include "standard/gmsc/gmsc_main.h"

class PkbSceneContext;
struct PkbSceneChoice;
struct PkbSceneStep;
struct SceneSituation;

// The application's side of a match's controller: its graphic and scene resources, the two
// sides' member ids and the frames per tick. False while it has none to give; the controller
// then waits in its first state.
using GmscResourceSource = bool (*)(PkbSceneContext& context, GmscCreateParams* params);
void gmsc_set_resource_source(GmscResourceSource source);

void gmsc_install_engine_hooks();
// The controller of a scene context, or null before the context was built.
GmscControl* gmsc_control_of(PkbSceneContext& context);
// One script step of the playing scene as the match engine takes it: the scene's step, its
// element, the scene events it passed and the element's crowd event; 0 (and an empty step)
// when no scene plays or its script has finished.
int32_t gmsc_engine_step(GmscControl* control, PkbSceneStep* out);
// One frame of the controller at one step a frame: its state machine, one script step, the
// scene events it passed (at most 4 into codes, their count returned) and the scene objects
// of a loaded scene.
int32_t gmsc_engine_frame(GmscControl* control, int32_t codes[4]);

// The situation record of the engine's chosen scene: kind, sides, event numbers, counts, ball
// cell, styles, details and the players' cells.
void gmsc_situation_from_choice(const PkbSceneChoice& choice, SceneSituation* out);
