#include "standard/sim/sim_newgame.h"

#include <cstring>

#include "standard/sim/sim_state.h"

namespace {

struct NewGameIntake {
    uint8_t rivals[2][kRivalClubRecordSize];
    bool rivalSet[2];
    uint8_t record[kExistingClubRecordSize];
    int32_t recordSize;
    int32_t gameSetting;
    bool completed;
};

NewGameIntake gIntake{};

}  // namespace

void sim_new_game_reset() {
    sim_state_reset();
    SeasonState& s = sim_state();
    s.date.month = 0;
    s.date.week = 2;
    s.date.half = 0;
    s.date.step = 4;
    gIntake = NewGameIntake{};
}

bool sim_setup_rival_club(const uint8_t* record) {
    if (record == nullptr) {
        return false;
    }
    int32_t club = 0;
    std::memcpy(&club, record, 4);
    if (club != 228 && club != 229) {
        return false;
    }
    const int32_t index = club - 228;
    std::memcpy(gIntake.rivals[index], record, kRivalClubRecordSize);
    gIntake.rivalSet[index] = true;
    return true;
}

void sim_start_new_club(const uint8_t* record) {
    if (record != nullptr) {
        std::memcpy(gIntake.record, record, kNewClubRecordSize);
        gIntake.recordSize = kNewClubRecordSize;
    }
}

void sim_start_existing_club(const uint8_t* record) {
    if (record != nullptr) {
        std::memcpy(gIntake.record, record, kExistingClubRecordSize);
        gIntake.recordSize = kExistingClubRecordSize;
    }
}

void sim_set_game_setting(int32_t value) {
    gIntake.gameSetting = value;
}

void sim_new_game_complete() {
    gIntake.completed = true;
}

const uint8_t* sim_rival_club_setup(int32_t index) {
    return index >= 0 && index < 2 && gIntake.rivalSet[index] ? gIntake.rivals[index] : nullptr;
}

const uint8_t* sim_new_game_record(int32_t* size) {
    if (size != nullptr) {
        *size = gIntake.recordSize;
    }
    return gIntake.recordSize > 0 ? gIntake.record : nullptr;
}

int32_t sim_game_setting() {
    return gIntake.gameSetting;
}

bool sim_new_game_completed() {
    return gIntake.completed;
}
