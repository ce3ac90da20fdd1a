/*
 * Loads the models, uniforms, shirt numbers, emblems and sponsor images for two sides and a
 * referee, and turns them into textures, tables and palettes from which a person's part set is
 * filled. Setup records what is wanted; after that, Update is called repeatedly, and a call lets
 * StepLoad advance by at most one state until Build has run and state 15 is reached. Files load
 * into slots of one work area or into places given beforehand. The colour setters change the
 * appearance records and, once in state 15, rebuild the palettes at once.
 */
#include "standard/human3d/HumanModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/ge/Ge.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/PersonAppearance.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_types.h"
#include "standard/sim/sim_vsmatch.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileArchive.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/MatchKits.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/wq/wqPalette.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr int32_t kSheetFile = 59;
constexpr int32_t kModelFile = 58;
constexpr int32_t kLicensedFile = 56;
constexpr int32_t kEditedFile = 54;
constexpr int32_t kKeeperFile = 39;
constexpr int32_t kRefereeFile = 53;
constexpr int32_t kSponsorFile = 45;
constexpr int32_t kEditedEntries = 140;
constexpr int32_t kSponsorEntries = 292;
constexpr int32_t kOwnClub = 226;
constexpr uint32_t kNumberImageBytes = 2096;
// Exactly the room between the model data slot at 82944 and the first uniform slot at 843776 in
// CutWorkArea; Build refuses a larger pack.
constexpr uint32_t kModelDataBytes = 760832;
constexpr uint32_t kTableMemoryBytes = 128 * 1024;

// Set bases of the licensed uniforms by club number 1-39.
constexpr uint8_t kLicensedBase[39] = {
    4, 8,  12, 16, 24, 28, 32,  104, 36,  40,  44,  48,  52,  56, 116, 64,  132, 68,  72, 76,
    0, 80, 88, 20, 92, 96, 100, 60,  124, 128, 136, 112, 140, 84, 108, 120, 148, 144, 152};

void LogOnce(bool& logged, const char* text) {
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "human model: %s\n", text);
    }
}

uint32_t SizeOf(const FileBase* f) {
    return f != nullptr && f->GetSize() > 0 ? static_cast<uint32_t>(f->GetSize()) : 0;
}

// A null file counts as loaded. A member that was not wanted or could not be started must not hold
// up the loading states.
bool Loaded(const FileBase* f) {
    return f == nullptr || FileBase::IsLoaded(f);
}

// The pointer is cleared as well, because the loading steps start a file only where the pointer is
// null.
void Drop(FileBase*& f) {
    if (f != nullptr) {
        FileRelease(f);
        f = nullptr;
    }
}

int32_t ClubNumber(int32_t club) {
    const ClubRecord* r = sim_club_record(club);
    return r != nullptr ? r->club_id : 0;
}

// An edited-uniform entry named by save data: outside the archive reads the first entry.
int32_t EditedEntry(int32_t entry) {
    return entry >= 0 && entry < kEditedEntries ? entry : 0;
}

OutfitBlock NeutralOutfit(int32_t n) {
    OutfitBlock o = {};
    const int32_t first = NeutralKeeperKitFirstColour(n);
    const int32_t second = NeutralKeeperKitSecondColour(n);
    o.shirtColours[0] = first;
    o.shirtColours[1] = second;
    o.shirtColours[2] = second;
    o.shortsColours[0] = o.shortsColours[1] = o.shortsColours[2] = second;
    o.socksColours[0] = first;
    o.socksColours[1] = second;
    return o;
}

MatchKitTeam KitTeam(const TeamAppearance& a) {
    MatchKitTeam t = {};
    t.kind = a.uniformSource == 1 ? 1 : 0;
    // For each of the two kits the order is outfield first and second colour, then keeper first
    // and second colour. The third shirt colour plays no part in the kit choice.
    for (int32_t v = 0; v < 2; ++v) {
        t.colours[v][0] = a.kits[v].outfield.shirtColours[0];
        t.colours[v][1] = a.kits[v].outfield.shirtColours[1];
        t.colours[v][2] = a.kits[v].keeper.shirtColours[0];
        t.colours[v][3] = a.kits[v].keeper.shirtColours[1];
    }
    return t;
}

// Palette pack entry i when it holds a palette of at least `colours` colours.
const uint8_t* PaletteEntry(const uint8_t* pack, uint32_t size, uint32_t i, int32_t colours) {
    // Returns null for a broken pack, a missing entry, an entry that is no palette or one with too
    // few colours. Callers then leave the palette slot as it was.
    if (pack == nullptr || !DataPack::Check(pack, size) || i >= DataPack::GetCount(pack)) {
        return nullptr;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    const uint8_t* e = DataPack::GetEntry(pack, i);
    if (n < 16 || !PaletteSlots::IsPaletteEntry(e, static_cast<uint32_t>(n))) {
        return nullptr;
    }
    int32_t format = 0;
    int32_t count = 0;
    return wqPaletteChunkInfo(e, &format, &count) && count >= colours ? e : nullptr;
}

int32_t ColourIndex(int32_t c) {
    return c < 0 ? 0 : c > 83 ? 83 : c;
}

// Colour group of a kit colour index.
int32_t ColourGroup(int32_t c) {
    c = ColourIndex(c);
    // Seven colours form a group up to index 76, so 20 is in group 2 and 55 in group 7. The rest
    // is uneven: 77 and 78 give 11, 79 to 81 give 12, 82 and 83 give 13.
    return c >= 82 ? 13 : c >= 79 ? 12 : c >= 77 ? 11 : c / 7;
}

WqTexture* TableEntry(uint32_t table, int32_t i) {
    return table != 0
               ? TextureTableTexture(guest::toHost<TextureTable>(table), static_cast<uint32_t>(i))
               : nullptr;
}

// The average of two 5-6-5 colours, field by field as fractions of their maxima.
uint16_t Mix(uint16_t x, uint16_t y) {
    auto field = [x, y](int32_t shift, int32_t max) {
        // The result is cut off, not rounded: fields 31 and 0 average to 0.5, and 0.5 * 31 = 15.5
        // is stored as 15.
        float f = ((static_cast<float>((x >> shift) & max) / static_cast<float>(max)) +
                   (static_cast<float>((y >> shift) & max) / static_cast<float>(max))) /
                  2.0f;
        f = f > 1.0f ? 1.0f : f;
        return static_cast<uint16_t>(static_cast<int32_t>(f * static_cast<float>(max)) << shift);
    };
    return static_cast<uint16_t>(field(11, 31) | field(5, 63) | field(0, 31));
}

}  // namespace

// Fills result with the kit index of both sides, the keeper codes of both sides and the referee's
// uniform, in that order. ChooseUniforms relies on these positions.
void KitClashResolver(int32_t result[5], const TeamAppearance* a, const TeamAppearance* b) {
    std::memset(result, 0, 5 * sizeof(int32_t));
    if (a == nullptr) {
        return;
    }
    if (b == nullptr) {
        // With no opponent there is nothing to clash with, so the first kit stays. A licensed side
        // still gets keeper code 2, which ChooseUniforms turns into the neutral keeper colours.
        result[2] = a->uniformSource == 1 ? 2 : 0;
        return;
    }
    const MatchKitTeam home = KitTeam(*a);
    const MatchKitTeam away = KitTeam(*b);
    MatchKitChoice c = {};
    ChooseMatchKits(&c, &home, &away);
    // Only the lowest bit is kept, since the value indexes the two kits of an appearance.
    result[0] = c.homeVariant & 1;
    result[1] = c.awayVariant & 1;
    result[2] = c.homeKeeper;
    result[3] = c.awayKeeper;
    result[4] = c.referee;
}

const OutfitBlock& DefaultOutfitColours(int32_t n) {
    static const OutfitBlock outfits[4] = {NeutralOutfit(0), NeutralOutfit(1), NeutralOutfit(2),
                                           NeutralOutfit(3)};
    return outfits[n >= 0 && n <= 3 ? n : 0];
}

HumanModel::HumanModel(CHeap* heap) : heap_(heap != nullptr ? heap : MemCurrentHeap()) {
    // An id of -1 means that no texture is registered. Table leaves the entry of such an id empty,
    // and Release skips it.
    std::fill(std::begin(baseIds_), std::end(baseIds_), -1);
    std::fill(std::begin(uniformIds_), std::end(uniformIds_), -1);
    std::fill(std::begin(refereeIds_), std::end(refereeIds_), -1);
    std::fill(std::begin(numberIds_), std::end(numberIds_), -1);
    std::fill(std::begin(sponsorIds_), std::end(sponsorIds_), -1);
}

HumanModel::~HumanModel() {
    // Release comes first because it waits for the GE and unregisters the textures; only then may
    // the memory that held the tables and images be freed.
    Release();
    HeapScope scope(heap_);
    for (TeamEmblemTextureL*& e : emblems_) {
        delete e;
        e = nullptr;
    }
    MemFree(tableMemory_);
    MemFree(work_);
}

// A place set here before the first loading step is kept, because CutWorkArea fills only the slots
// that are still null.
void HumanModel::SetWorkSlot(int32_t slot, uint8_t* at) {
    if (slot >= 0 && slot < kSlotCount) {
        slots_[slot] = at;
    }
}

uint8_t* HumanModel::WorkSlot(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
}

// Allocates the work area once and gives the empty slots their fixed offsets. The 36 number slots
// of 2304 bytes take up 82944 bytes, which is where the model data begin.
void HumanModel::CutWorkArea() {
    if (work_ == nullptr) {
        HeapScope scope(heap_);
        work_ = static_cast<uint8_t*>(MemAllocAligned(kWorkBytes, 64));
        if (work_ == nullptr) {
            static bool logged = false;
            LogOnce(logged, "no room for the work area");
            return;
        }
    }
    auto set = [this](int32_t slot, uint32_t offset) {
        if (slots_[slot] == nullptr) {
            slots_[slot] = work_ + offset;
        }
    };
    for (int32_t n = 0; n < 36; ++n) {
        set(kNumbers + n, n * kNumberSlotBytes);
    }
    set(kModelData, 82944);
    // The two number sheets share the place of the model data. That works only when the numbers
    // come first: states 1 and 2 copy the images out and drop the sheets before state 3 loads the
    // model over them. Late numbers need a buffer of their own.
    if (numbersLater_ == 0) {
        set(kSheetA, 82944);
        set(kSheetB, 82944 + kNumberSheetBytes);
    }
    for (int32_t side = 0; side < 2; ++side) {
        // A side's uniform room is 97280 bytes: 87040 for the shirt, 6144 for the shorts and 4096
        // for the socks, so side 1 begins at 843776 + 97280 = 941056. A licensed uniform is a
        // single pack that starts in the first of the three slots.
        const uint32_t base = side == 0 ? 843776 : 941056;
        set(kUniformA + 3 * side, base);
        set(kUniformA + 3 * side + 1, base + 87040);
        set(kUniformA + 3 * side + 2, base + 87040 + 6144);
        set(kKeeperA + side, 1038336 + side * 97280);
        set(kSponsorA + side, 1266688 + side * 4096);
    }
    set(kReferee, 1232896);
}

void HumanModel::Setup(const HumanDescription* d) {
    if (d == nullptr) {
        return;
    }
    for (int32_t side = 0; side < 2; ++side) {
        // An address of 0, or one without 320 valid bytes, leaves that side's record as it was.
        // The record is copied, so later changes of kit or colour do not touch the source.
        if (d->appearance[side] != 0 && guest::isValid(d->appearance[side], 320)) {
            std::memcpy(&appearance_[side], guest::toHost(d->appearance[side]), 320);
        }
        club_[side] = d->club[side];
        outfield_[side] = d->outfieldWanted[side];
        keeperWanted_[side] = d->keeperWanted[side];
    }
    refereeWanted_ = d->refereeWanted;
    if (d->numbersLater == 0) {
        std::memcpy(numbers_, d->numbers, sizeof(numbers_));
        numbersGiven_ = 1;
        numbersLater_ = 0;
    } else {
        numbersLater_ = 1;
    }
    useKitChoice_ = d->useKitChoice;
    setUp_ = 1;
    posedPlayer_ = -1;
    cutPending_ = 1;
    // With numbers at hand loading starts at the sheets (state 1); otherwise it starts at the
    // model data (state 3) and comes to the sheets last, in state 12.
    state_ = numbersLater_ != 0 ? 3 : 1;
}

// Hands in the numbers that Setup did not get. Only the first call counts, and none does when
// Setup already had them. State 11 waits for this call.
void HumanModel::SetShirtNumbers(const uint8_t* numbers) {
    if (numbers == nullptr || numbersGiven_ != 0) {
        return;
    }
    std::memcpy(numbers_, numbers, sizeof(numbers_));
    uint32_t buffer = 0;
    // After the numbers, at byte 36, comes the guest address of a buffer for both sheets. It
    // replaces the work area as their place, since the model data are there by now. The buffer
    // stays in use until ReleaseNumberBuffer returns 1.
    std::memcpy(&buffer, numbers + 36, 4);
    if (guest::isValid(buffer, 2 * kNumberSheetBytes)) {
        slots_[kSheetA] = guest::toHost<uint8_t>(buffer);
        slots_[kSheetB] = slots_[kSheetA] + kNumberSheetBytes;
    }
    numbersGiven_ = 1;
}

// Returns 1 when the caller may take the sheet buffer back. Before state 14 the answer is 0,
// because a sheet may still be loading into it or waiting to be copied out.
int32_t HumanModel::ReleaseNumberBuffer() {
    if (numbersLater_ == 0 || numbersGiven_ == 0 ||
        (slots_[kSheetA] == nullptr && slots_[kSheetB] == nullptr)) {
        return 1;
    }
    if (state_ < 14) {
        return 0;
    }
    slots_[kSheetA] = slots_[kSheetB] = nullptr;
    return 1;
}

// Loads one archive member into a given place. The sheet file has its directory in
// gImageArchiveHeaders, the other files in the appearance archives. Without a directory or a place
// it returns null, and loading goes on without that member.
FileBase* HumanModel::LoadMember(int32_t fileId, int32_t member, uint8_t* into) {
    const void* header =
        fileId == kSheetFile
            ? (gImageArchiveHeaders != nullptr ? gImageArchiveHeaders->NumberHeader() : nullptr)
            : AppearanceArchiveHeader(fileId);
    const uint32_t* values =
        fileId == kSheetFile
            ? (gImageArchiveHeaders != nullptr ? gImageArchiveHeaders->NumberAdlerTable() : nullptr)
            : AppearanceArchiveValues(fileId);
    if (header == nullptr || into == nullptr) {
        static bool logged = false;
        LogOnce(logged, "an archive without a directory or a member without room is not loaded");
        return nullptr;
    }
    return FileLoadArchiveMember(nullptr, fileId, header, static_cast<uint16_t>(member), values,
                                 into, heap_, 0);
}

void HumanModel::StartSheets() {
    for (int32_t side = 0; side < 2; ++side) {
        if (sheet_[side] == nullptr) {
            // A number style outside 0 to 19 reads the last sheet, 19.
            const int32_t style = appearance_[side].kits[kit_[side]].numberStyle;
            sheet_[side] = LoadMember(kSheetFile, style >= 0 && style < 20 ? style : 19,
                                      slots_[kSheetA + side]);
        }
    }
}

// Copies the image of each player's number from the side's sheet to that player's own slot. It
// returns false while a sheet is still loading. A missing or broken sheet does not stop the
// loading; that side's slots are just not filled.
bool HumanModel::CopyNumbers() {
    if (!Loaded(sheet_[0]) || !Loaded(sheet_[1])) {
        return false;
    }
    for (int32_t side = 0; side < 2; ++side) {
        const FileBase* f = sheet_[side];
        const auto* sheet = f != nullptr ? static_cast<const uint8_t*>(f->GetData()) : nullptr;
        if (sheet == nullptr || !DataPack::Check(sheet, SizeOf(f))) {
            if (f != nullptr) {
                static bool logged = false;
                LogOnce(logged, "a number sheet is not a pack; its numbers stay blank");
            }
            continue;
        }
        for (int32_t s = 0; s < 18; ++s) {
            const uint32_t n = numbers_[side][s];
            uint8_t* dst = slots_[kNumbers + 18 * side + s];
            if (n >= DataPack::GetCount(sheet) || dst == nullptr) {
                continue;
            }
            const int32_t size = DataPack::GetEntrySize(sheet, static_cast<uint16_t>(n));
            // The slots lie directly behind each other, so a larger image would run into the next
            // player's number.
            if (size < 0 || static_cast<uint32_t>(size) > kNumberSlotBytes) {
                static bool logged = false;
                LogOnce(logged, "a shirt number larger than its 2304-byte slot is refused");
                continue;
            }
            std::memcpy(dst, DataPack::GetEntry(sheet, n), static_cast<size_t>(size));
        }
    }
    // Both sheets must be gone before the next state, because the model data may load into the
    // same memory.
    Drop(sheet_[0]);
    Drop(sheet_[1]);
    return true;
}

// Settles kits, keeper uniforms and referee for both sides and starts the files they need. Without
// useKitChoice_ both sides keep their first kit, but the keeper and referee choices still apply.
void HumanModel::ChooseUniforms() {
    int32_t r[5];
    KitClashResolver(r, &appearance_[0], &appearance_[1]);
    kit_[0] = useKitChoice_ != 0 ? r[0] : 0;
    kit_[1] = useKitChoice_ != 0 ? r[1] : 0;
    keeper_[0] = r[2];
    keeper_[1] = r[3];
    referee_ = r[4] >= 0 && r[4] <= 3 ? r[4] : 0;
    const OutfitBlock& neutral = DefaultOutfitColours(0);
    // Codes 0 and 1 mean the side's own first or second keeper kit. From 2 on the neutral colours
    // are written into the side's copied record, because Update and BuildNumberColours read the
    // keeper's outfit from there.
    if (keeper_[0] >= 2 && keeper_[0] <= 4) {
        appearance_[0].kits[0].keeper = appearance_[0].kits[1].keeper = neutral;
    } else if (keeper_[0] == 5) {
        appearance_[0].kits[0].keeper = neutral;
    }
    if (keeper_[1] >= 2 && keeper_[1] <= 5) {
        appearance_[1].kits[0].keeper = neutral;
    }
    for (int32_t side = 0; side < 2; ++side) {
        licensed_[side] = appearance_[side].uniformSource == 1 ? 1 : 0;
        if (licensed_[side] != 0) {
            const int32_t n = ClubNumber(club_[side]);
            // A licensed club owns four consecutive members: two outfield kits, then two keeper
            // kits. Club number 3 has base 12, so its second outfield kit is member 13 and its
            // keepers are 14 and 15. A number outside 1 to 39 falls back to member 0.
            const int32_t b = n >= 1 && n <= 39 ? kLicensedBase[n - 1] : -1;
            const int32_t outfield = b >= 0 ? b + kit_[side] : 0;
            const int32_t keeper = b >= 0 ? b + (keeper_[side] == 1 ? 3 : 2) : 0;
            if (outfield_[side] != 0 && shirt_[side][0] == nullptr) {
                shirt_[side][0] = LoadMember(kLicensedFile, outfield, slots_[kUniformA + 3 * side]);
            }
            if (keeperWanted_[side] != 0 && keeperFile_[side] == nullptr) {
                keeperFile_[side] = LoadMember(kLicensedFile, keeper, slots_[kKeeperA + side]);
            }
            continue;
        }
        const OutfitBlock& o = appearance_[side].kits[kit_[side]].outfield;
        // Shirts, shorts and socks share one archive, with shorts from entry 60 and socks from
        // entry 120. Shorts design 5 is entry 65; socks design 25 would be 145, beyond the 140
        // entries, and reads entry 0.
        const int32_t entries[3] = {EditedEntry(o.shirtDesign), EditedEntry(o.shortsDesign + 60),
                                    EditedEntry(o.socksDesign + 120)};
        if (outfield_[side] != 0) {
            for (int32_t part = 0; part < 3; ++part) {
                if (shirt_[side][part] == nullptr) {
                    shirt_[side][part] =
                        LoadMember(kEditedFile, entries[part], slots_[kUniformA + 3 * side + part]);
                }
            }
        }
        if (keeperWanted_[side] != 0 && keeperFile_[side] == nullptr) {
            const int32_t c = keeper_[side];
            // Keeper codes 3, 4 and 5 select members 1, 2 and 3; any other code selects member 0.
            const int32_t k = c >= 3 && c <= 5 ? c - 2 : 0;
            keeperFile_[side] = LoadMember(kKeeperFile, k, slots_[kKeeperA + side]);
        }
    }
    if (refereeWanted_ != 0 && refereeFile_ == nullptr) {
        refereeFile_ = LoadMember(kRefereeFile, referee_, slots_[kReferee]);
    }
}

bool HumanModel::UniformsLoaded() const {
    for (int32_t side = 0; side < 2; ++side) {
        for (const FileBase* f : shirt_[side]) {
            if (!Loaded(f)) {
                return false;
            }
        }
        if (!Loaded(keeperFile_[side])) {
            return false;
        }
    }
    return Loaded(refereeFile_);
}

void HumanModel::StartEmblems() {
    HeapScope scope(heap_);
    for (int32_t side = 0; side < 2; ++side) {
        if (!Wanted(side)) {
            continue;
        }
        int32_t m = ClubNumber(club_[side]);
        // A club index other than 0 that yields no club number gets the emblem of kOwnClub; index
        // 0 stays at 0.
        if (m == 0 && club_[side] != 0) {
            m = kOwnClub;
        }
        if (emblems_[side] == nullptr) {
            emblems_[side] = new TeamEmblemTextureL;
        }
        emblems_[side]->LoadClubEmblem(m, heap_);
        emblemLoading_[side] = 1;
    }
}

bool HumanModel::EmblemsLoaded() {
    bool all = true;
    for (int32_t side = 0; side < 2; ++side) {
        if (emblemLoading_[side] != 0 && emblems_[side] != nullptr) {
            // Both sides are polled in the same call, with no early exit, so one slow emblem does
            // not keep the other from advancing.
            if (emblems_[side]->PollLoad() != 0) {
                emblemLoading_[side] = 0;
            } else {
                all = false;
            }
        }
    }
    return all;
}

void HumanModel::StartSponsors() {
    for (int32_t side = 0; side < 2; ++side) {
        if (Wanted(side) && sponsor_[side] == nullptr) {
            // A sponsor entry named by save data outside the archive reads the first.
            const int32_t e = appearance_[side].sponsor & 0xFFFF;
            sponsor_[side] =
                LoadMember(kSponsorFile, e < kSponsorEntries ? e : 0, slots_[kSponsorA + side]);
        }
    }
}

// Advances loading by at most one state and returns 1 only in state 15, so it has to be called
// again until then. Odd and even states mostly pair up as start and wait: 3 and 4 for the model
// data, 5 and 6 for the uniforms, 7 and 8 for the emblems, 9 and 10 for the sponsors.
int32_t HumanModel::StepLoad() {
    // The work area is taken and cut with the first step, so that a model that is only set
    // up (the chronicle photo's) holds no memory.
    if (cutPending_ != 0) {
        cutPending_ = 0;
        CutWorkArea();
    }
    switch (state_) {
        case 1:
        case 12:
            StartSheets();
            // One body serves both times the numbers can come: 1 leads on to 2 and then 3, while
            // 12 leads on to 13 and then 14. The two pairs must stay consecutive.
            ++state_;
            break;
        case 2:
        case 13:
            if (CopyNumbers()) {
                ++state_;
            }
            break;
        case 3:
            if (modelFile_ == nullptr && slots_[kModelData] != nullptr) {
                HeapScope scope(heap_);
                modelFile_ = new FileBase;
                modelFile_->InitByIdInto(kModelFile, slots_[kModelData], heap_, 0);
                if (gFileManager != nullptr) {
                    gFileManager->AddFile(nullptr, modelFile_);
                }
            }
            state_ = 4;
            break;
        case 4:
            if (FileBase::IsLoaded(modelFile_)) {
                state_ = 5;
            }
            break;
        case 5:
            ChooseUniforms();
            state_ = 6;
            break;
        case 6:
            if (UniformsLoaded()) {
                state_ = 7;
            }
            break;
        case 7:
            StartEmblems();
            state_ = 8;
            break;
        case 8:
            if (EmblemsLoaded()) {
                state_ = 9;
            }
            break;
        case 9:
            StartSponsors();
            state_ = 10;
            break;
        case 10:
            if (Loaded(sponsor_[0]) && Loaded(sponsor_[1])) {
                // Late numbers take the detour through 11, where loading rests until
                // SetShirtNumbers is called; otherwise everything is there and Build is next.
                state_ = numbersLater_ != 0 ? 11 : 14;
            }
            break;
        case 11:
            if (numbersGiven_ != 0) {
                state_ = 12;
            }
            break;
        case 14:
            Build();
            state_ = 15;
            break;
        default:
            break;
    }
    return state_ == 15 ? 1 : 0;
}

// Returns -1 when there is no image or no texture manager, so a missing file ends as an empty
// table entry rather than stopping Build.
int32_t HumanModel::Register(Texture& texture, const uint8_t* image, uint32_t size) {
    if (gTextureManager == nullptr || image == nullptr || size == 0) {
        return -1;
    }
    HeapScope scope(heap_);
    return gTextureManager->Register(&texture, image, size, 5, 1, 0, 0);
}

int32_t HumanModel::RegisterPackImage(Texture& texture, const uint8_t* pack, uint32_t size,
                                      uint32_t i) {
    if (pack == nullptr || !DataPack::Check(pack, size) || i >= DataPack::GetCount(pack)) {
        return -1;
    }
    const int32_t n = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
    return Register(texture, DataPack::GetEntry(pack, i), n > 0 ? static_cast<uint32_t>(n) : 0);
}

// Creates a texture table for the ids and stores its guest address in word. A word that is already
// set is returned unchanged, so calling again adds only what is missing. When memory runs out,
// word stays 0, which TableEntry and the binding code accept as no table.
uint32_t HumanModel::Table(uint32_t& word, std::initializer_list<int32_t> ids) {
    if (word != 0 || gTextureManager == nullptr || tableMemory_ == nullptr) {
        return word;
    }
    const auto n = static_cast<uint32_t>(ids.size());
    // Rounded up to a multiple of 16 so that the next table starts aligned like the block itself;
    // 40 bytes would take up 48. Single tables are not given back; Release resets the whole block.
    const uint32_t bytes = (TextureTableBytes(n) + 15) / 16 * 16;
    if (tableUsed_ + bytes > kTableMemoryBytes) {
        static bool logged = false;
        LogOnce(logged, "the texture tables do not fit their memory");
        return 0;
    }
    TextureTable* t = TextureManager::CreateTable(tableMemory_ + tableUsed_, n);
    tableUsed_ += bytes;
    uint32_t i = 0;
    for (int32_t id : ids) {
        // A missing texture still uses up its position, so the shirt number stays at entry 1 even
        // when the shirt itself is absent.
        if (id >= 0) {
            gTextureManager->CopyTextureObject(t, i, id);
        }
        ++i;
    }
    word = guest::toGuest(t);
    return word;
}

// Registers the textures, builds the tables and sets the palettes from the loaded files. Entry 0
// of the model data is the model pack and entry 1 the palette pack. StepLoad goes on to state 15
// even when this returns early, and then tables_ has no textures for the parts.
void HumanModel::Build() {
    uint8_t* data = slots_[kModelData];
    const uint32_t size = SizeOf(modelFile_);
    if (data == nullptr || size > kModelDataBytes || !DataPack::Check(data, size) ||
        DataPack::GetCount(data) < 2) {
        static bool logged = false;
        LogOnce(logged, "the model data are not a model pack and a palette pack; nothing is built");
        return;
    }
    auto entry = [](uint8_t* pack, uint32_t i, uint32_t* n) -> uint8_t* {
        const int32_t s = DataPack::GetEntrySize(pack, static_cast<uint16_t>(i));
        *n = s > 0 ? static_cast<uint32_t>(s) : 0;
        return const_cast<uint8_t*>(DataPack::GetEntry(pack, i));
    };
    uint32_t modelSize = 0;
    uint8_t* models = entry(data, 0, &modelSize);
    if (!BuildHumanChunkTable(tables_, models, modelSize)) {
        static bool logged = false;
        LogOnce(logged, "the model pack is broken; no chunks are found");
        return;
    }
    if (tableMemory_ == nullptr) {
        HeapScope scope(heap_);
        tableMemory_ = static_cast<uint8_t*>(MemAllocAligned(kTableMemoryBytes, 16));
    }
    // Base textures B0-B7.
    static const uint8_t kBase[8] = {131, 132, 139, 140, 141, 133, 130, 134};
    for (int32_t b = 0; b < 8; ++b) {
        uint32_t n = 0;
        const uint8_t* image = entry(models, kBase[b], &n);
        baseIds_[b] = Register(baseTextures_[b], image, n);
    }
    // Uniform textures [side][keeper 0 / outfield 1][part].
    for (int32_t side = 0; side < 2; ++side) {
        // Each side has six ids, keeper before outfield, so the shorts of side 1's outfield
        // uniform are at 6 + 3 + 1 = 10.
        int32_t* outfield = uniformIds_ + 6 * side + 3;
        int32_t* keeper = uniformIds_ + 6 * side;
        Texture* outfieldTex = uniformTextures_ + 6 * side + 3;
        Texture* keeperTex = uniformTextures_ + 6 * side;
        for (int32_t part = 0; part < 3; ++part) {
            // A licensed uniform is one file with three images, so all parts read file 0 and pick
            // their entry. An edited uniform has one file per part, and each file is the image
            // itself.
            const FileBase* f = licensed_[side] != 0 ? shirt_[side][0] : shirt_[side][part];
            if (f == nullptr) {
                continue;
            }
            const auto* image = static_cast<const uint8_t*>(f->GetData());
            outfield[part] = licensed_[side] != 0
                                 ? RegisterPackImage(outfieldTex[part], image, SizeOf(f),
                                                     static_cast<uint32_t>(part))
                                 : Register(outfieldTex[part], image, SizeOf(f));
        }
        if (keeperFile_[side] != nullptr) {
            for (int32_t part = 0; part < 3; ++part) {
                keeper[part] = RegisterPackImage(
                    keeperTex[part], static_cast<const uint8_t*>(keeperFile_[side]->GetData()),
                    SizeOf(keeperFile_[side]), static_cast<uint32_t>(part));
            }
        }
    }
    if (refereeFile_ != nullptr) {
        for (int32_t part = 0; part < 3; ++part) {
            refereeIds_[part] = RegisterPackImage(
                refereeTextures_[part], static_cast<const uint8_t*>(refereeFile_->GetData()),
                SizeOf(refereeFile_), static_cast<uint32_t>(part));
        }
    }
    for (int32_t n = 0; n < 36; ++n) {
        numberIds_[n] = Register(numberTextures_[n], slots_[kNumbers + n], kNumberImageBytes);
    }
    for (int32_t side = 0; side < 2; ++side) {
        if (sponsor_[side] != nullptr) {
            sponsorIds_[side] = Register(sponsorTextures_[side],
                                         static_cast<const uint8_t*>(sponsor_[side]->GetData()),
                                         SizeOf(sponsor_[side]));
        }
    }
    // Common tables.
    HumanPartTables& t = tables_;
    // These tables share one image per range but remain separate, because each is bound to a
    // palette slot of its own below; that is how one texture serves several shades.
    for (int32_t n = 0; n <= 8; ++n) {
        Table(t.common[n], {baseIds_[3]});
    }
    for (int32_t n = 9; n <= 16; ++n) {
        Table(t.common[n], {baseIds_[5]});
    }
    for (int32_t n = 17; n <= 30; ++n) {
        Table(t.common[n], {baseIds_[4]});
    }
    Table(t.common[31], {baseIds_[2]});
    Table(t.common[32], {baseIds_[6]});
    if (gPaletteSlots != nullptr) {
        auto bind = [](uint32_t table, int32_t i) { return TableEntry(table, i); };
        for (int32_t n = 0; n <= 16; ++n) {
            if (t.common[n] != 0) {
                // Tables 0 to 8 take the small slots 4 to 12, and tables 9 to 16 begin again at 4,
                // so n = 9 shares its palette with n = 0.
                gPaletteSlots->BindSmall(bind(t.common[n], 0), 4 + (n <= 8 ? n : n - 9));
            }
        }
        for (int32_t n = 17; n <= 30; ++n) {
            if (t.common[n] != 0) {
                // Tables 17 to 30 take the large slots 60 to 73, which BuildPalettes fills.
                gPaletteSlots->BindLarge(bind(t.common[n], 0), 60 + n - 17);
            }
        }
    }
    // Side, slot and referee tables.
    for (int32_t side = 0; side < 2; ++side) {
        if (!Wanted(side)) {
            continue;
        }
        const int32_t* o = uniformIds_ + 6 * side + 3;
        const int32_t* k = uniformIds_ + 6 * side;
        uint32_t* x = t.side[side];
        Table(x[0], {baseIds_[0]});
        if (gPaletteSlots != nullptr && x[0] != 0) {
            gPaletteSlots->BindSmall(TableEntry(x[0], 0), 2 + side);
        }
        Table(x[1], {baseIds_[1]});
        Table(x[2], {o[0]});
        Table(x[3], {o[2]});
        Table(x[4], {o[0]});
        Table(x[5], {k[0]});
        Table(x[6], {k[2]});
        Table(x[7], {k[0]});
        Table(x[8], {sponsorIds_[side]});
        Table(x[9], {emblems_[side] != nullptr ? emblems_[side]->GetTextureId() : -1});
        for (int32_t s = 0; s < 18; ++s) {
            uint32_t* slot = t.slot[side][s];
            const int32_t number = numberIds_[18 * side + s];
            // The first three tables are shirt with number, shorts with number and the number
            // alone; the next three repeat this for the keeper. Tables of a kind that was not
            // asked for stay 0.
            if (outfield_[side] != 0) {
                Table(slot[0], {o[0], number});
                Table(slot[1], {o[1], number});
                Table(slot[2], {number});
            }
            if (keeperWanted_[side] != 0) {
                Table(slot[3], {k[0], number});
                Table(slot[4], {k[1], number});
                Table(slot[5], {number});
            }
        }
    }
    uint32_t paletteSize = 0;
    uint8_t* palettes = entry(data, 1, &paletteSize);
    if (refereeWanted_ != 0) {
        Table(t.referee[0], {refereeIds_[0]});
        Table(t.referee[1], {refereeIds_[2]});
        Table(t.referee[2], {refereeIds_[0]});
        Table(t.referee[3], {refereeIds_[0], baseIds_[7]});
        Table(t.referee[4], {refereeIds_[1], baseIds_[7]});
    }
    // This points into the model data slot, so that memory must stay intact for as long as a
    // colour or texture setter may rebuild palettes.
    palettes_ = palettes;
    paletteSize_ = paletteSize;
    if (gPaletteSlots != nullptr) {
        BuildPalettes(palettes, paletteSize);
        BuildNumberColours(palettes, paletteSize);
        BuildColourRamps(palettes, paletteSize);
    }
}

// Changes one colour of the first kit's outfield uniform. Parts 0, 1 and 2 are shirt, shorts and
// socks; the socks have two colours, so i may only be 0 or 1 there. Values are clamped to 0 to 83.
void HumanModel::SetUniformColour(int32_t side, int32_t part, int32_t i, int32_t value) {
    if (side < 0 || side > 1 || part < 0 || part > 2 || i < 0 || i > (part == 2 ? 1 : 2)) {
        return;
    }
    OutfitBlock& o = appearance_[side].kits[0].outfield;
    int32_t* colours = part == 0 ? o.shirtColours : part == 1 ? o.shortsColours : o.socksColours;
    colours[i] = value > 83 ? 83 : value < 0 ? 0 : value;
    // BuildColourRamps passes over licensed sides, so the side has to count as edited for its new
    // colour to reach the palettes.
    licensed_[side] = 0;
    if (state_ == 15 && gPaletteSlots != nullptr) {
        BuildColourRamps(palettes_, paletteSize_);
    }
}

void HumanModel::SetNumberColour(int32_t side, int32_t i, int32_t value) {
    if (side < 0 || side > 1 || i < 0 || i > 2) {
        return;
    }
    const int32_t v = value > 83 ? 83 : value < 0 ? 0 : value;
    // Outfield and keeper get the same number colour, and the palettes are rebuilt only after
    // Build has created the tables they are bound to.
    appearance_[side].kits[0].outfield.numberColours[i] = v;
    appearance_[side].kits[0].keeper.numberColours[i] = v;
    if (state_ == 15 && gPaletteSlots != nullptr) {
        BuildNumberColours(palettes_, paletteSize_);
    }
}

// Needs no rebuilding: Update reads the styles from the record each time it fills a part set, so
// the change shows with the next fill.
void HumanModel::SetPartStyle(int32_t side, int32_t which, int32_t value) {
    if (side < 0 || side > 1 || which < 0 || which > 2) {
        return;
    }
    KitRecord& kit = appearance_[side].kits[0];
    for (OutfitBlock* o : {&kit.outfield, &kit.keeper}) {
        (which == 0 ? o->partStyle1 : which == 1 ? o->partStyle2 : o->bodyStyle) = value;
    }
}

void HumanModel::SetKitStyle(int32_t side, int32_t word, int32_t value) {
    if (side < 0 || side > 1 || (word != 1 && word != 2)) {
        return;
    }
    KitRecord& kit = appearance_[side].kits[0];
    (word == 1 ? kit.style1 : kit.style2) = value;
    // Only a change of style2 after Build goes on, to make sure that the shorts tables of the
    // wanted uniforms exist. Before state 15 Build will create them anyway.
    if (word != 2 || state_ != 15) {
        return;
    }
    // Table() makes only the tables still missing.
    const int32_t* k = uniformIds_ + 6 * side;
    const int32_t* o = k + 3;
    for (int32_t s = 0; s < 18; ++s) {
        uint32_t* slot = tables_.slot[side][s];
        const int32_t number = numberIds_[18 * side + s];
        if (outfield_[side] != 0) {
            Table(slot[1], {o[1], number});
        }
        if (keeperWanted_[side] != 0) {
            Table(slot[4], {k[1], number});
        }
    }
}

// Puts an already registered texture into every table that shows the given part of the side's
// outfield uniform. An unknown id changes nothing.
void HumanModel::ReplaceUniformTexture(int32_t side, int32_t part, int32_t textureId) {
    if (side < 0 || side > 1 || part < 0 || part > 2 || gTextureManager == nullptr ||
        gTextureManager->Find(textureId) == nullptr) {
        return;
    }
    licensed_[side] = 0;
    // The tables may be in use by drawing already queued, so the GE has to finish before their
    // entries are overwritten.
    sceGeDrawSync(0);
    auto copy = [textureId](uint32_t table, uint32_t entry) {
        if (table != 0) {
            gTextureManager->CopyTextureObject(guest::toHost<TextureTable>(table), entry,
                                               textureId);
        }
    };
    const uint32_t* x = tables_.side[side];
    if (part == 0) {
        copy(x[2], 0);
        copy(x[4], 0);
    } else if (part == 2) {
        copy(x[3], 0);
    }
    if (part != 2) {
        // For shirt and shorts the part number is also the index of the player's table: 0 is shirt
        // with number, 1 shorts with number. Socks have no table per player. Entry 0 is the
        // uniform, so the number in entry 1 stays.
        for (int32_t s = 0; s < 18; ++s) {
            copy(tables_.slot[side][s][part], 0);
        }
    }
    // The copied texture brings its own palette state into the tables, so the colour ramps are
    // bound to the entries again.
    if (state_ == 15 && gPaletteSlots != nullptr) {
        BuildColourRamps(palettes_, paletteSize_);
    }
}

void HumanModel::ReplaceNumberTexture(int32_t side, int32_t textureId) {
    if (side < 0 || side > 1 || gTextureManager == nullptr ||
        gTextureManager->Find(textureId) == nullptr) {
        return;
    }
    sceGeDrawSync(0);
    for (int32_t s = 0; s < 18; ++s) {
        const uint32_t* slot = tables_.slot[side][s];
        // The number is the second texture of the shirt and shorts tables, the only one of the
        // number tables.
        for (int32_t k : {0, 1, 2, 3, 4, 5}) {
            if (slot[k] != 0) {
                gTextureManager->CopyTextureObject(guest::toHost<TextureTable>(slot[k]),
                                                   k == 2 || k == 5 ? 0 : 1, textureId);
            }
        }
    }
    if (state_ == 15 && gPaletteSlots != nullptr) {
        BuildNumberColours(palettes_, paletteSize_);
    }
}

// Loads the palettes that do not depend on number colours: pack entries 96 to 109 go to the large
// slots 60 to 73, and each side gets one small palette chosen by its shirt colours.
void HumanModel::BuildPalettes(uint8_t* palettes, uint32_t size) {
    for (int32_t n = 0; n < 14; ++n) {
        if (const uint8_t* e = PaletteEntry(palettes, size, 96 + n, 1)) {
            gPaletteSlots->SetLargeFromEntry(60 + n, e);
        }
    }
    if (const uint8_t* e = PaletteEntry(palettes, size, 110, 1)) {
        // The uniform slots 74 to 79 all start with entry 110. BuildColourRamps then overwrites
        // them for sides with an edited outfield uniform.
        for (int32_t n = 74; n <= 79; ++n) {
            gPaletteSlots->SetLargeFromEntry(n, e);
        }
    }
    for (int32_t side = 0; side < 2; ++side) {
        const OutfitBlock& o = appearance_[side].kits[kit_[side]].outfield;
        bool two = false;
        bool seven = false;
        bool allSet = true;
        for (int32_t c : o.shirtColours) {
            const int32_t g = ColourGroup(c);
            two = two || g == 2;
            seven = seven || g == 7;
            allSet = allSet && g != 0;
        }
        // Shirt colours 14, 49 and 21 are in groups 2, 7 and 3, which gives entry 3. With 1 in
        // place of 21 a colour of group 0 is present and the entry is 0. Group 2 without group 7
        // gives 2, and no group 2 at all gives 4.
        const uint32_t entry = two ? (seven ? (allSet ? 3 : 0) : 2) : 4;
        if (const uint8_t* e = PaletteEntry(palettes, size, entry, 16)) {
            gPaletteSlots->SetSmallColours(2 + side, e, 0, 16);
        }
    }
}

// Loads three number colours per side for outfield and keeper, and binds them to the number
// texture in each player's tables. Colour 0 is for the shirt, 1 for the table with the number
// alone and 2 for the shorts.
void HumanModel::BuildNumberColours(uint8_t* palettes, uint32_t size) {
    for (int32_t side = 0; side < 2; ++side) {
        const TeamAppearance& a = appearance_[side];
        const OutfitBlock& outfield = a.kits[kit_[side]].outfield;
        const OutfitBlock& keeper = a.kits[keeper_[side] == 1 ? 1 : 0].keeper;
        for (int32_t i = 0; i < 3; ++i) {
            // Colour palettes begin at pack entry 12, so the 84 colours occupy entries 12 to 95,
            // just below those used by BuildPalettes.
            const uint32_t first =
                12 + static_cast<uint32_t>(ColourIndex(outfield.numberColours[i]));
            const uint32_t second =
                12 + static_cast<uint32_t>(ColourIndex(keeper.numberColours[i]));
            if (const uint8_t* e = PaletteEntry(palettes, size, first, 16)) {
                // Four small slots belong to one colour: outfield of side 0 and 1, then keeper of
                // side 0 and 1. Colour 2 therefore uses 21, 22, 23 and 24, and the bind calls
                // below must follow the same numbering.
                gPaletteSlots->SetSmallColours(13 + 4 * i + side, e, 0, 16);
            }
            if (const uint8_t* e = PaletteEntry(palettes, size, second, 16)) {
                gPaletteSlots->SetSmallColours(15 + 4 * i + side, e, 0, 16);
            }
        }
        for (int32_t s = 0; s < 18; ++s) {
            const uint32_t* t = tables_.slot[side][s];
            auto bind = [](uint32_t table, int32_t i, int32_t slot) {
                if (WqTexture* x = TableEntry(table, i)) {
                    gPaletteSlots->BindSmall(x, slot);
                }
            };
            bind(t[0], 1, 13 + side);
            bind(t[2], 0, 17 + side);
            bind(t[1], 1, 21 + side);
            bind(t[3], 1, 15 + side);
            bind(t[5], 0, 19 + side);
            bind(t[4], 1, 23 + side);
        }
    }
    // The second texture of these two referee tables has no palette of its own. It shares slot 23,
    // the keeper shorts number colour of side 0, and slot 21 below is the outfield one, so
    // changing side 0's colours changes it too.
    if (WqTexture* x = TableEntry(tables_.referee[3], 1)) {
        gPaletteSlots->BindSmall(x, 23);
    }
    if (WqTexture* x = TableEntry(tables_.referee[4], 1)) {
        gPaletteSlots->BindSmall(x, 21);
    }
}

// Composes a palette for shirt, shorts and socks of an edited outfield uniform from its chosen
// colours and binds it to the tables. Sides without a wanted outfield uniform and licensed ones
// are passed over.
void HumanModel::BuildColourRamps(uint8_t* palettes, uint32_t size) {
    for (int32_t side = 0; side < 2; ++side) {
        if (outfield_[side] == 0 || licensed_[side] != 0) {
            continue;
        }
        const OutfitBlock& o = appearance_[side].kits[kit_[side]].outfield;
        const int32_t triples[3][3] = {{o.shirtColours[0], o.shirtColours[1], o.shirtColours[2]},
                                       {o.shortsColours[0], o.shortsColours[1], o.shortsColours[2]},
                                       {o.socksColours[0], o.socksColours[1], 0}};
        // The slot of side 0 for shirt, shorts and socks; side 1 has the one after it.
        static const int32_t kSlots[3] = {74, 76, 78};
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t abc[3] = {ColourIndex(triples[k][0]), ColourIndex(triples[k][1]),
                                    ColourIndex(triples[k][2])};
            const uint8_t* ramps[3] = {};
            bool ok = true;
            for (int32_t i = 0; i < 3; ++i) {
                // Colour c has its ramp at entry 110 + c and must bring at least 32 shades. If one
                // of the three is missing, the part keeps the palette it already has.
                ramps[i] = PaletteEntry(palettes, size, 110 + static_cast<uint32_t>(abc[i]), 32);
                ok = ok && ramps[i] != nullptr;
            }
            if (!ok) {
                static bool logged = false;
                LogOnce(logged, "a colour ramp is missing from the palette pack");
                continue;
            }
            const int32_t n = DataPack::GetEntrySize(palettes, static_cast<uint16_t>(110 + abc[0]));
            std::memset(scratch_, 0, sizeof(scratch_));
            // Starting from the first ramp's entry supplies the 16-byte palette header; the
            // colours behind it are overwritten below, and the copy is limited to 1024 bytes.
            std::memcpy(scratch_, ramps[0], n < 1024 ? static_cast<size_t>(n) : 1024);
            auto colour = [&ramps](int32_t r, int32_t i) {
                uint16_t c;
                std::memcpy(&c, ramps[r] + 16 + 2 * i, 2);
                return c;
            };
            for (int32_t i = 0; i < 32; ++i) {
                const uint16_t a = colour(0, i);
                const uint16_t b = colour(1, i);
                const uint16_t c = colour(2, i);
                // The six ramps go round the three colours with a mixture between neighbours, so
                // that the last one leads from c back to a. With 32 shades each they fill the
                // first 192 colours.
                const uint16_t six[6] = {a, Mix(a, b), b, Mix(b, c), c, Mix(c, a)};
                for (int32_t r = 0; r < 6; ++r) {
                    // A ramp is 32 colours of 2 bytes, so ramp 2 (plain b) starts at byte 16 + 64
                    // * 2 = 144.
                    std::memcpy(scratch_ + 16 + 64 * r + 2 * i, &six[r], 2);
                }
            }
            // The scratch palette holds 256 colours of 16 bits (5-6-5).
            const uint16_t count = 256;
            // The copied header describes the source ramp, so its format byte and its colour count
            // are adjusted to the composed palette before it is handed on.
            scratch_[4] = 0;
            std::memcpy(scratch_ + 12, &count, 2);
            gPaletteSlots->SetLargeColours(kSlots[k] + side, scratch_, 0, 256);
        }
        const uint32_t* x = tables_.side[side];
        for (uint32_t table : {x[2], x[4]}) {
            if (WqTexture* t = TableEntry(table, 0)) {
                gPaletteSlots->BindLarge(t, 74 + side);
            }
        }
        if (WqTexture* t = TableEntry(x[3], 0)) {
            gPaletteSlots->BindLarge(t, 78 + side);
        }
        for (int32_t s = 0; s < 18; ++s) {
            // Only entry 0, the uniform, gets the ramp palette; the number in entry 1 keeps the
            // one from BuildNumberColours.
            if (WqTexture* t = TableEntry(tables_.slot[side][s][0], 0)) {
                gPaletteSlots->BindLarge(t, 74 + side);
            }
            if (WqTexture* t = TableEntry(tables_.slot[side][s][1], 0)) {
                gPaletteSlots->BindLarge(t, 76 + side);
            }
        }
    }
}

// Drives the loading and, once it is finished, fills a part set for one person. Sides 0 and 1 are
// the teams and 2 is the referee. It returns 0 while loading, and also when the outfield or keeper
// uniform asked for was not wanted in Setup. A null partSet only moves the loading on.
int32_t HumanModel::Update(int32_t side, int32_t slot, HumanPartSet* partSet, int32_t isCaptain,
                           int32_t isKeeper, int32_t shadeIndex, int32_t skinTone) {
    if (StepLoad() == 0) {
        return 0;
    }
    const int32_t month = sim_state().date.month;
    // Month values 0, 1, 10 and 11 count as cold, except while sim_vsmatch_active() reports true,
    // when the flag is always 0.
    coldSeason_ = sim_vsmatch_active() ? 0 : (month < 2 || month > 9 ? 1 : 0);
    if (side < 0 || side > 2) {
        return 1;
    }
    if (side == 2) {
        if (refereeWanted_ == 0) {
            return 1;
        }
    } else if ((isKeeper == 0 && outfield_[side] == 0) ||
               (isKeeper != 0 && keeperWanted_[side] == 0)) {
        return 0;
    }
    if (partSet == nullptr) {
        return 1;
    }
    HumanPartPerson p;
    p.side = side;
    // A slot outside 0 to 17 uses the tables of slot 0, which keeps the index within the 18
    // players of a side.
    p.slot = slot >= 0 && slot < 18 ? slot : 0;
    p.captain = isCaptain;
    p.keeper = side == 2 ? 0 : isKeeper;
    p.shade = shadeIndex;
    p.skin = skinTone;
    p.coldSeason = coldSeason_;
    p.emblemFlag = emblemFlag_;
    if (side < 2) {
        const TeamAppearance& a = appearance_[side];
        // Keepers use the second kit's record only for code 1. Codes from 2 on read the first,
        // which is where ChooseUniforms put the neutral colours.
        const int32_t k = isKeeper != 0 ? (keeper_[side] == 1 ? 1 : 0) : kit_[side];
        const KitRecord& kit = a.kits[k];
        const OutfitBlock& o = isKeeper != 0 ? kit.keeper : kit.outfield;
        p.edited = licensed_[side] != 0 ? 0 : 1;
        p.partStyle1 = o.partStyle1;
        p.partStyle2 = o.partStyle2;
        p.bodyStyle = o.bodyStyle;
        p.kitStyle1 = kit.style1;
        p.kitStyle2 = kit.style2;
    }
    FillHumanPartSet(*partSet, tables_, p);
    return 1;
}

// Lets go of the file objects only. Registered textures, tables and the work area remain until
// Release and the destructor.
void HumanModel::ReleaseFiles() {
    Drop(modelFile_);
    for (int32_t side = 0; side < 2; ++side) {
        Drop(sheet_[side]);
        for (FileBase*& f : shirt_[side]) {
            Drop(f);
        }
        Drop(keeperFile_[side]);
        Drop(sponsor_[side]);
    }
    Drop(refereeFile_);
}

// Undoes loading and building but keeps the work area, the table memory and the emblem objects for
// another Setup; the destructor frees those. A second call finds no files or ids left to release.
void HumanModel::Release() {
    ReleaseFiles();
    if (tableUsed_ != 0) {
        // If tables were built, queued drawing may still refer to them, so the GE has to finish
        // before they are forgotten and their textures unregistered.
        sceGeDrawSync(0);
    }
    std::memset(&tables_, 0, sizeof(tables_));
    tableUsed_ = 0;
    palettes_ = nullptr;
    paletteSize_ = 0;
    if (gTextureManager != nullptr) {
        auto drop = [](int32_t* ids, int32_t n) {
            for (int32_t i = 0; i < n; ++i) {
                if (ids[i] >= 0) {
                    gTextureManager->Unregister(ids[i]);
                }
                ids[i] = -1;
            }
        };
        drop(baseIds_, 8);
        drop(uniformIds_, 12);
        drop(refereeIds_, 3);
        drop(numberIds_, 36);
        drop(sponsorIds_, 2);
    }
    for (TeamEmblemTextureL* e : emblems_) {
        if (e != nullptr) {
            e->Release();
        }
    }
    emblemLoading_[0] = emblemLoading_[1] = 0;
    // These places may lie in a buffer handed in through SetShirtNumbers. Forgetting them lets the
    // next CutWorkArea assign them in the work area when the numbers come with Setup.
    slots_[kSheetA] = slots_[kSheetB] = nullptr;
    setUp_ = 0;
}

// Only the player's id is kept, not the record, so master need not outlive the call; null stores
// -1, the same value Setup starts with.
void HumanModel::Pose(const PlayerMaster* master, int32_t flag) {
    posedPlayer_ = master != nullptr ? master->player_id : -1;
    poseFlag_ = flag;
}
