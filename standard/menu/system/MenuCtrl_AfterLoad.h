#pragma once
// MenuCtrl_AfterLoad: the controller of "AFTER_LOAD", opened by the save menu in its place
// after a game was loaded. Without screens of its own it rebuilds, off screen, the own club's
// emblem and the own edit player's face that the loaded game needs (LoadedGameImages), marks
// the records screens' photo choice, then pops itself.
// Module of the start and system menus.
#include <cstdint>

#include "standard/human3d/EditFaceMaker.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/LoadedGameImages.h"
#include "standard/ui/EmblemDesign.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MenuCtrl.h"

class MenuCtrl_AfterLoad : public MenuCtrl {
  public:
    MenuCtrl_AfterLoad(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}
    ~MenuCtrl_AfterLoad() override { images_.Abandon(); }

    void CreateScreens() override { step_ = 0; }
    void SetLayer(int32_t /*priority*/) override {}
    void Open() override {}
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override {}
    void Start() override { step_ = 1; }
    int32_t Update() override;

    int32_t Step() const { return step_; }
    TeamEmblemTextureS& EmblemTexture() { return emblemTexture_; }

  private:
    int32_t step_ = 0;
    EditEmblemMaker emblemMaker_;
    EmblemImageBuild emblemBuild_;
    TeamEmblemTextureS emblemTexture_;
    EditFaceMaker faceMaker_;
    LoadedGameImages images_{emblemMaker_, emblemBuild_, emblemTexture_, faceMaker_};
};
