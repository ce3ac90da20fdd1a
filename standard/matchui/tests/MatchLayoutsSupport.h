#pragma once
// The match layouts as a match mission has them: the nine heaps, the 2D files of venue 12 and
// the layouts instantiated, inside the program's frame; and the head-up display's event texts
// as match message table 0. Shared by the tests and the benchmark of the drawn interface.
#include <cstdint>
#include <vector>

#include "standard/app/AppSystem.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/pkb/PkbMatchUi.h"
#include "tools/stdfixtures/MatchPackFixtures.h"

namespace matchlayouts {

// The venue whose pack holds the wipe.
constexpr int32_t kVenue = 12;

// False when the 2D files did not load within 600 frames or the "game" layout is missing.
inline bool Load(AppSystem& app) {
    PkbResourceManager& m = PkbResourceManager::Get();
    m.ReleaseAll();
    m.CreateAllHeaps();
    const int32_t set[3] = {kVenue, 3, 7};
    m.Request2D(set);
    for (int32_t polls = 0; m.Is2DLoaded() == 0 && polls < 600; ++polls) {
        app.Frame();
    }
    m.LoadTeamFiles(0, nullptr, nullptr);
    m.LoadMatchLayouts(nullptr);
    return m.GetLayout(PkbResourceManager::kLayoutGame) != nullptr;
}

inline std::vector<uint8_t>& HudTexts() {
    static std::vector<uint8_t> texts = stdfix::hudEventTextTable();
    return texts;
}

inline void InstallHudTexts() {
    PkbResourceHooks hooks;
    hooks.messageTable = [](int32_t table) {
        return table == 0
                   ? MessageTable(HudTexts().data(), static_cast<uint32_t>(HudTexts().size()))
                   : MessageTable();
    };
    PkbSetResourceHooks(hooks);
}

inline void RemoveHudTexts() {
    PkbSetResourceHooks(PkbResourceHooks{});
}

}  // namespace matchlayouts
