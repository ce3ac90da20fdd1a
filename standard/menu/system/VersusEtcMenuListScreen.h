#pragma once
// VersusEtcMenuListScreen: the four entries of versus club making's finishing menu (formation
// and tactics, shirt numbers, store as versus team, finish) on the common menu layouts. The
// decision is the entry, or 4 when cancelled.
// Module of the start and system menus; it uses the common text list of the settings menu.
#include <cstdint>

#include "standard/menu/system/SettingsScreens.h"

class VersusEtcMenuListScreen : public CommonTextListScreen {
  public:
    static constexpr int32_t kCancelled = 4;
    VersusEtcMenuListScreen(TaskBase* owner, int32_t id, CHeap* heap);
};
