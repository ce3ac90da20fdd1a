/*
 * Keeps the match state in one block of plain records and hands out pointers into it by kind and
 * element number. Locate is the one place that maps a kind to an address and a size; GetSubTable
 * returns that address and ClearSubTable zeroes that many bytes. The two InitForMatch methods zero
 * a single record and then set the fields whose start value is not zero.
 */
#include "standard/pkb/model/PkbMatchWork.h"

#include <cstring>

void PkbPlayerRecord::InitForMatch() {
    // The zeroing has to stay first, since it would wipe the start values set below.
    std::memset(this, 0, sizeof(*this));
    memberSlot = -1;
    stamina = 9999.0f;
    for (Grade& grade : grades) {
        grade.id = 255;
    }
    for (int32_t& level : instruction) {
        level = 3;
    }
    status = -1;
}

void PkbTeamRecord::InitForMatch() {
    std::memset(this, 0, sizeof(*this));
    for (auto& list : lists) {
        for (ListEntry& entry : list) {
            entry.words[0] = -1;
            entry.words[5] = -1;
        }
    }
    levelNow = 1;
    levelNext = 1;
}

PkbMatchWork::PkbMatchWork() {
    ClearSubTable(kWhole, 0);
}

bool PkbMatchWork::Locate(int32_t kind, int32_t n, void** where, size_t* size) {
    // Checks n against the count before it forms an address; for players n runs from 0 to 45, 23
    // per side. On failure where and size stay untouched, so callers must test the result.
    auto pick = [&](auto* array, int32_t count) {
        if (n < 0 || n >= count) {
            return false;
        }
        *where = &array[n];
        *size = sizeof(array[0]);
        return true;
    };
    switch (kind) {
        case kWhole:
            *where = &block_;
            *size = sizeof(block_);
            return true;
        case kClock:
            return pick(&block_.clock, 1);
        case kPitch:
            return pick(&block_.pitch, 1);
        case kSituation:
            return pick(&block_.situation, 1);
        case kStats:
            return pick(&block_.stats, 1);
        case kTeam:
            return pick(block_.teams, 2);
        case kPlayer:
            return pick(block_.players, 2 * kPlayersPerSide);
        case kEleven:
            return pick(block_.elevens, 2);
        case kBody:
            return pick(block_.bodies, 2 * kBodiesPerSide);
        case kBall:
            return pick(&block_.ball, 1);
        case kTeamState:
            return pick(block_.teamStates, 2);
        default:
            return false;
    }
}

void* PkbMatchWork::GetSubTable(int32_t kind, int32_t n) {
    void* where = nullptr;
    size_t size = 0;
    return Locate(kind, n, &where, &size) ? where : nullptr;
}

void PkbMatchWork::ClearSubTable(int32_t kind, int32_t n) {
    void* where = nullptr;
    size_t size = 0;
    if (Locate(kind, n, &where, &size)) {
        std::memset(where, 0, size);
    }
}

void PkbMatchWork::Install() {
    PkbComponentRegistry::SetFactory(1, []() -> PkbComponent* { return new PkbMatchWork(); });
}
