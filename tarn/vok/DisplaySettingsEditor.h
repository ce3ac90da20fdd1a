#pragma once
// A debug menu page that edits a screen: the display size, the projection (field of view in
// degrees, centre, aspect, clip planes) and the 2D screen and viewport settings.
#include <cstdint>

#include "tarn/vok/DebugMenu.h"

class SvScreen;

class DisplaySettingsEditor : public DebugMenu {
  public:
    static constexpr int32_t kForceSetId = -10500;

    // A null screen edits the screen of the draw environment current at construction.
    DisplaySettingsEditor(DebugMenuItem* parent, SvScreen* screen, int32_t id, const char* label);

    void DebugUpdateBegin() override;
    // Reads the screen's settings into the entries.
    void OnEnter() override;
    SvScreen* GetScreen() const { return screen_; }

  private:
    void apply();
    void set(int32_t id, float v);
    float get(int32_t id);

    SvScreen* screen_ = nullptr;
};
