/*
 * Runs one picture through a chain of part messages. opened() starts state 1; the end of that
 * motion arms the hold timer, the timer message starts state 2, and the end of that motion calls
 * finish(). A load failure or a missing picture goes straight to finish(), so each path ends in
 * the same close request.
 */
#include "tarn/if/slg/SlgIfGameComplete.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr const char* kFolder = "data/resource/if/slg";
// CreateInterface relies on this order: file 0 becomes the sprite layout and file 1 the texture.
const SlgIfCardScreen::File kFiles[2] = {
    {19, kFolder, "tnif_ba_gamecomp.hsp"},
    {2, kFolder, "tnif_ba_gamecomp.htx"},
};

}  // namespace

SlgIfGameComplete::SlgIfGameComplete(SlgInterfaceManager* manager)
    : SlgIfCardScreen(manager, 42, kFiles, 2) {
    SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameComplete, 1);
}

SlgIfGameComplete::~SlgIfGameComplete() {
    SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameComplete, 0);
}

int SlgIfGameComplete::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root || !layout_.MakeSpriteFromResource(GetFileId(0)) ||
        !layout_.MakeTextureFromResource(GetFileId(1)))
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    BmIfMenuFactory factory;
    IfParts* picture =
        BmIfMakePart(&factory, 1, 0, this, layout_.GetSprite(), layout_.GetTexture(), root, 0, 0);
    if (!picture)
        return 0;
    picture->SetStateMotion(0, 1);
    picture->SetStateMotion(1, 0);
    picture->SetStateMotion(2, 2);
    return 1;
}

void SlgIfGameComplete::built() {
    BmVoice::PlayStream(kStream, 1.0f, 0.0f);
}

void SlgIfGameComplete::opened() {
    if (IfParts* picture = GetParts(0)) {
        picture->SetFlag(kIfLoopState0 | kIfPlaying);
        picture->SetState(1);
    } else {
        // Nothing to show: the screen ends as if the picture had closed.
        finish();
    }
}

void SlgIfGameComplete::failed() {
    finish();
}

// Can be reached from failed(), opened() and the closing motion, so finished_ keeps the messages
// from going out twice. Below step 6 message 26 is left out and only the close request is made.
void SlgIfGameComplete::finish() {
    if (finished_)
        return;
    finished_ = true;
    if (GetStep() >= 6) {
        IfMessage release(26);
        sendOwner(&release);
    }
    requestClose();
}

int SlgIfGameComplete::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* picture = GetParts(0);
    switch (message->id) {
        case 1:
            return 0;  // no button closes it
        case 2:
            // The test for a null sender matters because picture is null when the part was not
            // made; two nulls would compare equal and the timer call would go through a null
            // pointer.
            if (sender && sender == picture) {
                if (message->sub == 1) {
                    picture->SetTimer(true, kHoldTime);
                    return 1;
                }
                if (message->sub == 2) {
                    finish();
                    return 1;
                }
            }
            return SlgIfCardScreen::OnMessage(sender, message);
        case 3:
            if (sender && sender == picture) {
                picture->SetFlag(kIfPlaying);
                picture->SetState(2);
                return 1;
            }
            return SlgIfCardScreen::OnMessage(sender, message);
        default:
            return SlgIfCardScreen::OnMessage(sender, message);
    }
}
