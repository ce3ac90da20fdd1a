#pragma once
// The battle interface: the battle's interface manager with its display flags, screen factory,
// routing and mementos, the battle screens (the button guide, the unit body gauges, the
// briefing and the placement screen with their sortie table, the game-over screen, the command
// point and influence gauges, the mission map, the cooperation display; the screens not built
// yet open empty), the map chips and their manager, the mission map and area point parts, the
// functions the battle screens share and their queries and commands to the battle; the network
// record panel and the trial guides are the menus' screens. Uses tarn/if, tarn/if/menu (its menu
// kit and those screens), the battle (tarn/slg: core, its network and packets, units, map, effects,
// aiming, scouting), tarn/gameinfo, tarn/framework, tarn/sv and tarn/yq. The battle reaches it only
// through the hooks SlgIfLink installs.
#include "tarn/if/slg/SlgChipManager.h"
#include "tarn/if/slg/SlgIfAreaPointMarker.h"
#include "tarn/if/slg/SlgIfBriefing.h"
#include "tarn/if/slg/SlgIfButtonGuide.h"
#include "tarn/if/slg/SlgIfChipList.h"
#include "tarn/if/slg/SlgIfCommandPoints.h"
#include "tarn/if/slg/SlgIfGameOver.h"
#include "tarn/if/slg/SlgIfGauge.h"
#include "tarn/if/slg/SlgIfGaugeCell.h"
#include "tarn/if/slg/SlgIfInfluenceGauge.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfMissionMap.h"
#include "tarn/if/slg/SlgIfMissionMapPart.h"
#include "tarn/if/slg/SlgIfPlacement.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgIfRadarChip.h"
#include "tarn/if/slg/SlgIfRenkei.h"
#include "tarn/if/slg/SlgIfScreen.h"
#include "tarn/if/slg/SlgIfShared.h"
#include "tarn/if/slg/SlgIfSortie.h"
#include "tarn/if/slg/SlgIfUnitChip.h"
#include "tarn/if/slg/SlgIfUnitGauges.h"
#include "tarn/if/slg/SlgInterfaceManager.h"

// Installs the battle's interface hooks: the manager made and awaited by BOOT, the units'
// interface events, the aiming display's switches and messages, the effect notices and the
// receiver of the briefing's battle command packets.
void SlgIfLink();
