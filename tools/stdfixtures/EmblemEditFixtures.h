#pragma once
// The sample layout pack of the emblem designer (164): the carousel (parts item 23 with its
// cursor, number plates and thumbnail places, the two overlay frames), the layer view (layout
// item 2 with the panel of parts item 14) and the layer map (parts item 0 with the five markers
// of parts item 53). Every item is a plain coloured quad with its parts where the screens look
// for them.
// Tool module; it uses the layout builders of this folder.
#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

Bytes emblemEditPack();

}  // namespace stdfix
