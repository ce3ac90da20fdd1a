#pragma once
// EndingScene: the featured player of each of the ending's ten scenes: a stored pick that names
// a real player for scenes 0..7, else the scene's rule over the own squad; scenes 0, 1 and 6
// then show line 3 and scene 7 line 0.
// Module of the event and report menus; it uses the season data's ending picks.
#include <cstdint>

struct EndingFeatured {
    int32_t player_id;
    int32_t line;  // 0 keeper, 1 defence, 2 midfield, 3 attack
    uint8_t figure;
    uint8_t from_rule;  // 1 when the scene's rule chose him
    uint8_t pad[2];
};

struct EndingScene {
    static constexpr int32_t kScenes = 10;

    static EndingFeatured PickPlayer(int32_t scene);
    // The own slot the scene's rule chooses (-1 when none).
    static int32_t RuleSlot(int32_t scene);
};
