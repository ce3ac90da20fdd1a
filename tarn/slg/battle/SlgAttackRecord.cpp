#include "tarn/slg/battle/SlgAttackRecord.h"

#include <cstring>

namespace {
void setPoint(float* v) {
    v[0] = v[1] = v[2] = 0.0f;
    v[3] = 1.0f;
}
}  // namespace

void SlgAttackShotRecord::Init() {
    setPoint(position);
    targetUnitId = -1;
    value20 = 0.0f;
    targetMember = -1;
    words[0] = words[1] = words[2] = 0;
    word40 = -1;
    word44 = 0;
    byte48 = 0;
    std::memset(pad, 0, sizeof pad);
}

void SlgAttackRecord::Init() {
    for (SlgAttackShotRecord& s : shots)
        s.Init();
    setPoint(position);
    setPoint(rows[0]);
    setPoint(rows[1]);
    word = 0;
    flags = 0;
    key = -1;
    mode = 0;
    shotCount = 0;
    word68 = 0;
    std::memset(reserved, 0, sizeof reserved);
}

int SlgAttackRecord::AddShot(const SlgAttackShotRecord& shot) {
    if (shotCount < 0 || shotCount >= kMaxShots || !CheckShot(shot))
        return 0;
    shots[shotCount++] = shot;
    return 1;
}
