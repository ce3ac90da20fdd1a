/*
 * Loads its files in Phase1Begin, then fades and opens the prompt in Phase2Begin, and from there
 * runs on messages. The end of the prompt's opening arms a timer, the timer message shows the
 * confirm window and sets waitingForButton_, and HandleInput then accepts the button and closes
 * the prompt. finish() is the common exit for success and failure. loadStep_ ties the two phases
 * together: nothing fades until it reaches 6.
 */
#include "tarn/if/slg/SlgIfGameOver.h"

#include "tarn/framework/BmSimpleFade.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfRequests.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/sound/BmSound.h"

namespace {

constexpr int32_t kProduct = 44;
constexpr const char* kFolder = "data/resource/if/end_battle";
constexpr int32_t kLayoutKind = 19;
constexpr int32_t kTextureKind = 2;

}  // namespace

SlgIfGameOver::SlgIfGameOver(SlgInterfaceManager* manager) : SlgIfScreen(manager, kProduct, 0) {
    SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameOver, 1);
    // Lets Phase1Begin run. It sets the flag again itself once loading has succeeded or failed.
    ClearFlags(kSkipPhase1);
}

SlgIfGameOver::~SlgIfGameOver() {
    BmIfDropResource(resources_[0]);
    BmIfDropResource(resources_[1]);
    SlgInterfaceManager::SetOpenScreenBits(SlgInterfaceManager::kOpenGameOver, 0);
}

// Called repeatedly until loading settles. Steps 0 and 1 request both files and fall into step 2,
// which returns while a file is still loading and is entered again on the next call. When both are
// ready the parts are built, the step becomes 6 and the music starts in the same call.
void SlgIfGameOver::Phase1Begin() {
    switch (loadStep_) {
        case 0:
        case 1:
            resources_[0] = BmIfLoadResource(kLayoutKind, kFolder, "tnif_ba_gameover.hsp");
            resources_[1] = BmIfLoadResource(kTextureKind, kFolder, "tnif_ba_gameover.htx");
            loadStep_ = 2;
            [[fallthrough]];
        case 2: {
            for (uint64_t id : resources_) {
                const int32_t s = BmIfResourceStatus(id);
                if (s == kBmIfStatusLoading)
                    return;
                if (s == kBmIfStatusFailed) {
                    // Closing as if confirmed keeps the battle from waiting for ever.
                    failed_ = 1;
                    SetFlags(kSkipPhase1);
                    YqPrintWarning(
                        "SlgIfGameOver: tnif_ba_gameover could not be loaded; the "
                        "screen closes.");
                    finish();
                    return;
                }
            }
            // The layout has to be filled before CreateParts, which takes its sprite and texture
            // from it.
            layout_.MakeSpriteFromResource(resources_[0]);
            layout_.MakeTextureFromResource(resources_[1]);
            {
                BmIfMenuFactory factory;
                CreateParts(&factory);
            }
            announce();
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            loadStep_ = 6;
            [[fallthrough]];
        }
        default:
            BmSound::PlayBgm(15, 0.0f);
            SetFlags(kSkipPhase1);
            break;
    }
}

int SlgIfGameOver::CreateParts(IfPartsFactory* factory) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -200.0f);
    SetMain(root);  // the pad reaches the screen through its root
    cover_ = BmIfMakePart(factory, 1, 0, this, nullptr, layout_.GetTexture(), root, 0, -1);
    if (IfParts* cover = cover_) {
        cover->SetWidth(480.0f);
        cover->SetHeight(272.0f);
        // The cover starts at the current fade value, 0 on a fresh screen, so it is invisible
        // until Phase2Begin raises it.
        cover->SetAlpha(fadeAlpha_);
        cover->SetColourScale(1.0f);
    }
    prompt_ =
        BmIfMakePart(factory, 1, 1, this, layout_.GetSprite(), layout_.GetTexture(), root, 0, 0);
    if (IfParts* prompt = prompt_) {
        BmIfSetInOut(prompt);
        prompt->SetStateMotion(1, 1);
        prompt->SetStateMotion(2, 2);
        // The prompt stays closed until the fade has finished and Phase2Begin opens it.
        prompt->SetFlag(kIfClosed);
    }
    return 1;
}

void SlgIfGameOver::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    // After a failed load the step is still 2 and finished_ is set, so neither the fade nor the
    // prompt ever starts.
    if (loadStep_ < 6 || finished_)
        return;
    ClearFlags(kSkipPhase2);
    // Each call adds the frame time divided by 90, so a frame time of 1 takes about 90 calls and 2
    // about 45. The 0.001 margin absorbs rounding in the sum, and setting the value to exactly 1
    // makes this test fail from then on, so the prompt is opened only once.
    if (fadeAlpha_ < 1.0f - 0.001f) {
        fadeAlpha_ += IfFrameTime() / 90.0f;
        if (fadeAlpha_ >= 1.0f - 0.001f) {
            fadeAlpha_ = 1.0f;
            BmIfOpenPart(prompt_);
            if (BmSimpleFade* fade = BmSimpleFade::GetInstance())
                fade->Start(0xff000000u, 2, 0.0f);
        }
    }
    if (cover_)
        cover_->SetAlpha(fadeAlpha_);
}

// Reached from a failed load, from HandleInput and from the end of the prompt's closing; finished_
// lets only the first call send messages. The close message carries the root's user value, or the
// product number 44 when there is no root.
void SlgIfGameOver::finish() {
    if (finished_)
        return;
    finished_ = 1;
    BmSound::StopBgm(60.0f);
    IfParts* root = GetRoot();
    IfMessage close(16);
    close.arg = root ? root->GetUserValue() : kProduct;
    sendOwner(&close);
    IfMessage done(26);
    sendOwner(&done);
}

// Presses are ignored until the confirm window is up. The wait flag is cleared first, so a second
// press cannot close the prompt again.
int SlgIfGameOver::HandleInput(uint32_t pressed) {
    if (!waitingForButton_ || !(pressed & kBmIfPadDecide))
        return 0;
    IfCloseMessageWindows();
    waitingForButton_ = 0;
    // If the prompt has no closing to play, no end message will come from it, so the screen
    // finishes here; otherwise OnMessage finishes it when the motion ends.
    if (!BmIfClosePart(prompt_))
        finish();
    if (IfParts* root = GetRoot())
        root->ClearFlag(2);
    return 1;
}

int SlgIfGameOver::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            return HandleInput(BmIfPadPressed());
        case 2:
            if (sender && sender == prompt_) {
                if (message->sub == 1) {
                    sender->SetTimer(false, 120.0f);
                    return 1;
                }
                if (message->sub == 2) {
                    finish();
                    return 1;
                }
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            // Mode 40, value 44, at (240, 198), style 4.
            IfShowMessageWindowById(BmIfConfirmSwapped() ? 705000002u : 705000001u, 40, kProduct,
                                    240, 198, 4, 0, 0, 0.0f);
            waitingForButton_ = 1;
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
