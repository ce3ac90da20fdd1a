#pragma once
// The messages the battle sends a unit: change-state messages with each state's defaults and
// setters, and post-state messages meant for the state the unit is in. Each is a handle over a
// message of the server's pool; an empty pool gives a handle without a message, whose setters
// do nothing and which sends nothing.
#include <cstdint>

#include "tarn/framework/KdMessage.h"
#include "tarn/sv/SvMath.h"

class SlgUnit;

class SlgUnitChangeStateMessage : public KdMessage {
  public:
    SlgUnitChangeStateMessage(SlgUnit* unit, int32_t state);
    SlgUnit* GetUnit() const { return unit_; }

  private:
    SlgUnit* unit_;
};

class SlgUnitAttackMessage : public SlgUnitChangeStateMessage {
  public:
    explicit SlgUnitAttackMessage(SlgUnit* unit);
    void OnSend() override;
    void SetShots(int32_t n) { words_[0] = static_cast<int16_t>(n); }
    void SetMode(int32_t m) { words_[1] = m; }
    void SetTargetUnitId(int32_t id) { words_[2] = id; }
    void SetFlagA() { words_[3] = 1; }
    void SetFixedTarget() { words_[4] = 1; }
    void SetExtraValue(int32_t v) { words_[5] = v; }
    void SetManual() { words_[6] = 1; }
    void SetAttackObjectId(int32_t id) { words_[7] = static_cast<int16_t>(id); }
    void SetAimRotation(int32_t x, int32_t y) {
        words_[8] = x;
        words_[9] = y;
        words_[10] = 0;
    }
    const int32_t* GetWords() const { return words_; }

  private:
    int32_t words_[12] = {};
};

class SlgUnitDamageMessage : public SlgUnitChangeStateMessage {
  public:
    explicit SlgUnitDamageMessage(SlgUnit* unit);
    int CanSend() override;
    void SetKnockDown(int32_t v) { SetInt(0, v ? 1 : 0); }
    void SetHitPoint(const SvVector* v);
    void SetParam1(int32_t v) { SetInt(1, v); }
    void SetParam2(int32_t v) { SetInt(2, v); }
    void SetParam3(int32_t v) { SetInt(3, v); }
    void SetParam4(int32_t v) { SetInt(4, v); }
    void SetParam5(int32_t v) { SetInt(5, v); }
};

class SlgUnitStayMessage : public SlgUnitChangeStateMessage {
  public:
    explicit SlgUnitStayMessage(SlgUnit* unit);
    void SetFirst() { SetInt(0, 1); }
    void SetForced() { SetInt(1, 1); }
};

class SlgUnitRescueMessage : public SlgUnitChangeStateMessage {
  public:
    explicit SlgUnitRescueMessage(SlgUnit* unit);
    void SetTarget(int32_t id) { SetInt(0, id); }
};

// A message for the unit's state `state` with its own code.
class SlgUnitPostMessage : public KdMessage {
  public:
    SlgUnitPostMessage(SlgUnit* unit, int32_t state, int32_t code);
    void SetParam0(int32_t v) { SetInt(0, v); }
    void SetParam1(int32_t v) { SetInt(1, v); }
    void SetParam2(int32_t v) { SetInt(2, v); }
};

class SlgUnitPostStateMessage : public SlgUnitPostMessage {
  public:
    explicit SlgUnitPostStateMessage(SlgUnit* unit);
};

class SlgUnitPostStopRotateMessage : public SlgUnitPostMessage {
  public:
    explicit SlgUnitPostStopRotateMessage(SlgUnit* unit);
};

class SlgUnitPostRotateHeadMessage : public SlgUnitPostMessage {
  public:
    explicit SlgUnitPostRotateHeadMessage(SlgUnit* unit);
    void SetParam3(int32_t v) { SetInt(3, v); }
};

class SlgUnitPostRequestMoveMessage : public SlgUnitPostMessage {
  public:
    explicit SlgUnitPostRequestMoveMessage(SlgUnit* unit);
    void SetParams234(int32_t a, int32_t b, int32_t c);
    void SetPoint(float x, float y, float z);
    void SetParam3f(float v) { SetFloat(3, v); }
    void AddFlags(int32_t f) { SetInt(5, GetInt(5) | f); }
};

// STAY's own message codes and MOVE's.
constexpr int32_t kSlgUnitStayMsgChangeState = 1600;
constexpr int32_t kSlgUnitStayMsgRotateAngleY = 1601;
constexpr int32_t kSlgUnitStayMsgStopRotateAngleY = 1602;
constexpr int32_t kSlgUnitStayMsgRotateHeadAngleXY = 1603;
constexpr int32_t kSlgUnitMoveMsgRequestMove = 1700;
