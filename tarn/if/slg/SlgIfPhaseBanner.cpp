/*
 * Shows the animated picture that announces a phase, then asks its owner to close it. The
 * constructor raises the status bit and hides the status panels, and the second phase builds the
 * picture on its first call. A button press and the end of the motion both arrive at the same
 * message 2 handling, which sends the close request once.
 */
#include "tarn/if/slg/SlgIfPhaseBanner.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfQueries.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kProduct = 28;
constexpr int32_t kBannerSprite = 13;

}  // namespace

SlgIfPhaseBanner::SlgIfPhaseBanner(SlgInterfaceManager* manager)
    : SlgIfScreen(manager, kProduct, 0) {
    SetStatus(GetStatus() | kUp);
    ClearFlags(kSkipPhase2);
    // The status panels hide while the banner shows.
    if (SlgInterfaceManager* m = SlgInterfaceManager::GetInstance()) {
        // Message 63 is sent directly to the manager singleton, not to the constructor's argument,
        // and is skipped when there is no singleton.
        IfMessage hide(63);
        hide.words[0].i = -1;
        hide.words[1].i = 0;
        m->OnMessage(nullptr, &hide);
    }
}

SlgIfPhaseBanner::~SlgIfPhaseBanner() {
    SetStatus(GetStatus() & ~kUp);
}

// The first call builds the banner and moves to step 6; the next one sets the skip flag, so the
// phase does no more work.
void SlgIfPhaseBanner::Phase2Begin() {
    SlgIfScreen::Phase2Begin();
    switch (step_) {
        case 0:
        case 1:
        case 2:
        case 3:
            step_ = 3;
            {
                const int built = CreateInterface();
                announce();
                // A failed build still announces the screen first and then asks to close, so no
                // one waits for a motion that cannot end.
                if (!built)
                    close();
            }
            step_ = 6;
            return;
        case 6:
            SetFlags(kSkipPhase2);
            return;
        default:
            YqPrintTagged(TagWord(), "[%s]!failed! switch error", "Main");
            return;
    }
}

int SlgIfPhaseBanner::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SvSprite* sprite = SlgIfModelSprite(kBannerSprite);
    auto* part =
        new (std::nothrow) IfPartsSprite(0, this, sprite, SlgIfModelSpriteTexture(kBannerSprite));
    if (!part) {
        YqPrintTagged(TagWord(), "[%s]!failed! new returend NULL", "CreateInterface");
        return 0;
    }
    part->Attach(root, 0, 0);
    const bool swapped = SlgIfIsNetworkBattle() && SlgIfGetOwnMemberId() != 0;
    const bool mine = SlgIfIsMyPhase() != 0;
    // The animation follows the side, not the viewer. When member 0 has the phase, it computes
    // true != false and picks 0; member 1 then sees false != true and also picks 0. Outside a
    // network battle, the player's own phase picks 0 and the other picks 1.
    part->SetAnimation(mine != swapped ? 0 : 1);
    part->SetStateMotion(1, swapped ? 1 : 0);
    part->SetFlag(kIfPlaying);
    part->SetState(1);
    SetMain(part);
    if (!sprite) {
        // Without its picture the open motion never ends: nothing would close the banner.
        YqPrintTagged(TagWord(), "[%s] the banner picture is not loaded; it closes", "Main");
        return 0;
    }
    return 1;
}

// The flag keeps the request single when a press and the end of the motion both occur.
void SlgIfPhaseBanner::close() {
    if (closing_)
        return;
    closing_ = true;
    IfMessage m(16);
    m.arg = kProduct;
    sendOwner(&m);
}

int SlgIfPhaseBanner::HandleInput(uint32_t pressed) {
    if (!pressed)
        return 0;
    // As if the banner part had ended its open motion.
    IfMessage ended(2);
    ended.sub = 1;
    // Passing the main part as sender makes the message 2 case accept it and return 1.
    return OnMessage(GetMain(), &ended);
}

int SlgIfPhaseBanner::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            if (HandleInput(BmIfPadPressed()))
                return 1;
            return SlgIfScreen::OnMessage(sender, message);
        case 2:
            // Id 0 is the id CreateInterface gives the banner part. The root is excluded
            // separately, so its own messages go to the base class.
            if (sender && sender != GetRoot() && sender->GetId() == 0) {
                sender->ClearFlag(kIfPlaying);
                close();
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 16:
            SetFlags(kSkipPhase2);
            return SlgIfScreen::OnMessage(sender, message);
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
