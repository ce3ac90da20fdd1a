#pragma once
// The screens that many menu areas share: the help panel, the loading animation, the two
// yes/no screens, the club list, the common menu list screens and the popup list.
// Module of the screen framework.
#include "standard/ui/CmnMenuList.h"
#include "standard/ui/CmnMenuScreenBase.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/LoadingScreen.h"
#include "standard/ui/TeamSelectScreen.h"
#include "standard/ui/YesNoPrompt.h"
#include "standard/ui/YesNoScreenBase.h"
