/*
 * Holds the tables that translate sound ids and the linear searches over them. The tables end in a
 * row with id -1, where the searches stop, so -1 itself is never found. Effects, music and voices
 * are generated at compile time from ranges. Only the sheet table changes at run time: its state
 * and reference count are updated through BmSound, and FindSe reads the state to decide whether an
 * effect may play.
 */
#include "tarn/yq/sound/BmSoundTables.h"

#include <array>
#include <cstdarg>
#include <cstdio>

#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

// Only sheet 0 carries the resident flag. State and reference count start at 0, which is
// kBmSheetNotLoaded.
constexpr BmSeSheetRow kSheets[kBmSheetRows + 1] = {
    {0, 0, 0, 0, 1, 0, 0, "tn_se_sheet_0000.psb"},
    {100, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0100.psb"},
    {200, 0, 0, 0, 0, 0, 0, "tn_se_sheet_0200.psb"},
    {300, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0300.psb"},
    {301, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0301.psb"},
    {400, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0400.psb"},
    {700, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0700.psb"},
    {899, 0, 2, 0, 0, 0, 0, "tn_se_sheet_0899.psb"},
    {-1, 0, 0, 0, 0, 0, 0, nullptr},
};

// The writable working copy. FindSheet returns pointers into it, and they stay valid across
// BmResetSheetTable, which overwrites the rows in place.
BmSeSheetRow g_sheets[kBmSheetRows + 1] = {
    kSheets[0], kSheets[1], kSheets[2], kSheets[3], kSheets[4],
    kSheets[5], kSheets[6], kSheets[7], kSheets[8],
};

// Cue ranges of each sheet, in table order.
struct CueRange {
    int32_t sheet;
    int32_t first;
    int32_t last;
};
// Both ends are inclusive. Sheet 899 needs two entries because cue 4 has no row. The lengths add
// up to 242, which must equal kBmSeRows.
constexpr CueRange kCueRanges[] = {
    {0, 1, 14},   {100, 2, 6}, {200, 1, 32}, {300, 1, 74}, {301, 1, 64},
    {400, 1, 22}, {700, 1, 3}, {899, 1, 3},  {899, 5, 29},
};

constexpr std::array<BmSeRow, kBmSeRows + 1> makeSeTable() {
    std::array<BmSeRow, kBmSeRows + 1> rows{};
    int n = 0;
    for (const CueRange& r : kCueRanges)
        for (int32_t cue = r.first; cue <= r.last; ++cue)
            rows[n++] = {r.sheet * 1000 + cue, r.sheet, 0};
    rows[n] = {-1, 0, 0};
    return rows;
}
constexpr std::array<BmSeRow, kBmSeRows + 1> kSe = makeSeTable();
// Catches ranges that fall short of kBmSeRows. Ranges that exceed it already fail to compile,
// because the constant evaluation would index past the array.
static_assert(kSe[kBmSeRows - 1].id == 899029 && kSe[kBmSeRows].id == -1);

// File numbers run without gaps while the ids do not: stream 21 is file 2.
constexpr BmStreamRow kStreams[kBmStreamRows + 1] = {
    {3, 0, 0},  {4, 1, 0},  {21, 2, 0}, {22, 3, 0}, {23, 4, 0},
    {24, 5, 0}, {25, 6, 0}, {31, 7, 0}, {-1, 0, 0},
};

constexpr std::array<int32_t, kBmBgmRows + 1> makeBgmTable() {
    std::array<int32_t, kBmBgmRows + 1> ids{};
    for (int i = 0; i < kBmBgmRows; ++i)
        ids[i] = i + 1;
    ids[kBmBgmRows] = -1;
    return ids;
}
constexpr std::array<int32_t, kBmBgmRows + 1> kBgm = makeBgmTable();

// Voice ids are 800000000 + scene * 1000 + line * 10, in the archive's file order: scenes 101
// and 102, then 230 more spread evenly up to 7384, each with lines 1 and 2, and scene 7385 with
// line 1 alone.
constexpr std::array<BmVoiceRow, kBmVoiceRows + 1> makeVoiceTable() {
    std::array<BmVoiceRow, kBmVoiceRows + 1> rows{};
    int n = 0;
    for (int32_t i = 0; i < 232; ++i) {
        // Multiplying before the integer division spreads the rounding: i = 1 gives 102, i = 2
        // gives 102 + 7282 / 230 = 133, and i = 231 lands exactly on 7384.
        const int32_t scene = i == 0 ? 101 : 102 + (i - 1) * 7282 / 230;
        for (int32_t line = 1; line <= 2; ++line, ++n)
            rows[n] = {800000000 + scene * 1000 + line * 10, n, 0};
    }
    // The 232 scenes above fill rows 0 to 463, so this last voice is file 464.
    rows[n] = {807385010, n, 0};
    rows[n + 1] = {-1, 0, 0};
    return rows;
}
constexpr std::array<BmVoiceRow, kBmVoiceRows + 1> kVoices = makeVoiceTable();
static_assert(kVoices[kBmVoiceRows - 1].id == 807385010 && kVoices[kBmVoiceRows].id == -1);

}  // namespace

void BmSoundLogError(const char* format, ...) {
    // Longer messages are cut to 159 characters and stay terminated.
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    YqLogWrite(text, 2);
}

BmSeSheetRow* BmSheetTable() {
    return g_sheets;
}

const BmSeRow* BmSeTable() {
    return kSe.data();
}

const BmStreamRow* BmStreamTable() {
    return kStreams;
}

const BmVoiceRow* BmVoiceTable() {
    return kVoices.data();
}

const int32_t* BmBgmTable() {
    return kBgm.data();
}

void BmResetSheetTable() {
    // Includes the end row, so the searches keep their stop mark.
    for (int i = 0; i <= kBmSheetRows; ++i)
        g_sheets[i] = kSheets[i];
}

BmSeSheetRow* BmSound::FindSheet(int32_t sheet) {
    for (BmSeSheetRow* row = g_sheets; row->id != -1; ++row)
        if (row->id == sheet)
            return row;
    return nullptr;
}

const BmSeRow* BmSound::FindSe(int32_t id) {
    const BmSeRow* found = nullptr;
    for (const BmSeRow* row = kSe.data(); row->id != -1; ++row) {
        if (row->id == id) {
            found = row;
            break;
        }
    }
    if (found == nullptr) {
        BmSoundLogError("[BmSound] error: SE id %d is not exist, cannot play.\n", id);
        return nullptr;
    }
    const BmSeSheetRow* sheet = FindSheet(found->sheet);
    // A sheet that is still loading is refused as well. Both refusals return null, and only the
    // logged text tells them apart.
    if (sheet == nullptr || sheet->state != kBmSheetResident) {
        BmSoundLogError(
            "[BmSound] error: SE id %d is not residence, not loading pertinent "
            "sound block.\n",
            id);
        return nullptr;
    }
    return found;
}

const int32_t* BmSound::FindBgm(int32_t id) {
    for (const int32_t* row = kBgm.data(); *row != -1; ++row)
        if (*row == id)
            return row;
    return nullptr;
}

void BmSound::SetSheetState(int32_t sheet, int32_t state) {
    // An unknown sheet is ignored without a log line.
    if (BmSeSheetRow* row = FindSheet(sheet))
        row->state = state;
}

int32_t BmSound::AddSheetRef(int32_t sheet) {
    BmSeSheetRow* row = FindSheet(sheet);
    return row != nullptr ? ++row->refCount : 0;
}

int32_t BmSound::ReleaseSheetRef(int32_t sheet) {
    BmSeSheetRow* row = FindSheet(sheet);
    if (row == nullptr)
        return 0;
    // A surplus release stays at 0, so the next AddSheetRef gives 1 again.
    if (row->refCount > 0)
        --row->refCount;
    return row->refCount;
}

int32_t BmSound::GetSheetRef(int32_t sheet) {
    const BmSeSheetRow* row = FindSheet(sheet);
    return row != nullptr ? row->refCount : 0;
}

const BmStreamRow* BmVoice::FindStream(int32_t id) {
    for (const BmStreamRow* row = kStreams; row->id != -1; ++row)
        if (row->id == id)
            return row;
    return nullptr;
}

// Does not log a miss, unlike FindSe, so PlayVoice can go on to the loaded packs and Exists can
// simply ask.
const BmVoiceRow* BmVoice::FindVoice(int32_t id) {
    for (const BmVoiceRow* row = kVoices.data(); row->id != -1; ++row)
        if (row->id == id)
            return row;
    return nullptr;
}
