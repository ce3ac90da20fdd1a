#include "tarn/if/IfManager.h"

#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/if/IfDrawPass.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfFadePanel.h"
#include "tarn/if/IfFocusPass.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfProductMaker.h"
#include "tarn/if/IfRequestProduct.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfTimerPass.h"
#include "tarn/if/IfTransformPass.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/yq/YqLog.h"

namespace {

int g_slgActive = 0;

bool isInTree(const IfNode* root, const IfNode* part) {
    for (const IfNode* n = part; n; n = n->GetParent())
        if (n == root)
            return true;
    return false;
}

}  // namespace

void IfManager::SetSlgActive(int flag) {
    g_slgActive = flag;
}

int IfManager::IsSlgActive() {
    return g_slgActive;
}

void IfManager::SetHideLimit(int32_t limit) {
    IfServer::SetHideLimit(limit);
}

IfManager::IfManager(Task* parent, int32_t managerSlot)
    : IfController(parent, nullptr, 0), managerSlot_(managerSlot) {
    if (IfServer* server = IfServer::GetInstance())
        server->RegisterManager(this, managerSlot);
    IfServer::ClearResetWord();
    ClearFlags(kSkipPhase4 | kSkipDerivedA | kSkipDerivedB);
}

IfManager::~IfManager() {
    exclusive_.Clear();
    if (IfServer* server = IfServer::GetInstance())
        server->UnregisterManager(this, managerSlot_);
    cursor_ = nullptr;
    if (GetRoot())
        DestroyParts();
}

IfController* IfManager::CreateProduct(int32_t productId, IfParts* sender) {
    if (FindChildById(productId))
        return nullptr;
    switch (productId) {
        case 7:
            return new IfFadePanel(this);
        case 8:
            if (IfProductMaker maker = IfGetProductMaker(productId))
                return maker(this, productId, sender);
            return new IfRequestProduct(this, 8, managerSlot_, sender ? sender->GetUserValue() : 0);
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
        case 11:
            if (IfProductMaker maker = IfGetProductMaker(productId))
                return maker(this, productId, sender);
            return new IfRequestProduct(this, productId);
        default:
            return nullptr;
    }
}

int IfManager::SendToProduct(int32_t productId, IfMessage* message) {
    IfParts* root = FindChildById(productId);
    return root ? root->Notify(message) : 0;
}

int IfManager::forwardByArg(IfMessage* message) {
    if (IfParts* root = FindChildById(message->arg))
        root->Notify(message);
    return 1;
}

void IfManager::sendSelf(int32_t id, IfParts* sender, int32_t value2) {
    IfMessage m(id);
    m.value2.i = value2;
    OnMessage(sender, &m);
}

void IfManager::transformWalk() {
    if (IfParts* root = GetRoot()) {
        IfTransformPass pass({0.0f, 0.0f, 0.0f, 1.0f}, 0);
        root->Accept(&pass);
    }
}

int IfManager::openProduct(IfParts* sender, IfMessage* message) {
    IfController* q = CreateProduct(message->arg, sender);
    if (!q)
        return 0;
    IfParts* root = q->GetRoot();
    if (root) {
        q->SetProductId(message->arg);
        if (message->value2.i != 0)
            q->SetOpenArg(message->value2.i);
        q->SetMemo(GetProductMemo(message->arg));
        if (GetRoot())
            root->Attach(GetRoot(), 0, 0);
    }
    sendSelf(21, GetRoot(), sender && root ? root->GetUserValue() : message->arg + 10000);
    return 1;
}

int IfManager::exitRequest(IfParts* sender, IfMessage* message) {
    IfParts* target = sender ? sender : FindChildById(message->arg);
    if (!target)
        return 0;
    const int32_t id = target->GetUserValue();
    if (target->HasFlag(kIfHidden) || target->GetState() == 1) {
        sendSelf(20, target, id);
        YqPrintWarning("IfManager: ForceExit: %d", int(id));
    } else if (target->GetState() == 2) {
        YqPrintWarning("IfManager: Ignore Exit Notify: %d", int(id));
        return 1;
    }
    target->ClearFlag(kIfActive);
    sendSelf(21, target, id);
    target->Notify(message);
    return 1;
}

int IfManager::productClosed(IfParts* sender, IfMessage* message) {
    if (!sender)
        return 1;
    IfProduct* product = sender->GetOwner();
    IfController* controller = product ? product->GetController() : nullptr;
    const int32_t id = sender->GetUserValue();
    if (controller) {
        delete GetProductMemo(id);
        SetProductMemo(id, controller->TakeMemo());
    }
    if (message->value.i != 0)
        SetLastValue(message->value.i);
    sender->SetFlag(kIfReleased);
    if (exclusive_.GetAt(0) == sender)
        sendSelf(26, sender, 0);
    if (cursor_ == sender)
        cursor_ = GetRoot();
    sendSelf(20, sender, id);
    return 1;
}

int IfManager::OnMessage(IfParts* sender, IfMessage* message) {
    const int32_t id = message->id;
    IfParts* root = GetRoot();
    if (id < 0 || (id >= 1 && id <= 13) || (id >= 29 && id <= 113) || id == 117 || id == 118 ||
        (id >= 121 && id <= 139) || (id >= 143 && id <= 150) || id >= 187)
        return IfController::OnMessage(sender, message);
    switch (id) {
        case 0:
            return 0;
        case 14:
            return openProduct(sender, message);
        case 15:
            if (sender) {
                sender->ClearFlag(kIfHidden);
                sender->Notify(message);
            }
            transformWalk();
            return 1;
        case 16:
            return exitRequest(sender, message);
        case 17:
            return productClosed(sender, message);
        case 18:
        case 19:
            if (message->arg != 0)
                return forwardByArg(message);
            SetLastValue(id == 18 ? 0 : message->value.i);
            return 1;
        case 20:
            YqPrintWarning("IfManager: ACTIVE. Product:%d, Ref:%d", int(message->value2.i),
                           int(ref_));
            if (--ref_ <= 0 && root)
                root->SetFlag(kIfActive);
            return 1;
        case 21:
            YqPrintWarning("IfManager: DEACTIVE. Product:%d, Ref:%d", int(message->value2.i),
                           int(ref_));
            ++ref_;
            if (root)
                root->ClearFlag(kIfActive);
            return 1;
        case 22:
        case 23:
            if (root)
                for (const IfNodeList::Cell* c = root->GetChildren().GetHead(); c; c = c->next) {
                    IfParts* p = c->item ? c->item->AsParts() : nullptr;
                    if (!p || p == sender)
                        continue;
                    if (id == 22)
                        p->SetFlag(kIfSuspended);
                    else
                        p->ClearFlag(kIfSuspended);
                }
            return 1;
        case 24:
            return forwardByArg(message);
        case 25:
            if (sender) {
                YqPrintWarning("IfManager: Get Exclusive Product: %d", int(sender->GetUserValue()));
                exclusive_.Remove(sender);
                exclusive_.Insert(sender, -1);
            }
            return 1;
        case 26:
            if (sender) {
                YqPrintWarning("IfManager: Release Exclusive Product: %d",
                               int(sender->GetUserValue()));
                exclusive_.Remove(sender);
            }
            return 1;
        case 27:
            if (root)
                root->SetFlag(kIfClosed);
            SetFlags(kNoDescendDraw);
            return 1;
        case 28:
            if (root)
                root->ClearFlag(kIfClosed);
            ClearFlags(kNoDescendDraw);
            return 1;
        case 119:
        case 120:
            if (IfParts* target = FindChildById(message->value2.i))
                target->Notify(message);
            return 0;
        default:
            // 114-116, 140-142 and 151-186.
            return forwardByArg(message);
    }
}

void IfManager::routeInput() {
    IfParts* root = GetRoot();
    if (!root || !root->HasFlag(kIfActive) || root->HasFlag(kIfSuspended))
        return;
    auto takes = [](IfParts* p) { return p->HasFlag(kIfActive) && !p->HasFlag(kIfSuspended); };
    if (exclusive_.GetCount() == 0) {
        for (const IfNodeList::Cell* c = root->GetChildren().GetHead(); c;) {
            const IfNodeList::Cell* next = c->next;
            IfParts* p = c->item ? c->item->AsParts() : nullptr;
            if (p && takes(p) && p->Update() != 0)
                return;
            c = next;
        }
        return;
    }
    IfParts* p = exclusive_.GetAt(0) ? exclusive_.GetAt(0)->AsParts() : nullptr;
    // Each product passes the input on at most once, so a loop of fall-through ids ends.
    for (int guard = 0; p && takes(p) && guard < 64; ++guard) {
        if (p->Update() != 0)
            return;
        IfProduct* product = p->GetOwner();
        IfController* c = product ? product->GetController() : nullptr;
        const int32_t next = c ? c->GetFallThroughId() : 0;
        if (next == 0)
            return;
        p = FindChildById(next);
    }
}

void IfManager::debugCursorStep() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    if (cursor_ && !isInTree(root, cursor_))
        cursor_ = nullptr;  // its product is gone
    BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
    const uint32_t held = pad ? pad->GetCurrent() : 0;
    const uint32_t pressed = pad ? pad->GetPressed() : 0;
    if (cursor_ && (held & 0x100)) {
        const int32_t level = cursor_->GetHideLevel();
        cursor_->SetHideLevel(level < 100 ? level + 100 : level - 100);
        return;
    }
    int32_t step = 0;
    if (pressed & 0x4)
        step = -1;
    else if (pressed & 0x8)
        step = 1;
    else if (pressed & 0x1)
        step = -2;
    else if (pressed & 0x2)
        step = 2;
    if (step) {
        IfFocusPass focus(step);
        root->Accept(&focus);
        if (focus.GetFocus())
            cursor_ = focus.GetFocus();
    }
    if (!cursor_) {
        root->SetFlag(kIfFocus);
        cursor_ = root;
    }
    cursor_->DebugDrag();
}

void IfManager::Phase2Begin() {
    if (updatePaused_) {
        SetFlags(kNoDescendPhase2);
        return;
    }
    ClearFlags(kNoDescendPhase2);
    if (debugCursorMode_)
        debugCursorStep();
    else
        routeInput();
    if (!timersFrozen_ && GetRoot()) {
        IfTimerPass timers;
        GetRoot()->Accept(&timers);
    }
    transformWalk();
}

void IfManager::DrawBegin() {
    if (drawOff_) {
        SetFlags(kNoDescendDraw);
        return;
    }
    ClearFlags(kNoDescendDraw);
    IfParts* root = GetRoot();
    if (!root)
        return;
    if (!IsSlgActive()) {
        IfDrawPass pass;
        root->Accept(&pass);
        return;
    }
    {
        IfDrawScope scope;
        root->Accept(&scope);
    }
    for (const IfNodeList::Cell* c = root->GetChildren().GetHead(); c; c = c->next) {
        IfParts* p = c->item ? c->item->AsParts() : nullptr;
        if (!p || !p->HasFlag(kIfOwnChildren))
            continue;
        const int32_t id = p->GetUserValue();
        if (id < 2 || id > 6)
            continue;
        p->ClearFlag(kIfOwnChildren);
        SvEnv* env = SvGetCurrentEnv();
        SvRenderAttr* attr = env ? SvEnv::GetWritableAttr(env) : nullptr;
        const uint16_t layer = attr ? attr->sortWord : 0;
        if (attr)
            attr->sortWord = uint16_t(layer + 30);
        {
            IfDrawScope scope(env);
            p->Accept(&scope);
        }
        // A draw may have taken the block (copied on the next write): restore the current one.
        if (SvRenderAttr* now = env ? SvEnv::GetWritableAttr(env) : nullptr)
            now->sortWord = layer;
        p->SetFlag(kIfOwnChildren);
    }
}
