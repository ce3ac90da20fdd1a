#pragma once
// Play records: 21 records of fixed layout inside the game-information save area (record 0 is
// the player's). Events go at the head of a history of the last 20; some also count into
// per-group counters.
#include <cstddef>
#include <cstdint>

struct BmPlayRecord {
    char name[32];
    uint8_t unused0[24];
    int32_t markers[20];  // kBmPlayRecordMarker in a used slot, 0 in a free one
    uint8_t unused3[4];
    int16_t values[20];
    int8_t types[20];
    uint16_t counter;
    uint8_t unused1[132];
    int16_t groupCounts[11];  // groups 0-9 by event type, 10 for flagged events
    uint8_t unused2[268];
};
static_assert(sizeof(BmPlayRecord) == 624);
static_assert(offsetof(BmPlayRecord, markers) == 56 && offsetof(BmPlayRecord, values) == 140 &&
              offsetof(BmPlayRecord, types) == 180 && offsetof(BmPlayRecord, counter) == 200 &&
              offsetof(BmPlayRecord, groupCounts) == 334);

constexpr int kBmPlayRecordCount = 21;
constexpr int kBmPlayHistory = 20;
constexpr int32_t kBmPlayRecordMarker = 20100101;
constexpr uint32_t kBmPlayRecordsSize = kBmPlayRecordCount * sizeof(BmPlayRecord);  // 13,104

class BmPlayRecords {
  public:
    BmPlayRecords();
    virtual ~BmPlayRecords();
    BmPlayRecords(const BmPlayRecords&) = delete;
    BmPlayRecords& operator=(const BmPlayRecords&) = delete;

    BmPlayRecord* Get(int index) const;
    const uint32_t* TagWord() const { return &tag_; }

  private:
    friend void BmPlayRecordsBind(BmPlayRecords* records, void* area);
    uint32_t tag_;
    BmPlayRecord* entries_[kBmPlayRecordCount] = {};
};

extern BmPlayRecords* g_pBmPlayRecords;

// The event group of a type (-1: not counted).
int BmPlayRecordsGroupOf(int32_t type);
// Where the number of joined network members comes from (types 9-13 record it); none: 0.
void BmPlayRecordsSetMemberStateSource(int32_t (*memberState)(int member));

int BmPlayRecordsAddEvent(int32_t type, int32_t value);
void BmPlayRecordsCount(int32_t type, int flagged);
void BmPlayRecordsIncrement();
// Copies the player's name (32 bytes at offset 8 of the save area) into record 0.
void BmPlayRecordsSetName(BmPlayRecords* records, const void* saveArea);
void BmPlayRecordsBind(BmPlayRecords* records, void* area);
