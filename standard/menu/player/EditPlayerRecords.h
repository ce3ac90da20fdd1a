#pragma once
// The edited players as the edited player list reads them: the 18,112-byte record of the saved
// list "PLED.DAT" (squad member, master record, photo block) that also opens each 64,192-byte
// downloaded package, and the checks every record passes before it is listed. Both come from
// outside (a save file on removable storage, a download): a record is listed only with a valid
// player id, a position 0..12 and a nationality 0..125; its name is cut to 18 units and ended,
// its master record's index fields and face bytes are brought into their ranges.
// Module of the player management menus; it uses the season data's record layouts.
#include <cstddef>
#include <cstdint>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_types.h"

struct EditPlayerSaveRecord {
    SquadMember member;
    EditPlayerRecord record;
    uint8_t reserved700[4];
    uint8_t photo[kSimEditPhotoBytes];
};
static_assert(sizeof(EditPlayerSaveRecord) == 18112);
static_assert(offsetof(EditPlayerSaveRecord, record) == 440);
static_assert(offsetof(EditPlayerSaveRecord, photo) == 704);
static_assert(offsetof(EditPlayerPackage, face) == sizeof(EditPlayerSaveRecord));

constexpr int32_t kEditListMaxRecords = 50;

// Why a record is refused; kEditRecordOk when it may be listed.
enum EditRecordCheck : int32_t {
    kEditRecordOk = 0,
    kEditRecordEmpty = 1,  // no valid player id (an unused place of the list)
    kEditRecordBadPosition = 2,
    kEditRecordBadNationality = 3,
};

// Checks one record in place, mending the name, the index fields and the face bytes.
EditRecordCheck CheckEditPlayerRecord(EditPlayerSaveRecord& r);

// The listable records of a saved list image of `bytes` bytes (at most 50 records are read), in
// order, into out[50]; a refused record other than an empty place is logged. Their number.
int32_t CollectSavedEditPlayers(uint8_t* image, uint32_t bytes, EditPlayerSaveRecord** out);
// The same for `count` downloaded packages in a buffer of `bytes` bytes (64,192 apart).
int32_t CollectDownloadedEditPlayers(uint8_t* buffer, uint32_t bytes, int32_t count,
                                     EditPlayerSaveRecord** out);
