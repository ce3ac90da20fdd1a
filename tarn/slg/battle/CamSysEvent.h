#pragma once
// The battle camera's events: the close-up of a unit or map object and the return to the
// overview. An event turns off the camera system's own goals and the player's input while it
// runs; the battle keeps at most one.
#include <cstdint>

#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/sv/SvMath.h"

// What a close-up shows: flags (bit 0 drive the camera, bit 1 lower the music and hide the
// interface, bit 3 switch the area's unit display), the eye (camera mode 1), the target, the eye
// offset, the yaw, the camera mode, and the unit and map object (-1 none).
struct CamSysEventParam {
    static constexpr uint32_t kDrive = 0x1;
    static constexpr uint32_t kQuiet = 0x2;
    static constexpr uint32_t kUnitDisplay = 0x8;

    // Flags 0xe, or 0xf with `drive`.
    explicit CamSysEventParam(bool drive = false);
    // The unit's reference point (raised by the follow height for vehicles), placed in the camera
    // at once; the camera follows the unit; the holder's row 1 (soldiers) or 2 as eye offset.
    void SetFromUnit(int32_t unitId, int32_t yawOffset, int32_t mode);
    void SetFromActingUnit();

    uint32_t flags;
    SvVector eye = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector target = {0.0f, 0.0f, 0.0f, 1.0f};
    SvVector offset = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t yaw = 0;
    int32_t mode = 0;
    int32_t unitId = -1;
    int32_t objectId = -1;
};

class CamSysEvent {
  public:
    CamSysEvent();
    virtual ~CamSysEvent();
    // 1 when started.
    virtual int Start();
    // 1 once the event has ended.
    virtual int Update() = 0;
    // 1 when it ended now, 0 when it had ended.
    virtual int End();

    uint32_t tag;
    int32_t ended = 1;
    int32_t animated = 0;
    int32_t savedKind = 0;
    float timer = 0.0f;
};

class CamSysCloseUpEvent : public CamSysEvent {
  public:
    explicit CamSysCloseUpEvent(const CamSysEventParam& param);
    int Start() override;
    int Update() override;
    int End() override;

    CamSysEventParam param;
    int32_t step = 0;
    int32_t unitCharacter = 0;

  private:
    void apply();
};

class CamSysReturnEvent : public CamSysEvent {
  public:
    explicit CamSysReturnEvent(uint32_t flags = 0xe) : flags(flags) {}
    int Start() override;
    int Update() override;
    int End() override;

    uint32_t flags;
    int32_t faded = 0;
};

// The battle's one camera event: a new event replaces the running one and starts with the
// animated switch; one that is not animated ends and goes at once. `CamSysStepEvent` runs the
// event each frame and deletes it when it has ended.
void CamSysRunEvent(CamSysEvent* event, int animated);
CamSysEvent* CamSysGetEvent();
void CamSysStepEvent();
void CamSysClearEvent();

// The camera-event packet (category 2, id 51, 32 bytes): kind (1 close-up, 3 return), -1, 0 and
// the animated switch.
struct CamSysEventPacket {
    SlgNetCmdHeader header;
    int32_t kind;
    int32_t minusOne;
    int32_t zero;
    int32_t animated;
    uint8_t pad[8];
};
static_assert(sizeof(CamSysEventPacket) == 32);
