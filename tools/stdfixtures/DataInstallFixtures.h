#pragma once
// The sample data of the data install's own screen: the confirmation pack 138
// ("check_datainstall"), the yes/no cursor screen's "layout" (item 0: the panel at (120, 88)
// with the cell places 2 and 3 and the text places 4 and 5, animations "L_move" and "R_move")
// and "parts" (the cells, items 2 "yes" and 3 "no"), each bound to a white texture of its own.
// Its percent display (196), its notice (260) and its closing text (file 398) are the trial
// installer's (TrialMenuFixtures). Tool module; it uses the layout builders of this folder.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes dataInstallConfirmPack();  // file 138
// The files above by id.
std::vector<std::pair<int32_t, Bytes>> dataInstallFiles();

}  // namespace stdfix
