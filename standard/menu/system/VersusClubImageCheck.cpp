/*
 * Checks a loaded club image and the records of a player file by their ids alone, changing
 * neither.
 */
#include "standard/menu/system/VersusClubImageCheck.h"

#include "standard/sim/sim_ids.h"

namespace {

bool HoldsNothingOrPlayer(int32_t id) {
    return id == 0 || sim_is_valid_player_id(id);
}

}  // namespace

int32_t VersusImageBadPlace(const VersusSideImage& image) {
    for (int32_t i = 0; i < kSimSquadSlots; ++i) {
        if (!HoldsNothingOrPlayer(image.squad.members[i].player_id)) {
            return i;
        }
    }
    return -1;
}

VersusImageFault VersusImageCheck(const VersusSideImage& image) {
    // The club id is tested first, so an image with a bad club and a bad player reports the club.
    if (image.squad.club_id < 1 || image.squad.club_id > 237) {
        return kVersusImageClubId;
    }
    return VersusImageBadPlace(image) >= 0 ? kVersusImagePlayer : kVersusImageGood;
}

bool VersusPoolRecordUsable(const EditPlayerPackage& record) {
    return sim_is_valid_player_id(record.member.player_id);
}

// Unusable records keep their pointer in `out`, so the result is a count and not the length of a
// usable front part. A non-null image must span all 50 records, 3,209,600 bytes.
int32_t VersusPoolPointers(uint8_t* image, EditPlayerPackage* out[kVersusPoolRecords]) {
    int32_t usable = 0;
    for (int32_t i = 0; i < kVersusPoolRecords; ++i) {
        out[i] = image != nullptr ? reinterpret_cast<EditPlayerPackage*>(
                                        image + static_cast<size_t>(i) * kVersusPoolRecordBytes)
                                  : nullptr;
        if (out[i] != nullptr && VersusPoolRecordUsable(*out[i])) {
            ++usable;
        }
    }
    return usable;
}
