/*
 * Shows one order's picture with its name, and closes by itself. Message 96 stores the order,
 * picture and variant and lets the first phase run; the base class then loads the model named by
 * pictureName and calls CreateInterface. The end of the picture's motion, or the lack of a
 * picture, sends the owner a close request.
 */
#include "tarn/if/slg/SlgIfOrderPanel.h"

#include <cstdio>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoEntries.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/BmIfMenuKit.h"

namespace {

constexpr uint32_t kNameText = 704100001u;
constexpr uint32_t kNameColour = 0xff0c161eu;
constexpr int32_t kNameAnchor = 0x34414141;

}  // namespace

SlgIfOrderPanel::SlgIfOrderPanel(SlgInterfaceManager* manager) : SlgIfPicturePanel(manager, 21) {}

// Picture 1 with variant 2 gives "if_mlx_order_001_2.mlx"; picture 7 gives "if_mlx_order_007.mlx",
// where the variant is ignored.
bool SlgIfOrderPanel::pictureName(char* out, size_t size) {
    if (picture_ == 1)
        std::snprintf(out, size, "if_mlx_order_001_%d.mlx", int(variant_));
    else
        std::snprintf(out, size, "if_mlx_order_%03d.mlx", int(picture_));
    return true;
}

int SlgIfOrderPanel::CreateInterface() {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -100.0f);
    IfParts* picture = makePart(1, 0, pictureSprite_, pictureTexture_, root, 0);
    // The name hangs on the picture part. makePart returns null for a null parent, so this call
    // may come before the check of picture.
    IfParts* name = makePart(3, 1, nullptr, nullptr, picture, kNameAnchor);
    if (!picture)
        return 0;
    picture->SetAnimationFrame(0.0f);
    if (name)
        BmIfSetPartTextColour(name, kNameColour);
    const BmOrderEntry* order = BmGetOrder(order_);
    if (order) {
        // Text ids are four apart: order number 3 reads text 704100013.
        const char* text = IfGetText(kNameText + 4u * uint32_t(order->number));
        BmIfSetPartText(name, text ? text : "");
    }
    // Icons count from 1 and motions from 0, so icon 5 plays motion 4. An unknown order plays
    // motion 0.
    picture->SetStateMotion(2, order ? int32_t(order->icon) - 1 : 0);
    picture->SetFlag(kIfPlaying);
    picture->SetState(2);
    return 1;
}

void SlgIfOrderPanel::askToClose() {
    IfMessage close(16);
    close.arg = GetRoot() ? GetRoot()->GetUserValue() : 21;
    sendOwner(&close);
}

// Comparing the load state before and after makes the request go out once, in the call that
// reaches state 4.
void SlgIfOrderPanel::Phase1Begin() {
    const int32_t before = GetLoadState();
    SlgIfPicturePanel::Phase1Begin();
    // Without a picture no closing animation will ever end.
    if (before < 4 && GetLoadState() == 4 && !pictureSprite_)
        askToClose();
}

int SlgIfOrderPanel::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 0:
            return 0;
        case 96:
            order_ = message->words[0].i;
            picture_ = message->words[1].i;
            variant_ = message->words[2].i;
            ClearFlags(kSkipPhase1);
            return 1;
        case 2:
            // Sub 2 is the state CreateInterface put the picture in, so this is the end of that
            // motion.
            if (sender && sender == GetParts(0) && message->sub == 2) {
                askToClose();
                return 1;
            }
            return SlgIfPicturePanel::OnMessage(sender, message);
        default:
            return SlgIfPicturePanel::OnMessage(sender, message);
    }
}
