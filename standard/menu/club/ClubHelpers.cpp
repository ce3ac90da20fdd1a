#include "standard/menu/club/ClubHelpers.h"

#include <cstring>

#include "standard/menu/club/PackMessages.h"
#include "standard/menu/club/PersonnelQueries.h"
#include "standard/menu/player/MemberRecord.h"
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
constexpr uint32_t kFlagAlwaysListed = 0x800;
constexpr uint32_t kFlagsNotListed = 0x1000 | 0x2000 | 0x4000 | 0x10000000;

const char16_t* TextOf(const void* data, uint32_t size, int32_t id) {
    const MessageTable table(data, size);
    return MessageTableGetTextOrBlank(table, id);
}

}  // namespace

int32_t SortMembersByLine(MemberRecord* out, const MemberRecord* in, int32_t count) {
    return SortMemberRecordsByPosition(out, in, kMaxMembers,
                                       count > kMaxMembers ? kMaxMembers : count);
}

const char16_t* InfoTextById(int32_t id) {
    const FileBase* file = FileGetById(kInfoTextFile);
    if (file == nullptr || file->GetData() == nullptr) {
        return u"";
    }
    return TextOf(file->GetData(), static_cast<uint32_t>(file->GetSize()), id);
}

bool TraitListContains(const int32_t* traits, int32_t id) {
    if (traits == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < 5; ++i) {
        if (traits[i] == id) {
            return true;
        }
    }
    return false;
}

const char16_t* ConferenceText(int32_t id) {
    return ConferenceTableText(kConferenceEntry,
                               id < 0 ? 0 : (id > kConferenceLastId ? kConferenceLastId : id));
}

const char16_t* ConferenceTableText(int32_t entry, int32_t id) {
    const MessageTable table = ConferenceTable(entry);
    return table.IsNull() ? u"" : MessageTableGetTextOrBlank(table, id);
}

MessageTable ConferenceTable(int32_t entry) {
    return entry < 0 ? MessageTable()
                     : PackMessageTable(FileGetById(kConferenceFile), static_cast<uint32_t>(entry));
}

int32_t FractionGrade(float x) {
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

int32_t AffordabilityCode(const ListedPlayerEntry& entry) {
    const int32_t funds = sim_state().own.funds;
    if (sim_instalment_allowed(entry.price)) {
        return funds >= entry.price ? kAffordEither : kAffordInstalmentsOnly;
    }
    return funds >= entry.price ? kAffordAtOnceOnly : kAffordNever;
}

int32_t BuildListedPlayer(ListedPlayerRecord& record, const ListedPlayerEntry& entry,
                          bool fromPool) {
    std::memset(&record, 0, sizeof record);
    if (fromPool) {
        if (const FreeAgentEntry* pool = sim_free_agent_entry(entry.player_id)) {
            sim_build_member_from_pool(record.member, *pool);
        }
        record.club_id = 0;
    } else {
        record.club_id = entry.club_id;
        if (const RosterEntry* roster = sim_club_roster_entry(entry.club_id, entry.player_id)) {
            sim_build_member_from_roster(record.member, entry.club_id, *roster);
        }
    }
    record.terms[0] = entry.kind;
    record.terms[1] = entry.price;
    record.terms[2] = entry.last;
    record.entry = entry;
    record.mark = AffordabilityCode(entry) == kAffordNever && entry.kind == 2 ? 1 : 0;
    if ((record.member.flags & kFlagAlwaysListed) != 0) {
        record.mark = 1;
        return 1;
    }
    if ((record.member.flags & kFlagsNotListed) == 0) {
        return 1;
    }
    std::memset(&record, 0, sizeof record);
    return 0;
}
