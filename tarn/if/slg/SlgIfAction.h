#pragma once
// The action screen (screen 37, root "action"): the head-up display while a unit acts, built
// from layout 8 of the battle model: the action name (parts 0/1, second name 14/15), the
// target-needed mark (2), the acting unit's state icons (3, 16, 18) and stronghold icon (4),
// the target marker (5), an attribute icon (7), markers over the units other members of a
// match operate (8, 10, 12, with texts 9, 11, 13 and name labels 25-27), the label "ターゲット"
// (19) and the phase icon (23). Part timers refresh the icons; messages 41-43 set the phase
// icon, the action names and the network markers.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgUnit;

class SlgIfAction : public SlgIfScreen {
  public:
    static constexpr int32_t kLayout = 8;

    explicit SlgIfAction(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;

    int IsNetworkMarkersOn() const { return networkMarkers_; }

  private:
    void build();
    void tick(IfParts* sender);
    void stateIcons(SlgUnit* unit);
    void strongholdIcon(IfParts* icon, SlgUnit* unit);
    void targetMarker(IfParts* marker, SlgUnit* unit);
    void networkMarkers();
    void actionName(int32_t kind, int32_t mode);
    void show(int32_t id, bool on);

    int32_t networkMarkers_ = 0;
};
