#pragma once
// The checks a versus club image and the records of the versus-player file pass before versus
// club making installs them: a club image becomes the own club only with a club id of 1..237
// and squad places that are empty or hold a valid player id; a record of the file joins the
// pool only when its player id is valid. A damaged image is a load error of the club making.
// Module of the start and system menus; it uses the season data.
#include <cstdint>

#include "standard/sim/sim_edit.h"
#include "standard/sim/sim_vsmatch.h"

constexpr int32_t kVersusPoolRecords = 50;
constexpr uint32_t kVersusPoolRecordBytes = 64192;

// What is wrong with a club image (kVersusImageGood: nothing).
enum VersusImageFault : int32_t {
    kVersusImageGood = 0,
    kVersusImageClubId = 1,  // the squad's club id outside 1..237
    kVersusImagePlayer = 2,  // a squad place with an id that is neither 0 nor a valid player
};
VersusImageFault VersusImageCheck(const VersusSideImage& image);
// The squad place of the first bad player id (-1 when none).
int32_t VersusImageBadPlace(const VersusSideImage& image);

// True when the record holds a player the pool can show.
bool VersusPoolRecordUsable(const EditPlayerPackage& record);
// The 50 records of a loaded versus-player file image, 64,192 bytes apart, into `out`; null
// entries for a null image. The number of usable records.
int32_t VersusPoolPointers(uint8_t* image, EditPlayerPackage* out[kVersusPoolRecords]);
