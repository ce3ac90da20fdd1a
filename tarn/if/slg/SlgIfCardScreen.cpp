/*
 * Loads a card's picture files, builds the card once they have all settled, and calls the failure
 * hook instead if one did not load. Phase1Begin is called repeatedly and resumes from step_; its
 * last step lets Phase2Begin run, which calls opened a single time. Derived classes act through
 * the hooks failed, built and opened.
 */
#include "tarn/if/slg/SlgIfCardScreen.h"

#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/yq/YqLog.h"

// The file array is not copied, so it must stay valid until the loading steps are over. The count
// is held to 0..3, the size of ids_: 5 becomes 3 and -1 becomes 0.
SlgIfCardScreen::SlgIfCardScreen(SlgInterfaceManager* manager, int32_t screenId, const File* files,
                                 int32_t count)
    : SlgIfScreen(manager, screenId, 0),
      files_(files),
      count_(count < 0           ? 0
             : count > kMaxFiles ? kMaxFiles
                                 : count) {
    ClearFlags(kSkipPhase1);
}

SlgIfCardScreen::~SlgIfCardScreen() {
    for (int32_t i = 0; i < count_; ++i)
        BmIfDropResource(ids_[i]);
}

void SlgIfCardScreen::requestClose() {
    IfMessage close(16);
    close.arg = GetRoot() ? GetRoot()->GetUserValue() : GetScreenId();
    sendOwner(&close);
}

void SlgIfCardScreen::Phase1Begin() {
    switch (step_) {
        case 0:
        case 1:
            for (int32_t i = 0; i < count_; ++i)
                ids_[i] = BmIfLoadResource(files_[i].type, files_[i].folder, files_[i].name);
            step_ = 2;
            [[fallthrough]];
        case 2:
            // Each call polls from the first file again. A failure does not end the wait, since
            // later files must settle too, and the status bit limits the warning to the first
            // failed file.
            for (int32_t i = 0; i < count_; ++i) {
                // A file the server gives no id counts as failed: nothing would ever load.
                const int32_t status = ids_[i] ? BmIfResourceStatus(ids_[i]) : kRcsvStatusFailed;
                if (status == kRcsvStatusEnabling)
                    return;
                if (status == kRcsvStatusFailed && !HasFailed()) {
                    SetStatus(GetStatus() | kLoadFailed);
                    YqPrintWarning("[%s] %s could not be loaded; the screen closes.", "Main",
                                   files_[i].name);
                }
            }
            if (HasFailed()) {
                SetFlags(kSkipPhase1);
                failed();
                return;
            }
            step_ = 3;
            [[fallthrough]];
        case 3:
            CreateInterface();
            step_ = 4;
            [[fallthrough]];
        case 4:
        case 5: {
            announce();
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            SetMain(GetRoot());
            // Returning here leaves step 6 to the next call, so built has run before the card is
            // marked ready.
            step_ = 6;
            built();
            return;
        }
        case 6:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
            // The root opens in the phase-2 step, after the base has activated it.
            ClearFlags(kSkipPhase2);
            return;
        default:
            return;
    }
}

void SlgIfCardScreen::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    if (step_ == 6 && (GetStatus() & kStatusReady) && !opened_) {
        opened_ = true;
        SetFlags(kSkipPhase2);
        opened();
    }
}
