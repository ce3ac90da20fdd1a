#pragma once
// The sample disc's resident text packs ("mtpa_game.mtp", "mtpa_trial.mtp" under
// "data/resource/mtpa"): a few texts of our own, through the MTPA writer.
// Tool module; it may use tarn/sv and tarn/sv/layers.
#include <string>
#include <utility>
#include <vector>

#include "tools/tarnfixtures/MtpaBuilder.h"

namespace tarnfix {

// {file name, file bytes} of each resident pack; `gameExtra` joins the game pack's records.
std::vector<std::pair<std::string, Bytes>> residentTextPacks(
    const std::vector<MtpaRecord>& gameExtra = {});

}  // namespace tarnfix
