#pragma once
// MissionLoadGame (kind 15, request 5): the load screen (menu 49). Leaving it without a load
// returns to the title hub at once; after a load it rebuilds the own club's emblem and edit
// player's face (LoadedGameImages) and enters the week hub at entry 81.
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/LoadedGameImages.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/ImageSetTexture.h"

class MissionLoadGame : public MissionBase {
  public:
    void Init() override;
    void Term() override;
    void Update() override;

    // Written by the load screen's controller through the running mission.
    void SetCancelled(int32_t value) { loadCancelled = value; }
    void SetLoaded(int32_t value) { gameLoaded = value; }

    int32_t step = 0;
    EditEmblemMaker emblemMaker;
    EmblemImageBuild emblemBuild;
    TeamEmblemTextureS emblemTexture;
    EditFaceMaker faceMaker;
    LoadedGameImages images{emblemMaker, emblemBuild, emblemTexture, faceMaker};
    int32_t loadCancelled = 0;
    int32_t gameLoaded = 0;
};
