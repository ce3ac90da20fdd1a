/*
 * Turns one stadium record into the 76-word draw description that Stadium builds its parts from.
 * Setup makes the choices without loading anything: a layout row from roof and facility, part and
 * texture indices, and crowd levels. Step is then called repeatedly and moves a state machine
 * forward, loading archive members, opening model sets, building texture tables and colouring the
 * crowd palettes, until it returns 1. FillDrawDescription writes the resulting pointers as guest
 * addresses. They point into buffers held here, so a description must not be used after Release,
 * which also makes a new Setup necessary.
 */
#include "standard/human3d/StadiumModel.h"

#include <cstdio>
#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_club.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/ui/PaletteSlots.h"

// Held in the order of kArchiveIds. Word 0 of a table is its member count; the per-member values
// start after four words plus that many more.
extern const uint32_t* const kStadiumArchiveTables[4];

namespace {

// Model-set part of stadium part k, the same in every row; motions M0-M5 likewise.
constexpr int8_t kPartMap[31] = {1,  2,  5,  6,  7,  3,  4,  8,  9,  10, 11, 20, 21, 22, 26, 27,
                                 28, 29, 23, 24, 25, 30, 17, 12, 13, 14, 15, 18, 16, 19, 0};
// Through this map words 31-34 of the draw description, filled from M2-M5, get set motions 2, 3, 0
// and 1, and words 53 and 54, filled from M0 and M1, get 4 and 5.
constexpr int8_t kMotionMap[6] = {4, 5, 2, 3, 0, 1};

// Indices into the model set's own texture list, one row per layout. In Step T0 and T1 become the
// crowd tables, T2 and T3 the two side tables, T4 the ground, and T5-T8 the emblem tables.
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
// Indexed by roof kind + 3 * facility, so three neighbouring rows belong to one facility. Facility
// 2 with roof kind 1 is row 7: textures kD and data member 4. The last six rows repeat the six
// before them.
constexpr LayoutRowEntry kRowTable[33] = {
    {&kA, 0},  {&kA, 0},  {&kA, 0},  {&kA, 0},  {&kB, 1},  {&kC, 2},  {&kD, 3},
    {&kD, 4},  {&kE, 5},  {&kF, 6},  {&kF, 7},  {&kG, 8},  {&kH, 9},  {&kH, 10},
    {&kI, 11}, {&kJ, 12}, {&kJ, 13}, {&kK, 14}, {&kL, 15}, {&kM, 16}, {&kN, 17},
    {&kO, 18}, {&kO, 19}, {&kJ, 20}, {&kM, 21}, {&kM, 22}, {&kP, 23}, {&kO, 18},
    {&kO, 19}, {&kJ, 20}, {&kM, 21}, {&kM, 22}, {&kP, 23},
};

// Both results are part numbers for Part(). Up to 400 supporters give 18 and 11, 401 to 1000 give
// 19 and 12, and 1001 or more give 20 and 13.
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

// Null becomes 0, which the draw description reads as "none".
uint32_t Guest(const void* p) {
    return p != nullptr ? guest::toGuest(p) : 0;
}

// The position here selects the table in kStadiumArchiveTables, so the two arrays must keep the
// same order.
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

// With 24 members the values start at word 28, that is 4 + 24.
const uint32_t* StadiumArchiveValues(int32_t fileId) {
    const uint32_t* t = ArchiveTable(fileId);
    return t != nullptr ? t + 4 + t[0] : nullptr;
}

// An unknown file id has 0 members, which makes LoadMember turn down any member number for it
// before a null table can be used.
uint32_t StadiumArchiveMembers(int32_t fileId) {
    const uint32_t* t = ArchiveTable(fileId);
    return t != nullptr ? t[0] : 0;
}

// The range test comes before the narrowing to 16 bits, so a large number cannot wrap round to a
// valid member. On null, Step and StartBoards stay where they are and ask again on the next call.
FileBase* StadiumModel::LoadMember(int32_t fileId, int32_t member, void* buffer, CHeap* heap) {
    if (member < 0 || static_cast<uint32_t>(member) >= StadiumArchiveMembers(fileId)) {
        // One flag serves all files, so only the first bad request is printed even though the
        // callers retry.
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

namespace {

// The flag belongs to the caller. Where a function passes the same flag for several messages, the
// first one printed silences the rest.
void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "stadium: %s\n", text);
    }
}

// Entry i of a checked pack and its size; none past the count.
uint8_t* PackEntry(uint8_t* pack, uint32_t i, uint32_t* size) {
    *size = 0;
    if (pack == nullptr || i >= DataPack::GetCount(pack)) {
        return nullptr;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    *size = n > 0 ? static_cast<uint32_t>(n) : 0;
    return const_cast<uint8_t*>(DataPack::GetEntry(pack, i));
}

// The set's tables are stored as guest addresses. Zero becomes null, so callers can test the
// pointer before reading a count.
const ResourceSetTable* SetTable(uint32_t address) {
    return address != 0 ? static_cast<const ResourceSetTable*>(guest::toHost(address)) : nullptr;
}

// The kit colour class of a colour index (0-83).
int32_t ColourClass(int32_t colour) {
    // Colours 0 to 76 form classes of seven (76 / 7 = 10), and the three uneven ranges above them
    // are classes 11 to 13. Values outside 0-83 fall into class 0, so the result is a valid offset
    // into a group of 14 palettes.
    if (colour >= 77 && colour <= 78) {
        return 11;
    }
    if (colour >= 79 && colour <= 81) {
        return 12;
    }
    if (colour >= 82 && colour <= 83) {
        return 13;
    }
    return colour >= 0 && colour < 77 ? colour / 7 : 0;
}

// NewTable hands this memory out from front to back and gives nothing back singly; Release resets
// the used count.
constexpr uint32_t kSmallTableBytes = 12288;
// The first colour of palette band 0, 1 and 2.
constexpr int32_t kBand[3] = {0, 128, 192};

}  // namespace

// -1 means "not chosen yet". Part, SetTexture and the motion lookup check for it, so they give
// empty results before Setup.
StadiumModel::StadiumModel(CHeap* heap) : heap_(heap) {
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

// 0 means neither roof value is set, 2 means roof2 is exactly 1, and other combinations give 1.
// The value also offsets the layout row, the pitch member and the part behind word 9.
int32_t StadiumModel::RoofKind(int32_t roof1, int32_t roof2) {
    if (roof1 == 0 && roof2 == 0) {
        return 0;
    }
    return roof2 == 1 ? 2 : 1;
}

int32_t StadiumModel::LayoutRow(int32_t roofKind, int32_t facility) {
    // Computed in 64 bits so an extreme facility cannot overflow before the clamp. Roof kind 2
    // with facility 3 gives row 11.
    const int64_t row = static_cast<int64_t>(roofKind) + 3 * static_cast<int64_t>(facility);
    return static_cast<int32_t>(row < 0 ? 0 : (row > kRows - 1 ? kRows - 1 : row));
}

// The record is kept by pointer and read again by BoardEntries, ColourCrowd and
// FillDrawDescription, so it must outlive the loading and the filling. With a null description
// setUp_ is still set, but Step leaves state 0 only when record_ is set too.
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
    // T4 is the ground texture taken in state 12 of Step; kinds other than 1 and 2 use the row's
    // replacement.
    if (r.kind != 1 && r.kind != 2) {
        textures_[4] = row.textures->t4;
    }
    for (int32_t i = 0; i < 6; ++i) {
        motions_[i] = kMotionMap[i];
    }
    dataEntry_ = row.entry;
    // Gives part 2, 3 or 4, written to word 9.
    kindValue_ = 2 + roofKind_;
    const uint8_t* facility = sim_facility_master(r.facility);
    // Byte 6 of the facility record counts thousands: 45 there means 45000 places. An unknown
    // facility gives 0, which the divisions by capacity below and in ColourCrowd have to guard
    // against.
    capacity_ = facility != nullptr ? facility[6] * 1000 : 0;
    Crowd(r.homeSupporters, &crowdLevel_[0], &crowdValue_[0]);
    Crowd(r.awaySupporters, &crowdLevel_[1], &crowdValue_[1]);
    // An active versus match fixes both sides at the middle level, whatever the supporter counts
    // say. bigCrowd_ and the fill still follow the real counts.
    if (sim_vsmatch_active()) {
        crowdLevel_[0] = crowdLevel_[1] = 19;
        crowdValue_[0] = crowdValue_[1] = 12;
    }
    // A stadium without a capacity counts as empty.
    const double people = static_cast<double>(r.attendance[1]) + r.homeSupporters +
                          r.attendance[0] + r.attendance[2] + r.awaySupporters;
    const double fill = capacity_ > 0 ? people / capacity_ : 0.0;
    // Part 15 is for less than half full, 16 for less than 80 percent and 17 from there up. 30000
    // people in 40000 places are 0.75, so part 16.
    fillIndex_ = fill < 0.5 ? 15 : (fill < 0.8 ? 16 : 17);
    bigCrowd_[0] = r.homeSupporters > 500 ? 1 : 0;
    bigCrowd_[1] = r.awaySupporters > 500 ? 1 : 0;
}

// Without advertising the result is members 0 to 3. With it, the non-zero sponsor ids are taken in
// order and repeated until four boards are filled: ids 12 and 40 alone give 12, 40, 12, 40.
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
    // The limit of four rounds is enough for a single id to fill the four boards, and it ends the
    // loop when the ids are all zero; the entries then stay 0.
    for (int32_t round = 0; round < 4 && found < 4; ++round) {
        const int32_t ids[7] = {record_->sponsor,     record_->sponsors[0], record_->sponsors[1],
                                record_->sponsors[2], record_->sponsors[3], record_->sponsors[4],
                                record_->sponsors[5]};
        for (int32_t id : ids) {
            if (id != 0 && found < 4) {
                // Ids are clamped to members 0-291, so 300 shows board 291.
                out[found++] = id < 0 ? 0 : (id > 291 ? 291 : id);
            }
        }
    }
}

namespace {

// The clubs whose ground is not the usual pitch pattern 1 without the second pitch set, by club
// number: {club number, pattern 0-4, second-set flag}.
struct GroundException {
    uint8_t club, pattern, flag;
};
constexpr GroundException kGroundExceptions[] = {
    {3, 0, 0},   {7, 2, 0},   {12, 3, 0},  {19, 2, 0},  {24, 4, 0},
    {31, 0, 1},  {45, 3, 0},  {58, 4, 1},  {77, 2, 0},  {96, 0, 0},
    {120, 3, 0}, {150, 4, 0}, {181, 2, 1}, {202, 0, 0}, {219, 4, 0},
};

}  // namespace

// The pattern goes to PitchMember and the flag to word 75 of the draw description. Club 58, for
// example, gives pattern 4 with the flag set.
StadiumModel::GroundRow StadiumModel::ClubGround(int32_t clubNumber) {
    for (const GroundException& e : kGroundExceptions) {
        if (e.club == clubNumber) {
            return {e.pattern, e.flag};
        }
    }
    // Past the table's 238 rows: the usual ground as well.
    return {1, 0};
}

int32_t StadiumModel::PitchMember() const {
    const int32_t pattern = ClubGround(sim_club_record_word0(homeClub_)).pattern;
    // The pitch archive is addressed as five patterns per roof kind: roof kind 2 with pattern 3 is
    // member 13.
    return 5 * roofKind_ + (pattern >= 5 ? 0 : pattern);
}

// Turns a T number into a registered texture id. The result is -1 until OpenModelSet has
// registered the textures, or when the row names a texture the set does not have; Step waits in
// its state on -1.
int32_t StadiumModel::SetTexture(int32_t t) const {
    const int32_t i = textures_[t];
    return i >= 0 && i < setTextureCount_ ? setTextures_[i].id : -1;
}

// Returns null when the small-table memory is missing or used up, and such a table ends as 0 in
// the draw description. A negative id leaves its entry uncopied but still takes up the position,
// so later ids keep their entry numbers.
TextureTable* StadiumModel::NewTable(std::initializer_list<int32_t> ids) {
    const auto n = static_cast<uint32_t>(ids.size());
    // Rounded up to 16 so that the next table starts aligned: 40 bytes take 48.
    const uint32_t bytes = (TextureTableBytes(n) + 15) / 16 * 16;
    if (smallTableMemory_ == nullptr || smallTableUsed_ + bytes > kSmallTableBytes ||
        gTextureManager == nullptr) {
        return nullptr;
    }
    TextureTable* t = TextureManager::CreateTable(smallTableMemory_ + smallTableUsed_, n);
    smallTableUsed_ += bytes;
    uint32_t e = 0;
    for (int32_t id : ids) {
        if (id >= 0) {
            gTextureManager->CopyTextureObject(t, e, id);
        }
        ++e;
    }
    return t;
}

// All or nothing: stadiumBuffer_ alone stands for the five buffers in the test at the top, so a
// partial result must never be left behind.
bool StadiumModel::AllocateBuffers() {
    if (stadiumBuffer_ != nullptr) {
        return true;
    }
    HeapScope scope(heap_);
    stadiumBuffer_ = static_cast<uint8_t*>(MemAllocAligned(kStadiumBufferBytes, 64));
    pitchBuffer_ = static_cast<uint8_t*>(MemAllocAligned(kPitchBufferBytes, 64));
    boardBuffer_ = static_cast<uint8_t*>(MemAllocAligned(4 * kBoardBytes, 64));
    // One block with three areas: the stadium parts' tables first, then one area for each of the
    // two pitch sets.
    partTableMemory_ =
        static_cast<uint8_t*>(MemAllocAligned(kPartTableBytes + 2 * kPitchTableBytes, 16));
    smallTableMemory_ = static_cast<uint8_t*>(MemAllocAligned(kSmallTableBytes, 16));
    if (stadiumBuffer_ == nullptr || pitchBuffer_ == nullptr || boardBuffer_ == nullptr ||
        partTableMemory_ == nullptr || smallTableMemory_ == nullptr) {
        static bool logged = false;
        LogOnce(logged, "no room for the stadium's buffers");
        // The pointers are cleared as well as freed; otherwise the next call would take
        // stadiumBuffer_ as proof that the buffers exist. Step stays in state 1 and tries again.
        for (uint8_t** b : {&stadiumBuffer_, &pitchBuffer_, &boardBuffer_, &partTableMemory_,
                            &smallTableMemory_}) {
            MemFree(*b);
            *b = nullptr;
        }
        return false;
    }
    return true;
}

// Entry 0 of the data member is the model set; entry 1 is the colour pack that ColourCrowd reads
// later. False keeps Step in state 2. A single part that fails to load does not make the set fail.
bool StadiumModel::OpenModelSet() {
    static bool logged = false;
    uint32_t size = static_cast<uint32_t>(dataFile_->GetSize() > 0 ? dataFile_->GetSize() : 0);
    auto* member = static_cast<uint8_t*>(dataFile_->GetData());
    uint32_t setSize = 0;
    uint8_t* pack = member != nullptr && DataPack::Check(member, size)
                        ? PackEntry(member, 0, &setSize)
                        : nullptr;
    ResourceSetHeader* set = pack != nullptr ? OpenResourceSet(pack, setSize) : nullptr;
    const ResourceSetTable* models = set != nullptr ? SetTable(set->models) : nullptr;
    const ResourceSetTable* textures = set != nullptr ? SetTable(set->textures) : nullptr;
    const ResourceSetTable* sets = set != nullptr ? SetTable(set->textureSets) : nullptr;
    const ResourceSetTable* motions = set != nullptr ? SetTable(set->motions) : nullptr;
    // The counts are tested before RegisterTextures runs, so nothing is registered from a set too
    // big for the arrays. Models and texture sets must match in number because one index i is used
    // for both below.
    if (models == nullptr || textures == nullptr || sets == nullptr ||
        textures->count > kSetTextures || models->count > kSetParts ||
        sets->count != models->count ||
        RegisterTextures(setTextures_, kSetTextures, textures, pack) == 0) {
        LogOnce(logged, "the stadium data member holds no model set of at most 31 parts");
        return false;
    }
    setTextureCount_ = textures->count;
    uint8_t* next = partTableMemory_;
    uint32_t left = kPartTableBytes;
    for (int32_t i = 0; i < models->count; ++i) {
        ResourceSetModel& p = setPairs_[i];
        p = {};
        // The raw entry is kept besides the loaded model because GoalModel hands out the entry
        // with its size.
        setEntries_[i] = ModelEntry(&setEntrySizes_[i], static_cast<uint32_t>(i), models, pack);
        if (LoadModel(&p.model, static_cast<uint32_t>(i), models, pack) == 0 ||
            BuildTextureSet(&p.table, static_cast<uint32_t>(i), sets, setTextures_,
                            static_cast<uint32_t>(setTextureCount_), next, left, pack) == 0 ||
            p.table == nullptr) {
            // A part that fails gets no table and takes no table memory: next and left stay put,
            // and the following part uses the same space.
            p.table = nullptr;
            continue;
        }
        // Must round the same way as the table area is aligned. The steps are limited to left,
        // because an unsigned left would wrap to a huge size if used were larger.
        const uint32_t used = (TextureTableBytes(p.table->count) + 15) / 16 * 16;
        next += used < left ? used : left;
        left -= used < left ? used : left;
        for (uint32_t e = 0; e < p.table->count; ++e) {
            TextureManager::SetTableFilter(p.table, e, 5, 1, 0);
        }
    }
    // Motions are optional; a set without them still opens.
    if (motions != nullptr) {
        LoadMotions(setMotions_, 6, motions, pack);
    }
    // sets_.parts is indexed by the set's own numbering. Part() translates a stadium part number
    // through partMap_ first.
    for (int32_t i = 0; i < kSetParts; ++i) {
        sets_.parts[i] = {static_cast<const WqObject*>(setPairs_[i].model), setPairs_[i].table};
    }
    for (int32_t i = 0; i < 6; ++i) {
        sets_.motions[i] = static_cast<const WqMotion*>(setMotions_[i]);
    }
    return true;
}

// Only a member that is no valid pack returns false and is tried again. If one of the two sets is
// unusable it is skipped, and loading goes on with the other.
bool StadiumModel::OpenPitchSets() {
    static bool logged = false;
    const uint32_t size =
        static_cast<uint32_t>(pitchFile_->GetSize() > 0 ? pitchFile_->GetSize() : 0);
    auto* member = static_cast<uint8_t*>(pitchFile_->GetData());
    if (member == nullptr || !DataPack::Check(member, size)) {
        LogOnce(logged, "the pitch member is not a pack of two model sets");
        return false;
    }
    for (uint32_t s = 0; s < 2; ++s) {
        uint32_t setSize = 0;
        uint8_t* pack = PackEntry(member, s, &setSize);
        ResourceSetHeader* set = pack != nullptr ? OpenResourceSet(pack, setSize) : nullptr;
        const ResourceSetTable* models = set != nullptr ? SetTable(set->models) : nullptr;
        const ResourceSetTable* textures = set != nullptr ? SetTable(set->textures) : nullptr;
        const ResourceSetTable* sets = set != nullptr ? SetTable(set->textureSets) : nullptr;
        if (models == nullptr || textures == nullptr || sets == nullptr || models->count < 1 ||
            textures->count > 3 || RegisterTextures(pitchTextures_[s], 3, textures, pack) == 0) {
            LogOnce(logged, "a pitch model set is missing or holds more than 3 textures");
            continue;
        }
        ResourceSetModel& p = pitchPairs_[s];
        if (LoadModel(&p.model, 0, models, pack) == 0 ||
            BuildTextureSet(&p.table, 0, sets, pitchTextures_[s],
                            static_cast<uint32_t>(textures->count),
                            partTableMemory_ + kPartTableBytes + s * kPitchTableBytes,
                            kPitchTableBytes, pack) == 0) {
            // The model is kept without its table, so the pair can hold an object and a null
            // table.
            p.table = nullptr;
        }
        sets_.pitch[s] = {static_cast<const WqObject*>(p.model), p.table};
    }
    return true;
}

// Sponsor boards come from file 51 and the standard ones from file 50. Each board loads into its
// own slice of boardBuffer_.
bool StadiumModel::StartBoards() {
    int32_t entries[4];
    bool sponsors = false;
    BoardEntries(entries, &sponsors);
    const int32_t file = sponsors ? 51 : 50;
    for (int32_t k = 0; k < 4; ++k) {
        // Boards already started are kept, so when board 2 fails the next call goes on from there
        // and does not request 0 and 1 again.
        if (boardFile_[k] == nullptr) {
            boardFile_[k] = LoadMember(file, entries[k], boardBuffer_ + k * kBoardBytes, heap_);
        }
        if (boardFile_[k] == nullptr) {
            return false;
        }
    }
    return true;
}

// Fills palette slots 16-57, three for each crowd table, then binds them. The order matters: plain
// palettes first, then small crowds and kit bands per side, then the twelve blocks. It also needs
// the crowd, emblem and side tables to exist, which is why Step calls it after building them.
bool StadiumModel::ColourCrowd() {
    static bool logged = false;
    const uint32_t size =
        static_cast<uint32_t>(dataFile_->GetSize() > 0 ? dataFile_->GetSize() : 0);
    uint32_t packSize = 0;
    uint8_t* pack = PackEntry(static_cast<uint8_t*>(dataFile_->GetData()), 1, &packSize);
    // Entries 0-3 and 4-7 are the neutral images for the two kinds of slot. From 8 on come seven
    // groups of 14, one entry per colour class, starting at 8, 22, 36, 50, 64, 78 and 92. The
    // highest index is 92 + 13 = 105, hence 106 entries.
    if (pack == nullptr || size == 0 || !DataPack::Check(pack, packSize) ||
        DataPack::GetCount(pack) < 106 || gPaletteSlots == nullptr) {
        LogOnce(logged, "the stadium data member holds no colour pack of 106 entries");
        return false;
    }
    PaletteSlots& slots = *gPaletteSlots;
    // A colour entry, or null when it is no palette with all its colours.
    auto colours = [pack](int32_t e) -> const uint8_t* {
        uint32_t n = 0;
        const uint8_t* p = PackEntry(pack, static_cast<uint32_t>(e), &n);
        return PaletteSlots::IsPaletteEntry(p, n) ? p : nullptr;
    };
    // A missing or malformed entry leaves the slot with what it had.
    auto whole = [&slots](int32_t slot, const uint8_t* entry) {
        if (entry != nullptr) {
            slots.SetLargeFromEntry(slot, entry);
        }
    };
    // Replaces 32 colours only. The bands start at 0, 128 and 192 and do not overlap, so one
    // palette can carry the kits of three blocks. A whole() on the same slot afterwards would wipe
    // them.
    auto band = [&slots](int32_t slot, const uint8_t* entry, int32_t b) {
        if (entry != nullptr) {
            slots.SetLargeRange(slot, entry, kBand[b], 32);
        }
    };
    const int32_t classOf[2] = {ColourClass(sim_club_kit_color(homeClub_, 0)),
                                ColourClass(sim_club_kit_color(awayClub_, 0))};
    // Gives the crowd slots a full base palette, since the bands written later cover only part of
    // one.
    for (int32_t s = 16; s <= 45; ++s) {
        whole(s, colours(0));
    }
    for (int32_t s = 46; s <= 57; ++s) {
        whole(s, colours(4));
    }
    const int32_t capacity = capacity_;
    const int32_t sixth = capacity / 6;
    for (int32_t& b : blocks_) {
        b = 0;
    }
    // Images for the three slots of a side with a small crowd, row 0 being the fullest. Lower
    // image numbers go with bigger crowds.
    constexpr int32_t kRowsOfQ[6][3] = {{0, 0, 0}, {1, 1, 1}, {1, 2, 2},
                                        {1, 2, 3}, {2, 2, 3}, {2, 3, 3}};
    // Away supporters fill from the far group inwards and never reach blocks 0-2. Nine entries are
    // enough because count is at most 1 + 8.
    constexpr int32_t kAwayOrder[9] = {9, 10, 11, 6, 7, 8, 3, 4, 5};
    // Away first, then home (home marks replace away marks).
    for (int32_t side = 1; side >= 0; --side) {
        const int32_t n = side == 0 ? record_->homeSupporters + record_->attendance[1]
                                    : record_->awaySupporters + record_->attendance[2];
        const int32_t c = classOf[side];
        const int32_t a0 = side == 0 ? 16 : 19;
        const int32_t b0 = side == 0 ? 46 : 49;
        // A side below a sixth of the capacity marks no blocks and only changes its own six slots.
        // With capacity 30000 the limit is 5000; 3000 people give q = 0.6, row 2, and images 1, 2,
        // 2.
        if (n < sixth) {
            const double q = sixth > 0 ? static_cast<double>(n) / sixth : 0.0;
            const int32_t row = q >= 0.85   ? 0
                                : q >= 0.7  ? 1
                                : q >= 0.55 ? 2
                                : q >= 0.4  ? 3
                                : q >= 0.25 ? 4
                                            : 5;
            for (int32_t i = 0; i < 3; ++i) {
                whole(a0 + i, colours(kRowsOfQ[row][i]));
                whole(b0 + i, colours(4 + kRowsOfQ[row][i]));
            }
            continue;
        }
        const double q = capacity > 0 ? static_cast<double>(n) / capacity : 0.0;
        int32_t count = 1;
        // One block, plus one for each threshold reached. 12500 of 30000 is about 0.417 and passes
        // three thresholds, so 4 blocks: 0-3 for home, or 9, 10, 11 and 6 for away.
        for (double t : {0.28, 0.34, 0.40, 0.46, 0.52, 0.58, 0.64, 0.70}) {
            count += q >= t ? 1 : 0;
        }
        for (int32_t i = 0; i < count; ++i) {
            blocks_[side == 0 ? i : kAwayOrder[i]] = side == 0 ? 1 : 2;
        }
        // Slot b of the side gets band b only. The second palette comes from group 22, 36 or 50 to
        // match the band, the same groups the block loop uses further down.
        for (int32_t b = 0; b < 3; ++b) {
            band(a0 + b, colours(8 + c), b);
            band(b0 + b, colours(22 + 14 * b + c), b);
        }
    }
    int32_t highest = -1;
    // Home marks can only lie in blocks 0-8.
    for (int32_t k = 0; k < 9; ++k) {
        highest = blocks_[k] == 1 ? k : highest;
    }
    // Clears up to three blocks behind the last home block as a gap, including away marks. With
    // home in 0-3, blocks 4-6 are emptied, so an away mark on 6 is lost. With no home block
    // nothing is cleared.
    for (int32_t k = highest + 1; highest >= 0 && k <= highest + 3 && k < 12; ++k) {
        blocks_[k] = 0;
    }
    // Counted after the gap is cleared, because those blocks also take neutral spectators.
    int32_t empty = 0;
    for (int32_t b : blocks_) {
        empty += b == 0 ? 1 : 0;
    }
    uint32_t neutral = 0;
    if (record_->neutral != 0) {
        // The neutral field is a guest address; the count is the 32-bit word at byte 12 of what it
        // points to.
        const auto* r = static_cast<const uint8_t*>(guest::toHost(record_->neutral));
        if (r != nullptr) {
            std::memcpy(&neutral, r + 12, 4);
        }
    }
    // Four sixths of the capacity, scaled by the empty blocks out of twelve: 30000 places and 6
    // empty blocks give 10000. With 3000 neutrals f is 0.3, step 1, so the first block of a group
    // shows image 1 and the others image 2.
    const auto share = static_cast<int64_t>(static_cast<double>(capacity) * 4 / 6 * empty / 12);
    const double f = share > 0 ? static_cast<double>(neutral) / static_cast<double>(share)
                               : (neutral > 0 ? 1.0 : 0.0);
    const int32_t step = f < 0.25 ? 0 : f < 0.5 ? 1 : f < 0.75 ? 2 : 3;
    constexpr int32_t kFirst[4] = {2, 1, 1, 0};
    constexpr int32_t kOther[4] = {3, 2, 1, 0};
    // The second kind of slot exists once per group of three blocks, not per block; group 2 has
    // none, marked by -1.
    constexpr int32_t kBSlots[4][2] = {{52, 55}, {53, 56}, {-1, -1}, {54, 57}};
    // Block k is position p in group g and owns slots 22 + k and 34 + k: block 7 is g = 2, p = 1,
    // with slots 29 and 41.
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t g = k / 3;
        const int32_t p = k % 3;
        if (blocks_[k] == 0) {
            const int32_t image = p == 0 ? kFirst[step] : kOther[step];
            whole(22 + 3 * g + p, colours(image));
            whole(34 + 3 * g + p, colours(image));
            if (p == 0 && kBSlots[g][0] >= 0) {
                whole(kBSlots[g][0], colours(4 + image));
                whole(kBSlots[g][1], colours(4 + image));
            }
        }
    }
    // Must stay a separate pass after the neutral images. A taken block writes its band into the
    // three slots of its group, including those of empty neighbours. In a single loop, with block
    // 0 taken and block 1 empty, whole() on slot 23 would wipe the band just written there.
    for (int32_t k = 0; k < 12; ++k) {
        const int32_t g = k / 3;
        const int32_t p = k % 3;
        if (blocks_[k] == 0) {
            continue;
        }
        // Mark 1 takes the home club's colour class; the other mark, 2, takes the away club's.
        const int32_t c = classOf[blocks_[k] == 1 ? 0 : 1];
        for (int32_t i = 0; i < 3; ++i) {
            band(22 + 3 * g + i, colours(8 + c), p);
            band(34 + 3 * g + i, colours(8 + c), p);
        }
        if (kBSlots[g][0] >= 0) {
            band(kBSlots[g][0], colours(8 + 14 * (p + 1) + c), p);
            band(kBSlots[g][1], colours(8 + 14 * (p + 1) + c), p);
        }
    }
    auto bind = [](const TextureTable* table, uint32_t e, const uint8_t* palette) {
        if (palette != nullptr) {
            TextureManager::SetTablePalette(const_cast<TextureTable*>(table), e, palette);
        }
    };
    // The three entries of a crowd table show the same texture and differ only in the palette
    // bound here: table k uses slots 16 + 3k to 18 + 3k.
    for (int32_t k = 0; k < kCrowdTables; ++k) {
        for (uint32_t e = 0; e < 3; ++e) {
            bind(sets_.crowd[k], e, slots.GetLarge(16 + 3 * k + static_cast<int32_t>(e)));
        }
    }
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t c = classOf[side];
        whole(58 + side, colours(64 + c));
        if (const uint8_t* e = colours(92 + c)) {
            slots.SetSmallFromEntry(side, e);
        }
        whole(14 + side, colours(78 + c));
        // Only entry 0 of the emblem tables is recoloured; entry 1, the club emblem or T8, keeps
        // its own palette.
        for (int32_t v = 0; v < 3; ++v) {
            bind(sets_.emblem[side][v], 0, slots.GetLarge(58 + side));
        }
        bind(sets_.sideB[side], 0, slots.GetSmall(side));
        bind(sets_.sideA[side], 0, slots.GetLarge(14 + side));
    }
    return true;
}

// Handles one state per call and returns 1 only in the ready state. A state whose condition fails
// is left unchanged and repeated on the next call, so the caller can keep calling once per frame.
// States 3, 11 and 17 only move on.
int32_t StadiumModel::Step() {
    switch (state_) {
        case 0:
            state_ = setUp_ != 0 && record_ != nullptr ? 1 : 0;
            break;
        case 1:
            if (AllocateBuffers()) {
                dataFile_ = LoadMember(28, dataEntry_, stadiumBuffer_, heap_);
                state_ = dataFile_ != nullptr ? 2 : 1;
            }
            break;
        case 2:
            // IsLoaded is tested first, because OpenModelSet reads the file's data and size.
            state_ = FileBase::IsLoaded(dataFile_) && OpenModelSet() ? 3 : 2;
            break;
        case 4: {
            const int32_t t0 = SetTexture(0);
            const int32_t t1 = SetTexture(1);
            if (t0 < 0 || t1 < 0) {
                break;
            }
            TextureManager::SetTableFilter(setTextures_[textures_[0]].table, 0, 2, 0, 0);
            TextureManager::SetTableFilter(setTextures_[textures_[1]].table, 0, 2, 0, 0);
            // Tables 0-9 use T0 and the rest T1. The same id stands three times so that
            // ColourCrowd can give each entry a palette of its own.
            for (int32_t k = 0; k < kCrowdTables; ++k) {
                const int32_t id = k < 10 ? t0 : t1;
                sets_.crowd[k] = NewTable({id, id, id});
            }
            state_ = 5;
            break;
        }
        case 5:
            emblems_[0].LoadClubEmblem(homeClub_, heap_);
            emblems_[1].LoadClubEmblem(awayClub_, heap_);
            emblemWait_[0] = emblemWait_[1] = 1;
            state_ = 6;
            break;
        case 6:
            for (int32_t side = 0; side < 2; ++side) {
                // A finished side is not polled again while the other one is still loading.
                if (emblemWait_[side] != 0 && emblems_[side].PollLoad() != 0) {
                    emblemWait_[side] = 0;
                }
            }
            state_ = emblemWait_[0] == 0 && emblemWait_[1] == 0 ? 7 : 6;
            break;
        case 7: {
            const int32_t t[4] = {SetTexture(5), SetTexture(6), SetTexture(7), SetTexture(8)};
            if (t[0] < 0 || t[1] < 0 || t[2] < 0 || t[3] < 0) {
                break;
            }
            for (int32_t side = 0; side < 2; ++side) {
                // Only the first emblem table carries the club's own emblem, so its texture id
                // must be known by now; state 6 waited for that. The other two pair T6 and T7 with
                // the shared T8.
                sets_.emblem[side][0] = NewTable({t[0], emblems_[side].GetTextureId()});
                sets_.emblem[side][1] = NewTable({t[1], t[3]});
                sets_.emblem[side][2] = NewTable({t[2], t[3]});
            }
            state_ = 8;
            break;
        }
        case 8:
            if (SetTexture(2) >= 0) {
                sets_.sideA[0] = NewTable({SetTexture(2)});
                sets_.sideA[1] = NewTable({SetTexture(2)});
                state_ = 9;
            }
            break;
        case 9:
            state_ = StartBoards() ? 10 : 9;
            break;
        case 10: {
            bool all = true;
            for (FileBase* f : boardFile_) {
                all = all && FileBase::IsLoaded(f);
            }
            if (!all || gTextureManager == nullptr) {
                break;
            }
            for (int32_t k = 0; k < 4; ++k) {
                if (boardTextures_[k].id < 0) {
                    gTextureManager->Register(&boardTextures_[k], boardFile_[k]->GetData(),
                                              static_cast<uint32_t>(boardFile_[k]->GetSize()), 5, 1,
                                              0, 0);
                }
            }
            state_ = 11;
            break;
        }
        case 12:
            if (SetTexture(4) >= 0) {
                sets_.ground = NewTable({SetTexture(4)});
                // The ids are valid here because state 10 registered the four boards.
                sets_.board = NewTable({boardTextures_[0].id, boardTextures_[1].id,
                                        boardTextures_[2].id, boardTextures_[3].id});
                state_ = 13;
            }
            break;
        case 13:
            if (SetTexture(3) >= 0) {
                sets_.sideB[0] = NewTable({SetTexture(3)});
                sets_.sideB[1] = NewTable({SetTexture(3)});
                state_ = 14;
            }
            break;
        case 14:
            // Comes after state 13 since the palettes are also bound to the sideB tables built
            // there.
            state_ = ColourCrowd() ? 15 : 14;
            break;
        case 15:
            pitchFile_ = LoadMember(60, PitchMember(), pitchBuffer_, heap_);
            state_ = pitchFile_ != nullptr ? 16 : 15;
            break;
        case 16:
            state_ = FileBase::IsLoaded(pitchFile_) && OpenPitchSets() ? 17 : 16;
            break;
        case 3:
        case 11:
        case 17:
            ++state_;
            break;
        default:
            break;
    }
    return state_ == kReady ? 1 : 0;
}

// Undoes the loading in dependency order: models and textures go before the files and buffers that
// hold their data. With state_ and setUp_ at 0, Step does nothing until Setup is called again.
void StadiumModel::Release() {
    // Waits for the GE to finish its lists, since it may still be reading models and textures from
    // the memory freed below.
    sceGeDrawSync(0);
    ReleaseModels(setPairs_, kSetParts);
    std::memset(setEntries_, 0, sizeof setEntries_);
    std::memset(setEntrySizes_, 0, sizeof setEntrySizes_);
    ReleaseModels(pitchPairs_, 2);
    UnregisterTextures(setTextures_, kSetTextures);
    UnregisterTextures(pitchTextures_[0], 3);
    UnregisterTextures(pitchTextures_[1], 3);
    UnregisterTextures(boardTextures_, 4);
    ClearMotions(setMotions_, 6);
    setTextureCount_ = 0;
    for (FileBase** f : {&dataFile_, &pitchFile_, &boardFile_[0], &boardFile_[1], &boardFile_[2],
                         &boardFile_[3]}) {
        FileRelease(*f);
        *f = nullptr;
    }
    for (TeamEmblemTextureL& e : emblems_) {
        e.Release();
    }
    emblemWait_[0] = emblemWait_[1] = 0;
    for (uint8_t** b :
         {&stadiumBuffer_, &pitchBuffer_, &boardBuffer_, &partTableMemory_, &smallTableMemory_}) {
        MemFree(*b);
        *b = nullptr;
    }
    smallTableUsed_ = 0;
    sets_ = Sets{};
    state_ = 0;
    setUp_ = 0;
}

// Hands out the raw model entry, not the loaded model, and only once Step has reached the ready
// state; before that the result is null with size 0. Release clears the entries, so the pointer
// must not be kept beyond it.
void* StadiumModel::GoalModel(uint32_t* size) const {
    const int32_t i = partMap_[kGoalPart];
    const bool loaded = state_ == kReady && i >= 0 && i < kSetParts &&
                        sets_.parts[i].object != nullptr && setEntries_[i] != nullptr;
    if (size != nullptr) {
        *size = loaded ? setEntrySizes_[i] : 0;
    }
    return loaded ? setEntries_[i] : nullptr;
}

// Takes a stadium part number, not a set index: part 7 is set entry 8. A number out of range, or a
// call before Setup, gives an empty pair, which becomes two zero words.
StadiumModel::Pair StadiumModel::Part(int32_t k) const {
    if (k < 0 || k >= kSetParts || partMap_[k] < 0 || partMap_[k] >= kSetParts) {
        return {};
    }
    return sets_.parts[partMap_[k]];
}

// Does not check the state: whatever is not loaded is written as 0. Call it after Step has
// returned 1 to get the full description.
void StadiumModel::FillDrawDescription(StadiumDrawDescription* out) const {
    if (out == nullptr) {
        return;
    }
    std::memset(out->word, 0, sizeof out->word);
    uint32_t* w = out->word;
    // A pair fills two neighbouring words, the model at the given index and its texture table
    // right after it.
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
    // Turns part 11, 12 or 13 into layout 2, 1 or 0, so the largest crowd has layout 0.
    w[37] = static_cast<uint32_t>(13 - crowdValue_[0]);
    w[38] = static_cast<uint32_t>(13 - crowdValue_[1]);
    // The crowd tables start at word 39 and must end before word 53, where the next motion goes.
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
    // The home club's second pitch set.
    w[75] = ClubGround(sim_club_record_word0(homeClub_)).flag != 0 ? 1 : 0;
}
