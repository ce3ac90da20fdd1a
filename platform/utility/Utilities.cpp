/*
 * Puts the utilities back to idle in one call: the keyboard, network libraries, common frame,
 * overlay and two save-data settings.
 */
#include "platform/utility/NetLibraries.h"
#include "platform/utility/SaveFolder.h"
#include "platform/utility/UtilityCommon.h"
#include "platform/utility/UtilityFrame.h"

namespace host::utility {
void resetOverlay();
}

namespace host {

void resetKeyboard();

void resetUtilities() {
    resetKeyboard();
    resetNetLibraries();
    utility::resetFrame();
    utility::resetOverlay();
    savedata::setCommitFault(0);
    savedata::setReportedFreeKB(-1);
}

}  // namespace host
