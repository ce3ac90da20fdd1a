#pragma once
// The sortie of a battle: the mission's placement points, the shared sortie table the briefing
// (product 45) and the placement screen (product 46) work on, the placement counters, the
// category-5 battle command packet both screens exchange, and the rules of who may field which
// unit where. The briefing applies place and release commands here; the placement screen only
// reads the table and sends commands.
#include <cstddef>
#include <cstdint>

#include "tarn/slg/core/network/NetworkPacket.h"

class BmMember;

// A placement point of the mission.
struct BmPlacementPoint {
    int8_t influence = -1;
    int32_t pointId = 0;
    int32_t fixedUnitId = -1;  // a unit the mission puts here, or -1
    int32_t unitId = -1;       // the unit placed here, or -1
    uint8_t ownerInfluence = 255;
    uint8_t flags = 0;  // bit 1 while a unit is placed
    int8_t area = 0;
    float position[4] = {};

    bool IsFixed() const { return fixedUnitId >= 0; }
    void Free() {
        unitId = -1;
        ownerInfluence = 255;
        flags = uint8_t(flags & ~2u);
    }
};

// The placement points of the current battle (at most 13), loaded from the battle's sortie
// records when the briefing fills its table.
struct SlgIfPlacementPoints {
    static constexpr int32_t kMax = 13;
    static BmPlacementPoint points[kMax];
    static int32_t count;
    static void Clear();
    // From the battle's sortie records: point id, influence, area and position; a record whose
    // member was looked up by the mission holds that member as its fixed unit.
    static void LoadFromBattle();
};

// The mission's sortie set-up: the member setting (250 fixed members), the five characters and
// the vehicle whose sortie the player may not change (entries below 0 match nothing), the
// barred-class bits, the two points that take a vehicle, and the category value that restricts
// the return to the title. Everything is -1/0 (nothing required, nothing barred) by default.
struct SlgIfSortieSetup {
    int32_t memberSetting = 0;
    int32_t characters[5] = {-1, -1, -1, -1, -1};
    int32_t vehicle = -1;
    uint8_t barredClasses = 0;
    int32_t vehiclePoints[2] = {-1, -1};
    int16_t category = 0;
    // The briefing's settings: 1 makes the initial per-player value 0 rather than 2; nonzero
    // allows the return to the title in every mission.
    int32_t zeroValueSetting = 0;
    int32_t titleAllowed = 0;

    static SlgIfSortieSetup& Current();
    static void Reset() { Current() = SlgIfSortieSetup(); }
};

// The battle command packet of category 5 (32 bytes, little endian).
struct SlgIfCommandPacket {
    static constexpr uint8_t kCategory = 5;
    static constexpr uint8_t kId = 0;
    static constexpr uint32_t kSize = 32;
    // Sub-commands.
    static constexpr int16_t kPlace = 0;
    static constexpr int16_t kRelease = 1;
    static constexpr int16_t kPresent = 2;
    static constexpr int16_t kAllPresent = 3;
    static constexpr int16_t kStart = 4;
    static constexpr int16_t kReady = 5;
    static constexpr int16_t kTitle = 6;
    static constexpr int16_t kValue = 7;

    SlgNetCmdHeader header;  // the sender byte is the sending member's id
    int16_t subCommand;
    int16_t target;  // product 45 or 46
    int32_t entry;   // entry within the area group; the player index (2), the value (7)
    int16_t unit;
    int8_t influence;
    uint8_t reserved19;
    int8_t area;
    uint8_t reserved21[11];

    // A zeroed packet of this kind for `target` with the own member id as sender.
    static SlgIfCommandPacket Make(int16_t subCommand, int16_t target);
};
static_assert(sizeof(SlgIfCommandPacket) == 32);
static_assert(offsetof(SlgIfCommandPacket, subCommand) == 8 &&
              offsetof(SlgIfCommandPacket, target) == 10 &&
              offsetof(SlgIfCommandPacket, entry) == 12 &&
              offsetof(SlgIfCommandPacket, unit) == 16 &&
              offsetof(SlgIfCommandPacket, influence) == 18 &&
              offsetof(SlgIfCommandPacket, area) == 20);

struct SortieEntry {
    BmPlacementPoint* point;
    int32_t vehiclePoint;
};
struct SortieGroup {
    int32_t present;
    int32_t count;
    SortieEntry entries[10];
};

struct SortieTable {
    static constexpr int32_t kGroups = 5;
    static constexpr int32_t kEntries = 10;
    static SortieGroup groups[kGroups];
    static int32_t ownPlacedCount;
    static int32_t placedCount;
    static int32_t readyCount;

    // All words 0 (the counters too, except the ready count).
    static void Clear();
    // Clears the table and both placed counts and fills them from the placement points.
    static void Fill();
    static SortieEntry* GetEntry(int32_t area, int32_t entry);
    // The entry holding `unit` for `influence`: the record, its running position among the
    // entries of that influence and its entry index; null, -1 and -1 when none.
    static BmPlacementPoint* FindPointOfUnit(int32_t unit, int32_t influence, int32_t* position,
                                             int32_t* entry);
    // Applies a checked place or release command; 1 when it was passed on.
    static int Apply(const SlgIfCommandPacket& packet, int closed);
};

// The own player's influence (-1 without an own player entry).
int32_t SlgIfGetOwnInfluence();
// The player index (0..3) of the player entry commanding `influence`, -1 when none.
int32_t SlgIfFindPlayerIndexByInfluence(int32_t influence);
// Whether the own member leads the match (true offline).
int SlgIfIsMatchLeader();
// Members of the current match (1 without one).
int32_t SlgIfGetMatchMemberCount();
// The current mission's kind (word 0 of its record; 0 without one).
int32_t SlgIfGetMissionKind();

// Checks a received category-5 packet of `length` bytes and makes it safe to apply: the size
// and kind must match, the acting influence is the transport sender's own unless the sender
// leads the match, a place or release must name an area 0..4 and an entry of that group, a
// present command a player index 0..3, and a value is clamped to -3..3. 0: drop it.
int SlgIfCheckCommandPacket(SlgIfCommandPacket* packet, uint32_t length);
// The receive handler of category-5 packets: checked, then handed as message 114 (the packet in
// `value.p`) to its target product 45 or 46. 1 when delivered.
int SlgIfReceiveCommandPacket(SlgNetCmdHeader* packet);
