#include "standard/app/NewGameSetup.h"

NewGameSetup* gNewGameSetup = nullptr;
