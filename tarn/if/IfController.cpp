/*
 * Runs a product that is also a task: it turns messages from its parts into flags, states and
 * messages to the owning product, and takes the parts down at the end. Parts go in one of two
 * ways. DestroyParts marks the root released and runs the reap pass over it, while the destructor
 * deletes a remaining root itself and then sweeps the server's tree for parts this product still
 * owns.
 */
#include "tarn/if/IfController.h"

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfReapPass.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfVisitor.h"

IfController::IfController(Task* parent, IfProduct* ownerProduct, int16_t idCount)
    : Task(parent), IfProduct(idCount), ownerProduct_(ownerProduct) {
    SetFlags(kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw);
    SetRoot(nullptr);
}

namespace {

// Collects the parts of one product that still lie about the tree outside its root.
class OwnedPartsPass : public IfVisitor {
  public:
    explicit OwnedPartsPass(const IfProduct* owner) : owner_(owner) {}
    int Enter(IfNode* node) override {
        IfParts* p = node->AsParts();
        if (p && p->GetOwner() == owner_) {
            if (count_ < kMax)
                found_[count_++] = p;
            return 0;  // its subtree goes with it
        }
        return 1;
    }
    // One walk keeps up to 64 parts. The destructor walks again until a pass finds none, so 150
    // separate parts would go in passes of 64, 64 and 22.
    static constexpr int kMax = 64;
    IfParts* found_[kMax] = {};
    int count_ = 0;

  private:
    const IfProduct* owner_;
};

}  // namespace

IfController::~IfController() {
    // A root still in the tree (the task tree ends before the server reaps it) goes now, so
    // no part is left pointing at this product.
    if (IfParts* root = GetRoot()) {
        // Read before the delete, because the cache block is found by the root's id.
        const int32_t base = root->GetId();
        root->Detach();
        root->Detach();
        delete root;
        ClearRoot();
        IfServer* server = IfServer::GetInstance();
        if (server && base >= 0 && GetIdCount() > 0)
            server->CompactCache(base, IfServer::BlockSize(GetIdCount()));
    }
    // Parts of this product never attached under its root go with it too.
    IfServer* server = IfServer::GetInstance();
    IfParts* holding = server ? server->GetServerRoot() : nullptr;
    while (holding) {
        OwnedPartsPass pass(this);
        holding->Accept(&pass);
        if (pass.count_ == 0)
            break;
        // Parts are deleted after the walk, so the tree does not change under it.
        for (int i = 0; i < pass.count_; ++i)
            delete pass.found_[i];
    }
}

int IfController::sendOwner(IfMessage* message) {
    // The owner sees this product's root as the sender, whoever sent the original message.
    return ownerProduct_ ? ownerProduct_->OnMessage(GetRoot(), message) : 0;
}

int IfController::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 2:
            // The null test is needed because root can be null too: the comparison alone would let
            // a null sender match it, and root would then be dereferenced.
            if (!sender || sender != root)
                return 0;
            if (message->sub == 1) {
                root->SetFlag(kIfActive);
                IfMessage m(20);
                m.value2.i = root->GetUserValue();
                sendOwner(&m);
                return 1;
            }
            if (message->sub == 2) {
                IfMessage m(17);
                m.value = message->value;
                sendOwner(&m);
                return 1;
            }
            return 0;
        case 13:
            if (sender && sender->GetKind() == kIfKindRoot && !IsKilled())
                Kill();
            return 1;
        case 15:
            if (sender) {
                sender->SetFlag(kIfPlaying);
                sender->SetState(1);
            }
            return 1;
        case 16:
            if (root) {
                root->SetFlag(kIfPlaying);
                root->SetState(2);
            }
            return 1;
        case 18:
            lastValue_ = 0;
            return 1;
        case 19:
            lastValue_ = message->value.i;
            return 1;
        case 24: {
            // Messages 15 and 16 set states 1 and 2. For a root in neither state, 16 is sent to
            // the owner first; 17 follows in every case.
            if (root && root->GetState() != 1 && root->GetState() != 2) {
                IfMessage m(16);
                m.arg = root->GetUserValue();
                sendOwner(&m);
            }
            if (root)
                root->ClearFlag(kIfPlaying);
            IfMessage m(17);
            m.value = message->value;
            sendOwner(&m);
            return 1;
        }
        default:
            return 0;
    }
}

IfParts* IfController::FindChildById(int32_t id) const {
    IfParts* root = GetRoot();
    if (!root)
        return nullptr;
    for (const IfNodeList::Cell* c = root->GetChildren().GetHead(); c; c = c->next) {
        // Only direct children are searched. A cell may be empty or hold a node that is not a
        // part, and a released part may still be listed but is passed over.
        IfParts* p = c->item ? c->item->AsParts() : nullptr;
        if (p && p->GetUserValue() == id && !p->HasFlag(kIfReleased))
            return p;
    }
    return nullptr;
}

void IfController::SetProductId(int32_t id) {
    // The product's id is the root's user value, so without a root this call is dropped and
    // GetProductId answers 0.
    if (GetRoot())
        GetRoot()->SetUserValue(id);
}

int32_t IfController::GetProductId() const {
    return GetRoot() ? GetRoot()->GetUserValue() : 0;
}

void IfController::DestroyParts() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    root->SetFlag(kIfReleased);
    IfReapPass reap;
    root->Accept(&reap);
    if (IfServer* server = IfServer::GetInstance())
        server->ClearCache();
    // With the root cleared, a second call returns at once and the destructor has no root to
    // delete.
    ClearRoot();
}
