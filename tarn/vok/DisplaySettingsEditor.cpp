/*
 * Presents a screen's display, projection, 2D and viewport settings as menu entries and writes
 * them back. OnEnter copies the screen into the entries, and the per-frame update copies the
 * entries to the screen while the page is active or Force Set is on. The ids tie both directions
 * together, so a new setting needs an id, an entry, a line in OnEnter and one in apply.
 */
#include "tarn/vok/DisplaySettingsEditor.h"

#include <algorithm>

#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqTag.h"

namespace {

enum : int32_t {
    // The ids count up from here, directly after kForceSetId at -10500, and end with kClipFar at
    // -10483. They must stay unique within the page because FindById looks entries up by them.
    kWidth = -10499,
    kHeight,
    kPerspective,
    kCenter3DX,
    kCenter3DY,
    kCenter2DX,
    kCenter2DY,
    kRectStartX,
    kRectStartY,
    kRectEndX,
    kRectEndY,
    kAspect3DX,
    kAspect3DY,
    kAspect2DX,
    kAspect2DY,
    kClipNear,
    kClipFar,
};

// Angles pass through units of which 65536 make a full turn: 65536 / 360 is 182.04445 units per
// degree, and 360 / 65536 is 0.005493164 degrees per unit.
constexpr float kDegreesToUnits = 182.04445f;
constexpr float kUnitsToDegrees = 0.005493164f;
constexpr float kUnitsToRadians = 6.2831853f / 65536.0f;

struct FloatEntry {
    int32_t id;
    const char* label;
    const char* format;
    float min, max, step;
};

constexpr FloatEntry kFloats[] = {
    {kPerspective, "Perspective", "%.1f", 0.1f, 179.0f, 0.1f},
    {kCenter3DX, "Center3D X", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kCenter3DY, "Center3D Y", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kCenter2DX, "Center2D X", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kCenter2DY, "Center2D Y", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kRectStartX, "Rect Start X", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kRectStartY, "Rect Start Y", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kRectEndX, "Rect End X", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kRectEndY, "Rect End Y", "%.1f", -10000.0f, 10000.0f, 1.0f},
    {kAspect3DX, "Aspect3D X", "%f", 0.0f, 100.0f, 0.01f},
    {kAspect3DY, "Aspect3D Y", "%f", 0.0f, 100.0f, 0.01f},
    {kAspect2DX, "Aspect2D X", "%f", 0.001f, 100.0f, 0.01f},
    {kAspect2DY, "Aspect2D Y", "%f", 0.001f, 100.0f, 0.01f},
    {kClipNear, "Clip Near", "%.1f", 0.0f, 100000.0f, 1.0f},
    {kClipFar, "Clip Far", "%.1f", 0.1f, 100000.0f, 1.0f},
};

}  // namespace

DisplaySettingsEditor::DisplaySettingsEditor(DebugMenuItem* parent, SvScreen* screen, int32_t id,
                                             const char* label)
    : DebugMenu(parent, id, label) {
    SetTag(YqMakeTag("VDSC"));
    screen_ = screen;
    // Without a current environment screen_ stays null, and the page then edits just the display
    // size.
    if (!screen_)
        if (SvEnv* env = SvGetCurrentEnv())
            screen_ = env->screen;
    new DebugSwitchItem(this, kForceSetId, "Force Set", 0, 0);
    new DebugIntItem(this, kWidth, "Display Width", "%d", 0, 10000, 0, 16, 0);
    new DebugIntItem(this, kHeight, "Display Height", "%d", 0, 10000, 0, 16, 0);
    for (const FloatEntry& e : kFloats)
        new DebugFloatItem(this, e.id, e.label, e.format, e.min, e.max, e.min, e.step, 0);
}

// The screen's values are shown as they are, also outside an entry's range (stepping then
// brings them back into it).
void DisplaySettingsEditor::set(int32_t id, float v) {
    // The qualified call bypasses virtual dispatch, so an entry's own SetValue override does not
    // see the value. Width and height are truncated to integers.
    if (DebugMenuItem* item = FindById(id))
        item->DebugMenuItem::SetValue(id == kWidth || id == kHeight
                                          ? DebugValue::Int(static_cast<int32_t>(v))
                                          : DebugValue::Float(v));
}

// Integer entries come back converted to float, and an id without an entry reads as 0.
float DisplaySettingsEditor::get(int32_t id) {
    DebugMenuItem* item = FindById(id);
    return item ? item->GetValue().GetFloat() : 0.0f;
}

void DisplaySettingsEditor::OnEnter() {
    set(kWidth, SvGetDisplayWidth());
    set(kHeight, SvGetDisplayHeight());
    if (!screen_)
        return;
    const SvProjection& p = screen_->projection;
    float degrees = 0.0f;
    // Projection type 1 has no angle to show and appears as 0 degrees; apply turns 0 units back
    // into type 1.
    if (SvProjection::GetType(&p) != 1) {
        // 10430.378 is 65536 / 2 pi, units per radian. A field of view of 1.0 radian becomes 10430
        // units and shows as about 57.29 degrees, which apply rounds back to 10430.
        const auto units = static_cast<int32_t>(SvProjection::GetFov(&p) * 10430.378f);
        degrees = static_cast<float>(units) * kUnitsToDegrees;
    }
    set(kPerspective, degrees);
    // These variables are reused for several pairs, so each pair must be stored before the next
    // getter overwrites it.
    float x = 0, y = 0, ex = 0, ey = 0;
    SvProjection::GetCenter(&p, &x, &y);
    set(kCenter3DX, x);
    set(kCenter3DY, y);
    SvScreen2D::GetCenter(&screen_->screen2D, &x, &y);
    set(kCenter2DX, x);
    set(kCenter2DY, y);
    SvViewport::GetRect(&screen_->viewport, &x, &y, &ex, &ey);
    set(kRectStartX, x);
    set(kRectStartY, y);
    set(kRectEndX, ex);
    set(kRectEndY, ey);
    SvProjection::GetAspect(&p, &x, &y);
    set(kAspect3DX, x);
    set(kAspect3DY, y);
    SvScreen2D::GetAspect(&screen_->screen2D, &x, &y);
    set(kAspect2DX, x);
    set(kAspect2DY, y);
    set(kClipNear, -SvProjection::GetNear(&p));
    set(kClipFar, -SvProjection::GetFar(&p));
}

void DisplaySettingsEditor::apply() {
    SvSetDisplaySize(get(kWidth), get(kHeight));
    if (!screen_)
        return;
    SvProjection* p = &screen_->projection;
    // Rounded: the degrees shown are the units truncated x 0.005493164, a little below
    // units / 182.04445, so truncating here would lose a unit on every visit.
    const auto units = static_cast<int32_t>(get(kPerspective) * kDegreesToUnits + 0.5f);
    // Zero units come from the 0 degrees of a type 1 projection. The entry's own minimum of 0.1
    // degrees gives 18 units, so values within its range select type 0.
    if (units != 0) {
        SvProjection::SetType(p, 0);
        SvProjection::SetFov(p, static_cast<float>(units) * kUnitsToRadians);
    } else {
        SvProjection::SetType(p, 1);
        SvProjection::SetFov(p, 0.0f);
    }
    SvProjection::SetCenter(p, get(kCenter3DX), get(kCenter3DY));
    SvScreen2D::SetCenter(&screen_->screen2D, get(kCenter2DX), get(kCenter2DY));
    SvViewport::SetRect(&screen_->viewport, get(kRectStartX), get(kRectStartY), get(kRectEndX),
                        get(kRectEndY));
    SvProjection::SetAspect(p, get(kAspect3DX), get(kAspect3DY));
    SvScreen2D::SetAspect(&screen_->screen2D, get(kAspect2DX), get(kAspect2DY));
    // Clip distances are positive in the menu and negative in the projection. The far plane is
    // held at least 0.01 beyond the near one: near 100 with far 50 stores -100 and -100.01.
    const float nearClip = get(kClipNear);
    SvProjection::SetNear(p, -nearClip);
    SvProjection::SetFar(p, -std::max(get(kClipFar), nearClip + 0.01f));
}

void DisplaySettingsEditor::DebugUpdateBegin() {
    // The base update runs first, so entry changes it makes reach the screen in the same call.
    DebugMenu::DebugUpdateBegin();
    const bool activePage = context_ && static_cast<DebugMenuItem*>(context_->active) == this;
    // With Force Set on, the entries overwrite the screen on every update even while another page
    // is active, replacing what other code has set in between.
    DebugMenuItem* force = FindById(kForceSetId);
    if (activePage || (force && force->GetValue().GetInt() != 0))
        apply();
}
