#pragma once
// The front-end controls and menu products of tarn_psp's interface: the text box control that
// lays its text out in lines, the common background (product 10), the common menu frame
// (product 11), the option screen (product 8), the save and load screen (product 9), the network
// battle record panel (battle product 49), the mission information screen (battle product 47),
// the unit information screen (battle product 48) with its squad roster panel, the unit detail
// screen (battle product 50), and what they share. Module of tarn_psp; it may use
// tarn/if, tarn/vok, tarn/gameinfo, tarn/framework, tarn/sv and tarn/yq. The program links this
// folder.
#include "tarn/if/menu/BmIfCommonBack.h"
#include "tarn/if/menu/BmIfCommonFrame.h"
#include "tarn/if/menu/BmIfContents.h"
#include "tarn/if/menu/BmIfCtrlTextBox.h"
#include "tarn/if/menu/BmIfMissionInfo.h"
#include "tarn/if/menu/BmIfNetRecord.h"
#include "tarn/if/menu/BmIfOption.h"
#include "tarn/if/menu/BmIfSaveLoad.h"
#include "tarn/if/menu/BmIfSquadPanel.h"
#include "tarn/if/menu/BmIfTrialGuide.h"
#include "tarn/if/menu/BmIfUnitDetail.h"
#include "tarn/if/menu/BmIfUnitInfo.h"

// Installs the makers of the menu products in the interface managers' factory.
void BmIfMenuLink();
// Removes them again.
void BmIfMenuUnlink();
