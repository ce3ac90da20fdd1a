/*
 * Walks a buffer of edited player records and collects pointers to those that pass the checks.
 * Saved and downloaded lists share one loop and differ in stride, since a package begins with the
 * same record. The pointers lead into the caller's buffer, which must outlive them, and the checks
 * change that buffer in place.
 */
#include "standard/menu/player/EditPlayerRecords.h"

#include <cstdio>

#include "standard/menu/player/PlayerEditPreview.h"
#include "standard/sim/sim_ids.h"

namespace {

constexpr int32_t kFaceBlock = 52;

int32_t Collect(uint8_t* base, uint32_t bytes, int32_t count, uint32_t stride, const char* what,
                EditPlayerSaveRecord** out) {
    if (base == nullptr) {
        return 0;
    }
    // Counts whole records only: 40,000 bytes at a stride of 18,112 hold 2, and the rest is
    // ignored.
    const uint32_t fit = bytes / stride;
    int32_t n = count < 0 ? 0 : count;
    // n is no longer negative here, so the cast keeps its value.
    if (static_cast<uint32_t>(n) > fit) {
        std::fprintf(stderr, "PLAYERLIST_EDIT: %s list of %d records in %u bytes, %u read\n", what,
                     static_cast<int>(n), static_cast<unsigned>(bytes), static_cast<unsigned>(fit));
        n = static_cast<int32_t>(fit);
    }
    if (n > kEditListMaxRecords) {
        std::fprintf(stderr, "PLAYERLIST_EDIT: %s list of %d records, %d read\n", what,
                     static_cast<int>(n), static_cast<int>(kEditListMaxRecords));
        // The caller's array has 50 places, and kept cannot exceed n.
        n = kEditListMaxRecords;
    }
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) {
        auto* r = reinterpret_cast<EditPlayerSaveRecord*>(base + static_cast<size_t>(i) * stride);
        const EditRecordCheck check = CheckEditPlayerRecord(*r);
        if (check == kEditRecordOk) {
            out[kept++] = r;
        } else if (check != kEditRecordEmpty) {
            std::fprintf(stderr, "PLAYERLIST_EDIT: %s record %d refused (%s)\n", what,
                         static_cast<int>(i),
                         check == kEditRecordBadPosition ? "position" : "nationality");
        }
    }
    return kept;
}

}  // namespace

EditRecordCheck CheckEditPlayerRecord(EditPlayerSaveRecord& r) {
    // Tested first, so an unused place is neither changed nor reported as a bad position.
    if (!sim_is_valid_player_id(r.member.player_id)) {
        return kEditRecordEmpty;
    }
    // The squad member and the master record each carry a position, and both must be in range.
    if (r.member.position < 0 || r.member.position > 12 || r.record.position < 0 ||
        r.record.position > 12) {
        return kEditRecordBadPosition;
    }
    if (r.record.country_id < 0 || r.record.country_id > 125) {
        return kEditRecordBadNationality;
    }
    // The name ends within its 18 units.
    r.record.name[kSimEditNameUnits - 1] = 0;
    sim_edit_record_validate(r.record);
    for (int32_t k = 0; k < kFaceBlock; ++k) {
        // Face bytes are signed, so 0xFB is read as -5 before it is brought into its range.
        const int32_t v = static_cast<int8_t>(r.record.face_settings[k]);
        r.record.face_settings[k] = static_cast<uint8_t>(static_cast<int8_t>(FaceByteKept(k, v)));
    }
    return kEditRecordOk;
}

int32_t CollectSavedEditPlayers(uint8_t* image, uint32_t bytes, EditPlayerSaveRecord** out) {
    // No count comes with the image, so the maximum is asked for and the byte size cuts it down.
    return Collect(image, bytes, kEditListMaxRecords, sizeof(EditPlayerSaveRecord), "saved", out);
}

int32_t CollectDownloadedEditPlayers(uint8_t* buffer, uint32_t bytes, int32_t count,
                                     EditPlayerSaveRecord** out) {
    return Collect(buffer, bytes, count, sizeof(EditPlayerPackage), "downloaded", out);
}
