#pragma once
// The simple status panel (screens 16, 17 and 18, variants 0, 1 and 2): one unit (face, number
// tag, body gauge and value, weapon and ammunition, status icons), one member of a player's
// list or one map object (the owner's unit counts). Its parts come from layout 4 of the battle
// model; the panel fills them from its root timer and from the manager's messages.
#include <cstdint>

#include "tarn/if/slg/SlgIfPictures.h"
#include "tarn/if/slg/SlgIfScreen.h"

class BmMember;
class SlgUnit;
class SvSprite;
class SvTextureSurface;

class SlgIfSimpleStatus : public SlgIfScreen {
  public:
    static constexpr int32_t kPictures = 9;
    static constexpr int32_t kGaugeTicks = 12;
    static constexpr float kRotationTicks = 60.0f;

    // Screen 16 + variant.
    SlgIfSimpleStatus(SlgInterfaceManager* manager, int32_t variant);

    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetMode() const { return mode_; }
    int32_t GetShownUnit() const { return shownUnit_; }
    int32_t GetShownObject() const { return shownObject_; }
    int32_t GetRotation() const { return rotation_; }
    int IsSliding() const { return sliding_; }
    // The body value the gauge shows now.
    int32_t GetGaugeValue();

  private:
    void buildPictures();
    void setUpVariant();
    void refresh(IfParts* sender);
    void showPanel();
    void showUnit(SlgUnit* unit);
    void showMember(int32_t memberId, int32_t playerIndex);
    void followUnit();
    void showObject(int32_t instanceId);
    void showBody(const BmMember* member);
    void updateGauges(const BmMember* member);
    void stepGauge();
    void updateWeapon(SlgUnit* unit);
    void updateSideMark(const BmMember* member);
    void updateStatusIcon(const BmMember* member, SlgUnit* unit);
    // Part flags: "not drawn" (kIfNoDraw) and "hidden" (kIfClosed); missing parts are skipped.
    void draw(int32_t id, bool on);
    void hide(int32_t id, bool on);
    void motion(int32_t id, int32_t m);

    int32_t mode_;
    int32_t shownUnit_ = -1;
    int32_t shownObject_ = 0;
    int32_t rotation_ = 0;
    int32_t sliding_ = 0;
    int32_t gaugeStart_ = 0;
    int32_t gaugeTarget_ = 0;
    int32_t gaugeSteps_ = 0;
    float gaugeStep_ = 0.0f;
    SvObject* textures_[kPictures] = {};
    SvSprite* sprites_[kPictures] = {};
    // The surfaces of the models' texture objects among the pictures.
    SlgIfPictures pictures_;
};
