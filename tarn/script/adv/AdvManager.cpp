/*
 * Brings up the title side's interface in stages and then opens, orders and remembers its screens.
 * Phase1Begin waits for the common resources before it lets phase 2 and drawing run. After that,
 * requests come in through Send or OnMessage: message 14 opens a product, CreateProduct chooses
 * the screen for its type, and reorder puts the new root in its place. The state records belong to
 * the manager and are deleted with it.
 */
#include "tarn/script/adv/AdvManager.h"

#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfServer.h"
#include "tarn/script/adv/AdvScreens.h"
#include "tarn/yq/YqTag.h"

namespace {

// The common interface resources: "if_mlx_text.mlx", "tnif_in_out.hsp", "if_mlx_common.mlx".
constexpr int32_t kCommonFirst = 0;
constexpr int32_t kCommonEnd = 3;

}  // namespace

// Only phase 1 runs at first. Phase 2 and drawing stay off until Phase1Begin has found the
// resources ready.
AdvManager::AdvManager(Task* parent) : IfManager(parent, kSlot) {
    SetTag(YqMakeTag("ADVM"));
    IfManager::SetSlgActive(1);
    ClearFlags(kSkipPhase1);
    SetFlags(kSkipPhase2 | kSkipDraw);
}

AdvManager::~AdvManager() {
    for (IfProductMemo*& r : records_) {
        delete r;
        r = nullptr;
    }
    // init_ is still 0 if Phase1Begin never ran, and then nothing was requested. Otherwise the two
    // releases mirror the two loads range for range, the first resource being in both.
    if (init_ > 0)
        if (IfServer* server = IfServer::GetInstance()) {
            server->ReleaseResources(kCommonFirst, kCommonFirst + 1);
            server->ReleaseResources(kCommonFirst, kCommonEnd);
        }
    IfManager::SetSlgActive(0);
}

void AdvManager::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    // The cases fall through, so resources that are already there let the manager become ready in
    // one call. Otherwise case 1 returns and is tried again on the next call. Without a server
    // there is nothing to wait for.
    switch (init_) {
        case 0:
            if (server) {
                server->LoadResources(kCommonFirst, kCommonFirst + 1);
                server->LoadResources(kCommonFirst, kCommonEnd);
            }
            init_ = 1;
            [[fallthrough]];
        case 1:
            if (server && !server->AreResourcesReady(kCommonFirst, kCommonEnd))
                return;
            init_ = 2;
            [[fallthrough]];
        case 2:
            if (IfParts* root = GetRoot()) {
                root->ClearFlag(kIfHidden);
                root->SetFlag(kIfActive);
            }
            SetStatus(GetStatus() | kStatusReady);
            // The phases swap over here: this method is not needed again, and updating and drawing
            // begin.
            SetFlags(kSkipPhase1);
            ClearFlags(kSkipPhase2 | kSkipDraw);
            init_ = 3;
            break;
        default:
            break;
    }
}

int AdvManager::Send(int32_t id, int32_t arg) {
    IfMessage m(id);
    m.arg = arg;
    return OnMessage(nullptr, &m);
}

int AdvManager::OnMessage(IfParts* sender, IfMessage* message) {
    // These two messages are passed to the product whose type is in arg and count as handled,
    // whatever the product does with them.
    if (message->id == 117 || message->id == 150) {
        SendToProduct(message->arg, message);
        return 1;
    }
    if (message->id == 14) {
        const int opened = IfManager::OnMessage(sender, message);
        // Only a product that really opened has a root to put in order.
        if (opened)
            reorder(message->arg);
        return opened;
    }
    return IfManager::OnMessage(sender, message);
}

// The navigator window (10) goes last among the products, so it draws over them; any other
// product lying after the help bar (11) moves in just before it.
void AdvManager::reorder(int32_t type) {
    IfParts* root = GetRoot();
    IfParts* made = root ? FindChildById(type) : nullptr;
    if (!made || made->GetParent() != root || type == 11)
        return;
    if (type == 10) {
        // The part keeps its locator key and scene, so moving it among its siblings does not
        // change what it is pinned to.
        made->AttachAt(root, -2, made->GetLocatorKey(), made->GetLocatorScene());
        return;
    }
    IfParts* help = FindChildById(11);
    if (!help || help->GetParent() != root)
        return;
    const int32_t helpAt = root->GetChildren().IndexOf(help);
    // A product already in front of the help bar stays where it is. With the help bar at index 2
    // and the new product at 4, AttachAt is given 1.
    if (root->GetChildren().IndexOf(made) > helpAt)
        made->AttachAt(root, helpAt - 1, made->GetLocatorKey(), made->GetLocatorScene());
}

IfController* AdvManager::CreateProduct(int32_t type, IfParts* sender) {
    // Types 15 to 24 exist at most once: asking for one that is still open makes nothing.
    if (type >= 15 && type <= 24 && FindChildById(type))
        return nullptr;
    const int32_t senderValue = sender ? sender->GetUserValue() : 0;
    switch (type) {
        case 17:
        case 18:
            // Both title types share one class, told apart by 0 for type 17 and 1 for type 18.
            return new AdvTitleScreen(this, type - 17);
        case 19:
            return new NameConfirmationScreen(this);
        case 21:
            return new ExtraMenuScreen(this);
        case 8:
            // The option screen once the menu folder installed its maker.
            if (IfGetProductMaker(8))
                return IfManager::CreateProduct(type, sender);
            return new AdvMissingScreen(this, type, senderValue);
        case 22:
        case 23:
        case 24:
            // The contents and the trial guides once the menu folder installed their makers.
            if (IfProductMaker maker = IfGetProductMaker(type))
                return maker(this, type, sender);
            return new AdvMissingScreen(this, type, senderValue);
        case 15:
        case 16:
        case 20:
            return nullptr;
        default:
            return IfManager::CreateProduct(type, sender);
    }
}

// Type 18 uses the record of 17, so both forms of the title share one state. Types outside 0 to 25
// have no slot and give -1.
int AdvManager::recordSlot(int32_t type) {
    if (type == 18)
        return 17;
    return type >= 0 && type < kRecords ? type : -1;
}

IfProductMemo* AdvManager::GetProductMemo(int32_t type) {
    const int slot = recordSlot(type);
    return slot >= 0 ? records_[slot] : nullptr;
}

void AdvManager::SetProductMemo(int32_t type, IfProductMemo* memo) {
    const int slot = recordSlot(type);
    if (slot < 0) {
        // A memo without a slot is deleted at once, so the caller must not use it after the call.
        delete memo;
        return;
    }
    records_[slot] = memo;
}
