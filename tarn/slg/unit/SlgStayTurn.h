#pragma once
// The turn requests a standing unit takes: body turns of soldiers and turret aim of vehicles,
// asked for on this machine (requester -1) or relayed from another member, with rate-limited
// sync packets 2/27 (rotate), 2/28 (turret) and 2/29 (stop) to the other members. One sequence
// and one timer serve all three packets.
#include <cstdint>

class SlgUnit;
struct KdMessageRecord;

class SlgStayTurn {
  public:
    explicit SlgStayTurn(SlgUnit* unit);

    // Message handlers (parameters: requester, sequence, heading or pitch, yaw); each answers 1.
    int OnRotateAngleY(const KdMessageRecord* message);
    int OnStopRotateAngleY(const KdMessageRecord* message);
    int OnRotateHeadAngleXY(const KdMessageRecord* message);
    int IsTurnFinished() const { return turnHeading == turnTarget; }
    // One update of the stay state: the timer runs down and the turn moves on.
    void Update(float frameStep);

    void SendRotateSync();
    void SendStopRotate();
    void SendRotateHeadSync(int32_t pitch, int32_t yaw);

    SlgUnit* unit;
    int32_t turnSpeed = 5461;
    int32_t turnHeading;
    int32_t turnTarget;
    uint32_t stayFlags = 0;
    uint32_t syncSequence = 0;
    float syncTimer = 0.0f;
    int32_t requester = -1;

  private:
    // 1 when the request is taken (Algorithms of acceptance).
    int accept(const KdMessageRecord* message);
    int sendsRotate();
};

// d = to - from, reduced modulo 65536 into -32768..32767.
int32_t SlgWrapAngleDiff(int32_t to, int32_t from);
