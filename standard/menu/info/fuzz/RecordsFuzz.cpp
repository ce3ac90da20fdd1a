// Feeds arbitrary bytes to the season data the club records and the magazine read: the season
// record ring and its index, the club history (competition records, hall of fame, ranking
// tables, totals) and the date and live league block the magazine composes from. The
// chronicle's, records' and magazine's builders must stay inside their tables whatever the
// bytes, and the same bytes must compose the same issue.
#include <cstdint>
#include <cstring>
#include <vector>

#include "standard/menu/event/HallOfFameRules.h"
#include "standard/menu/info/ClubRecordRules.h"
#include "standard/menu/info/MagazineIssue.h"
#include "standard/menu/info/MagazinePages.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "tools/fuzzdriver/FuzzSeeds.h"
#include "tools/simtables/SimTables.h"

namespace {

// The storage is declared as 32-bit words, so it is aligned for them, while the capacity is a byte
// count; hence the division by 4 here and the undivided kSimArchiveCapacity in the load call.
std::vector<uint32_t> gArchive(kSimArchiveCapacity / 4);
// Results end in this volatile, so the compiler cannot drop the calls that produced them.
volatile int gSink;

// Builds the default world's archive and the work area once per process, as every input calls this
// first. A second run would clear the season state and load the archive again for each input.
void setUp() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    sim_state_clear();
    const std::vector<uint8_t> gz = simtables::buildArchive(simtables::defaultWorld());
    sim_archive_load(kSimResidentSlot, gArchive.data(), kSimArchiveCapacity, gz.data(),
                     static_cast<uint32_t>(gz.size()));
    sim_work_alloc();
}

// Takes the next block from the input and moves both cursor references on. With 30 bytes left and
// a block of 100, the first 30 bytes are written, the rest of the block keeps its contents, and
// later calls copy nothing.
void copyInto(void* to, size_t bytes, const uint8_t*& data, size_t& n) {
    const size_t k = n < bytes ? n : bytes;
    std::memcpy(to, data, k);
    data += k;
    n -= k;
}

void readRecords() {
    uint32_t sum = 0;
    // The sum is unsigned, so arbitrary values may wrap without undefined behaviour; only the fact
    // that each result is read matters.
    auto add = [&sum](int64_t v) { sum += static_cast<uint32_t>(v); };
    for (int32_t n = 0; n < 50; ++n) {
        const MonthRecord& r = *sim_month_record_ago(n);
        add(RecordLeagueKind(r));
        add(RecordLeagueBlock(r)[0]);
        add(RecordTheme(r));
        add(RecordSeasonPlayer(r));
        add(RecordResultClass(r));
        const AwardMessage m = RecordAwardMessage(r);
        add(m.first);
        add(m.second);
        for (int32_t k = 0; k < 11; ++k) {
            // The starter index is a raw input byte, so a null member is an accepted answer and
            // counts as 0.
            const SeasonHistoryEntry* e = RecordMember(r, r.starters[k]);
            add(e != nullptr ? e->counts[1] : 0);
        }
        int32_t listed[7];
        const int32_t count = RecordListedCompetitions(r, listed);
        if (count > 7) {
            __builtin_trap();
        }
        add(ThemePhoto(RecordTheme(r)));
        add(ThemePhotoLine(RecordTheme(r)));
        // A negative index means the record has no season player, so it is tested before it is
        // used on the entries.
        if (RecordSeasonPlayer(r) >= 0) {
            add(PlayerCommentCode(r.entries[RecordSeasonPlayer(r)].player_id));
        }
    }
    for (int32_t kind = 0; kind < 3; ++kind) {
        const CompetitionPair* pairs = nullptr;
        const int32_t count = CompetitionPairsOf(kind, &pairs);
        for (int32_t i = 0; i < count; ++i) {
            const CompetitionDetail d = CompetitionDetailOf(pairs[i]);
            add(d.entries);
            add(d.titleSeason);
            add(d.history);
        }
    }
    const TotalsPages t = TotalsPagesOf();
    for (int32_t p = 0; p < 6; ++p) {
        const int32_t next = TotalsPageMove(t, p, 1, true);
        if (next < 0 || next > 5) {
            __builtin_trap();
        }
        add(TotalsCapped(sim_league_totals(p).home_wins));
    }
    const int32_t members = HallOfFameCount();
    if (members < 0 || members > 50 || HallOfFamePages(members) > 5) {
        __builtin_trap();
    }
    // The years probe both ends: none and one, the two values around the limit of 50 rows, and the
    // largest 16-bit value.
    for (int32_t y : {0, 1, 49, 50, 65535}) {
        const ChronicleBlocks b = ChronicleBlocksOf(y);
        if (b.cells < 1 || b.cells > 10 || ChronicleRowCount(y) > 50) {
            __builtin_trap();
        }
    }
    add(ClubRecordMusic());
    gSink = static_cast<int>(sum);
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    for (uint8_t month = 0; month < 12; month += 3) {
        std::vector<uint8_t> s(4096, 0);
        s[0] = 2;      // year
        s[2] = month;  // month
        s[3] = 1;      // week
        // Same formula as month * 8 + week * 2 with week 1: month 3 gives 26, month 9 gives 74.
        s[5] = static_cast<uint8_t>(month * 8 + 2);
        s[12] = 3;  // ring index
        // A season record with a snapshot player and starters.
        s[100] = 101;
        s[105] = 20;
        for (int i = 0; i < 11; ++i) {
            s[16 + 676 + i] = static_cast<uint8_t>(i == 0 ? 0 : 255);
        }
        seeds.push_back(s);
    }
    return seeds;
}

// Bytes 0 to 15 are the header: the date, the ring index at 12 and the magazine word at 13. The
// body from 16 on fills history, season statistics and league block 0 in that order; the seeds
// depend on this layout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    if (size < 16) {
        return 0;
    }
    SeasonState& s = sim_state();
    std::memcpy(&s.date, data, sizeof s.date);
    s.own.history_index = data[12];
    s.magazine_word = data[13];
    const uint8_t* body = data + 16;
    size_t n = size - 16;
    copyInto(s.own.history, sizeof s.own.history, body, n);
    copyInto(s.own.season_stats, sizeof s.own.season_stats, body, n);
    copyInto(sim_league_block_at(0), sizeof(LeagueBlock), body, n);
    readRecords();
    MagazineIssue a;
    MagazineIssue b;
    ComposeMagazineIssue(&a);
    ComposeMagazineIssue(&b);
    // Both issues are composed from the same unchanged state, so a differing count or cover means
    // the result depends on something else.
    if (a.count < 1 || a.count > 11 || a.count != b.count || a.coverPicture != b.coverPicture ||
        a.coverPicture < 0 || a.coverPicture > 23) {
        __builtin_trap();
    }
    for (int32_t kind = 0; kind < 29; ++kind) {
        int32_t items[5];
        if (MagazineSubIndexItems(kind, items) > 5) {
            __builtin_trap();
        }
    }
    CompeInfoTable t;
    BuildLeagueForecast(&t);
    gSink = t.league.current[0].wins;
    return 0;
}
