#include "standard/human3d/StadiumModel.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/FileArchive.h"

extern const uint32_t* const kStadiumArchiveTables[4];

namespace {

// Model-set part of stadium part k, the same in every row; motions M0-M5 likewise.
constexpr int8_t kPartMap[31] = {1,  2,  5,  6,  7,  3,  4,  8,  9,  10, 11, 20, 21, 22, 26, 27,
                                 28, 29, 23, 24, 25, 30, 17, 12, 13, 14, 15, 18, 16, 19, 0};
constexpr int8_t kMotionMap[6] = {4, 5, 2, 3, 0, 1};

struct RowTextures {
    uint8_t t[9];
    uint8_t t4;  // the replacement for T4
};
constexpr RowTextures kA = {{55, 56, 42, 46, 53, 11, 12, 13, 4}, 54};
constexpr RowTextures kB = {{51, 52, 38, 42, 49, 11, 12, 13, 4}, 50};
constexpr RowTextures kC = {{52, 53, 39, 43, 50, 11, 12, 13, 4}, 51};
constexpr RowTextures kD = {{48, 49, 33, 40, 46, 9, 10, 11, 4}, 47};
constexpr RowTextures kE = {{49, 50, 34, 41, 47, 9, 10, 11, 4}, 48};
constexpr RowTextures kF = {{40, 41, 27, 33, 38, 9, 10, 11, 4}, 39};
constexpr RowTextures kG = {{41, 42, 28, 34, 39, 9, 10, 11, 4}, 40};
constexpr RowTextures kH = {{33, 34, 24, 26, 31, 10, 11, 12, 4}, 32};
constexpr RowTextures kI = {{35, 36, 26, 28, 33, 10, 11, 12, 4}, 34};
constexpr RowTextures kJ = {{37, 38, 25, 29, 35, 10, 11, 12, 4}, 36};
constexpr RowTextures kK = {{40, 41, 28, 32, 38, 10, 11, 12, 4}, 39};
constexpr RowTextures kL = {{35, 36, 25, 29, 33, 10, 11, 12, 5}, 34};
constexpr RowTextures kM = {{39, 40, 28, 33, 37, 10, 11, 12, 5}, 38};
constexpr RowTextures kN = {{41, 42, 30, 35, 39, 10, 11, 12, 5}, 40};
constexpr RowTextures kO = {{36, 37, 24, 28, 34, 10, 11, 12, 4}, 35};
constexpr RowTextures kP = {{40, 41, 29, 34, 38, 10, 11, 12, 5}, 39};

struct LayoutRowEntry {
    const RowTextures* textures;
    uint8_t entry;  // the STADIUM_DATA member
};
constexpr LayoutRowEntry kRowTable[33] = {
    {&kA, 0},  {&kA, 0},  {&kA, 0},  {&kA, 0},  {&kB, 1},  {&kC, 2},  {&kD, 3},
    {&kD, 4},  {&kE, 5},  {&kF, 6},  {&kF, 7},  {&kG, 8},  {&kH, 9},  {&kH, 10},
    {&kI, 11}, {&kJ, 12}, {&kJ, 13}, {&kK, 14}, {&kL, 15}, {&kM, 16}, {&kN, 17},
    {&kO, 18}, {&kO, 19}, {&kJ, 20}, {&kM, 21}, {&kM, 22}, {&kP, 23}, {&kO, 18},
    {&kO, 19}, {&kJ, 20}, {&kM, 21}, {&kM, 22}, {&kP, 23},
};

void Crowd(int32_t supporters, int32_t* level, int32_t* value) {
    if (supporters >= 1001) {
        *level = 20;
        *value = 13;
    } else if (supporters <= 400) {
        *level = 18;
        *value = 11;
    } else {
        *level = 19;
        *value = 12;
    }
}

uint32_t Guest(const void* p) {
    return p != nullptr ? guest::toGuest(p) : 0;
}

constexpr int32_t kArchiveIds[4] = {28, 60, 50, 51};

const uint32_t* ArchiveTable(int32_t fileId) {
    for (int32_t k = 0; k < 4; ++k) {
        if (kArchiveIds[k] == fileId) {
            return kStadiumArchiveTables[k];
        }
    }
    return nullptr;
}

}  // namespace

const void* StadiumArchiveHeader(int32_t fileId) {
    return ArchiveTable(fileId);
}

const uint32_t* StadiumArchiveValues(int32_t fileId) {
    const uint32_t* t = ArchiveTable(fileId);
    return t != nullptr ? t + 4 + t[0] : nullptr;
}

uint32_t StadiumArchiveMembers(int32_t fileId) {
    const uint32_t* t = ArchiveTable(fileId);
    return t != nullptr ? t[0] : 0;
}

FileBase* StadiumModel::LoadMember(int32_t fileId, int32_t member, void* buffer, CHeap* heap) {
    if (member < 0 || static_cast<uint32_t>(member) >= StadiumArchiveMembers(fileId)) {
        static bool logged = false;
        if (!logged) {
            logged = true;
            std::fprintf(stderr, "stadium: file %d has no member %d\n", static_cast<int>(fileId),
                         static_cast<int>(member));
        }
        return nullptr;
    }
    return FileLoadArchiveMember(nullptr, fileId, StadiumArchiveHeader(fileId),
                                 static_cast<uint16_t>(member), StadiumArchiveValues(fileId),
                                 buffer, heap, 0);
}

StadiumModel::StadiumModel() {
    for (int32_t& p : partMap_) {
        p = -1;
    }
    for (int32_t& t : textures_) {
        t = -1;
    }
    for (int32_t& m : motions_) {
        m = -1;
    }
}

int32_t StadiumModel::RoofKind(int32_t roof1, int32_t roof2) {
    if (roof1 == 0 && roof2 == 0) {
        return 0;
    }
    return roof2 == 1 ? 2 : 1;
}

int32_t StadiumModel::LayoutRow(int32_t roofKind, int32_t facility) {
    const int64_t row = static_cast<int64_t>(roofKind) + 3 * static_cast<int64_t>(facility);
    return static_cast<int32_t>(row < 0 ? 0 : (row > kRows - 1 ? kRows - 1 : row));
}

void StadiumModel::Setup(const StadiumDescription* d) {
    setUp_ = 1;
    if (d == nullptr || d->record == nullptr) {
        return;
    }
    const StadiumRecord& r = *d->record;
    record_ = d->record;
    homeClub_ = d->homeClub;
    awayClub_ = d->awayClub;
    roofKind_ = RoofKind(r.roof1, r.roof2);
    row_ = LayoutRow(roofKind_, r.facility);
    const LayoutRowEntry& row = kRowTable[row_];
    for (int32_t k = 0; k < kSetParts; ++k) {
        partMap_[k] = kPartMap[k];
    }
    for (int32_t i = 0; i < 9; ++i) {
        textures_[i] = row.textures->t[i];
    }
    if (r.kind != 1 && r.kind != 2) {
        textures_[4] = row.textures->t4;
    }
    for (int32_t i = 0; i < 6; ++i) {
        motions_[i] = kMotionMap[i];
    }
    dataEntry_ = row.entry;
    kindValue_ = 2 + roofKind_;
    const uint8_t* facility = sim_facility_master(r.facility);
    capacity_ = facility != nullptr ? facility[6] * 1000 : 0;
    Crowd(r.homeSupporters, &crowdLevel_[0], &crowdValue_[0]);
    Crowd(r.awaySupporters, &crowdLevel_[1], &crowdValue_[1]);
    if (sim_vsmatch_active()) {
        crowdLevel_[0] = crowdLevel_[1] = 19;
        crowdValue_[0] = crowdValue_[1] = 12;
    }
    // A stadium without a capacity counts as empty.
    const double people = static_cast<double>(r.attendance[1]) + r.homeSupporters +
                          r.attendance[0] + r.attendance[2] + r.awaySupporters;
    const double fill = capacity_ > 0 ? people / capacity_ : 0.0;
    fillIndex_ = fill < 0.5 ? 15 : (fill < 0.8 ? 16 : 17);
    bigCrowd_[0] = r.homeSupporters > 500 ? 1 : 0;
    bigCrowd_[1] = r.awaySupporters > 500 ? 1 : 0;
}

void StadiumModel::BoardEntries(int32_t out[4], bool* sponsorBoards) const {
    const bool sponsors = record_ != nullptr && record_->advertising != 0;
    if (sponsorBoards != nullptr) {
        *sponsorBoards = sponsors;
    }
    for (int32_t k = 0; k < 4; ++k) {
        out[k] = sponsors ? 0 : k;
    }
    if (!sponsors) {
        return;
    }
    int32_t found = 0;
    for (int32_t round = 0; round < 4 && found < 4; ++round) {
        const int32_t ids[7] = {record_->sponsor,     record_->sponsors[0], record_->sponsors[1],
                                record_->sponsors[2], record_->sponsors[3], record_->sponsors[4],
                                record_->sponsors[5]};
        for (int32_t id : ids) {
            if (id != 0 && found < 4) {
                out[found++] = id < 0 ? 0 : (id > 291 ? 291 : id);
            }
        }
    }
}

int32_t StadiumModel::PitchMember() const {
    // Every club plays on pitch pattern 1 (the club ground table's usual value).
    const int32_t pattern = 1;
    return 5 * roofKind_ + (pattern >= 5 ? 0 : pattern);
}

StadiumModel::Pair StadiumModel::Part(int32_t k) const {
    if (k < 0 || k >= kSetParts || partMap_[k] < 0 || partMap_[k] >= kSetParts) {
        return {};
    }
    return sets_.parts[partMap_[k]];
}

void StadiumModel::FillDrawDescription(StadiumDrawDescription* out) const {
    if (out == nullptr) {
        return;
    }
    std::memset(out->word, 0, sizeof out->word);
    uint32_t* w = out->word;
    auto pair = [w](int32_t at, const Pair& p) {
        w[at] = Guest(p.object);
        w[at + 1] = Guest(p.table);
    };
    auto motion = [this](int32_t m) {
        const int32_t i = motions_[m];
        return i >= 0 && i < 6 ? Guest(sets_.motions[i]) : 0u;
    };
    if (record_ != nullptr) {
        w[0] = static_cast<uint32_t>(record_->facility);
        w[1] = static_cast<uint32_t>(record_->roof1);
        w[2] = static_cast<uint32_t>(record_->roof2);
    }
    pair(3, Part(7));
    pair(5, sets_.pitch[0]);
    pair(7, sets_.pitch[1]);
    w[9] = Guest(Part(kindValue_).object);
    w[10] = Guest(Part(crowdLevel_[0]).object);
    w[11] = Guest(sets_.sideA[0]);
    w[12] = Guest(Part(crowdLevel_[1]).object);
    w[13] = Guest(sets_.sideA[1]);
    w[14] = Guest(Part(9).object);
    w[15] = Guest(sets_.ground);
    w[16] = Guest(Part(10).object);
    w[17] = Guest(sets_.board);
    pair(18, Part(8));
    w[20] = Guest(Part(14).object);
    pair(21, Part(29));
    w[23] = Guest(Part(5).object);
    w[24] = Guest(Part(6).object);
    for (int32_t v = 0; v < 3; ++v) {
        w[25 + v] = Guest(sets_.emblem[0][v]);
        w[28 + v] = Guest(sets_.emblem[1][v]);
    }
    for (int32_t m = 0; m < 4; ++m) {
        w[31 + m] = motion(2 + m);
    }
    w[35] = Guest(Part(crowdValue_[0]).object);
    w[36] = Guest(Part(crowdValue_[1]).object);
    w[37] = static_cast<uint32_t>(13 - crowdValue_[0]);
    w[38] = static_cast<uint32_t>(13 - crowdValue_[1]);
    for (int32_t k = 0; k < kCrowdTables; ++k) {
        w[39 + k] = Guest(sets_.crowd[k]);
    }
    w[53] = motion(0);
    w[54] = motion(1);
    for (int32_t k = 0; k < 7; ++k) {
        w[55 + k] = Guest(Part(22 + k).object);
    }
    pair(62, Part(0));
    pair(64, Part(1));
    pair(66, Part(fillIndex_));
    w[68] = Guest(Part(21).object);
    w[69] = Guest(sets_.sideB[0]);
    w[70] = Guest(sets_.sideB[1]);
    w[71] = static_cast<uint32_t>(bigCrowd_[0]);
    w[72] = static_cast<uint32_t>(bigCrowd_[1]);
    pair(73, Part(30));
    // The club ground table's flag: no club has a second pitch set.
    w[75] = 0;
}
