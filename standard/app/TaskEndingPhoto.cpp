/*
 * Sets up the photo from a club's appearance record, passes each scene on to it and draws it while
 * either display flag is set.
 */
#include "standard/app/TaskEndingPhoto.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"

void TaskEndingPhoto::Init() {
    kind = argument;
    built = 1;
    photo.Init(MemRootHeap(kHeapMode),
               reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(kSimOwnClubAlias)));
}

void TaskEndingPhoto::Term() {
    photo.Term();
    // Stops Draw and IsReady from using the ended photo.
    built = 0;
}

void TaskEndingPhoto::SetScene(int32_t sceneSetting, int32_t playerId, int32_t positionLine,
                               int32_t figureByte) {
    // firstDivision is read only here, so it must be set before the call.
    setting = sceneSetting == 9 && firstDivision == 1 ? 13 : sceneSetting;
    player = playerId;
    line = positionLine;
    figure = figureByte;
    ++scenesSet;
    // Line 0 is the goalkeepers'; the figure byte is the shirt number.
    photo.Request(setting, playerId, positionLine == 0 ? 1 : 0, figureByte);
}

void TaskEndingPhoto::Draw(int /*sceneSlot*/) {
    if ((drawFlag != 0 || shown != 0) && built != 0) {
        photo.Draw();
        ++draws;
    }
}
