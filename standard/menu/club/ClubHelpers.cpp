/*
 * Wraps text lookups, small classifications and the listed-player conversion for other menus. The
 * text functions find their file at each call and return blank text when it is not loaded, so
 * callers need no null check. The conference functions build on one another: ConferenceText clamps
 * the id, ConferenceTableText handles the null table and ConferenceTable packs the entry. The two
 * listed-player functions both convert the season data's entry to a PlayerSearchResult before
 * handing it on.
 */
#include "standard/menu/club/ClubHelpers.h"

#include <cstring>

#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/PersonnelQueries.h"
#include "standard/menu/player/MemberRecord.h"
#include "standard/menu/player/ScheduleTarget.h"
#include "standard/sim/sim_contract.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/MessageTexts.h"

namespace {

constexpr int32_t kInfoTextFile = 335;
constexpr int32_t kConferenceFile = 420;
constexpr int32_t kConferenceEntry = 3;
constexpr int32_t kConferenceLastId = 138;
constexpr int32_t kMaxMembers = 23;

const char16_t* TextOf(const void* data, uint32_t size, int32_t id) {
    const MessageTable table(data, size);
    return MessageTableGetTextOrBlank(table, id);
}

}  // namespace

int32_t SortMembersByLine(MemberRecord* out, const MemberRecord* in, int32_t count) {
    // The capacity and the clamped count are both bounded by 23, so a longer input is cut and its
    // later members are ignored.
    return SortMemberRecordsByPosition(out, in, kMaxMembers,
                                       count > kMaxMembers ? kMaxMembers : count);
}

const char16_t* InfoTextById(int32_t id) {
    const FileBase* file = FileGetById(kInfoTextFile);
    // A file can be known without having its data yet, so both are tested.
    if (file == nullptr || file->GetData() == nullptr) {
        return u"";
    }
    return TextOf(file->GetData(), static_cast<uint32_t>(file->GetSize()), id);
}

bool TraitListContains(const int32_t* traits, int32_t id) {
    if (traits == nullptr) {
        return false;
    }
    // Exactly five entries are read, so the array behind the pointer must hold at least five.
    for (int32_t i = 0; i < 5; ++i) {
        if (traits[i] == id) {
            return true;
        }
    }
    return false;
}

const char16_t* ConferenceText(int32_t id) {
    // Ids outside the range take the nearest end: -4 reads text 0 and 200 reads text 138.
    return ConferenceTableText(kConferenceEntry,
                               id < 0 ? 0 : (id > kConferenceLastId ? kConferenceLastId : id));
}

const char16_t* ConferenceTableText(int32_t entry, int32_t id) {
    const MessageTable table = ConferenceTable(entry);
    return table.IsNull() ? u"" : MessageTableGetTextOrBlank(table, id);
}

MessageTable ConferenceTable(int32_t entry) {
    // Negative entries are refused before the cast, which would turn -1 into 4294967295.
    return entry < 0 ? MessageTable()
                     : PackMessageTable(FileGetById(kConferenceFile), static_cast<uint32_t>(entry));
}

int32_t FractionGrade(float x) {
    // The double constants decide the edges. 0.1f widens to slightly more than 0.1 and grades 1,
    // while 0.7f widens to slightly less than 0.7 and grades 3. 0.5 is exact in both types, so it
    // can be compared as a float.
    const double wide = x;
    if (wide < 0.1) {
        return 0;
    }
    if (wide < 0.3) {
        return 1;
    }
    if (x < 0.5f) {
        return 2;
    }
    return wide < 0.7 ? 3 : 4;
}

int32_t CountPendingOffers() {
    return CheckOfferPendingCount();
}

namespace {

// The season data's listed-player entry is the list-up's record.
PlayerSearchResult AsRecord(const ListedPlayerEntry& entry) {
    // The byte copy relies on equal sizes; a change to one struct alone stops the build here.
    static_assert(sizeof(ListedPlayerEntry) == sizeof(PlayerSearchResult));
    PlayerSearchResult record;
    std::memcpy(&record, &entry, sizeof record);
    return record;
}

}  // namespace

int32_t AffordabilityCode(const ListedPlayerEntry& entry) {
    return ScheduleTargetClass(AsRecord(entry));
}

int32_t BuildListedPlayer(ListedPlayerRecord& record, const ListedPlayerEntry& entry,
                          bool fromPool) {
    // Cleared before the lookup, so the early return leaves no old data in the record.
    std::memset(&record, 0, sizeof record);
    PlayerListEntry row;
    if (!ScheduleTargetEntry(row, AsRecord(entry), fromPool)) {
        return 0;
    }
    record.member = row.member;
    record.club_id = row.club_id;
    record.terms[0] = row.offer_state;
    record.terms[1] = row.value;
    record.terms[2] = row.reserved452;
    // The row carries the original entry as raw bytes in this field, and they are copied back into
    // a typed entry. The field must hold at least the entry's 20 bytes.
    std::memcpy(&record.entry, row.reserved456, sizeof record.entry);
    record.mark = row.unavailable;
    return 1;
}
