/*
 * Runs the shared backdrop of the menus: a background picture that cross-fades to the next, a
 * frame picture, and a speaker's portrait and name banners. Phase1Begin loads the sprites and
 * builds the part tree over several calls, then OnMessage drives everything by message number. A
 * background goes from requestBackground into pending_, and once loaded through takeBackground
 * into current_, while the one before it moves to previous_ until its fade-out ends. Fades are
 * started by setting a part's state and finished by message 2 from that part, which is where
 * pictures and old banners are given up. Each held resource id stands for one reference that must
 * be destroyed once.
 */
#include "tarn/if/menu/BmIfCommonBack.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfServer.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kBackHolder = 0, kFrame = 1, kPortraits = 4, kNames = 5, kFrontFader = 6,
                  kBackFader = 7, kFront = 8, kBack = 9, kFramePicture = 10;
// Each of these starts a pair: portrait holders 11 and 12, name holders 15 and 16, so that an old
// speaker can leave while the new one enters.
constexpr int32_t kFirstPortraitFrame = 11, kFirstNameFrame = 15;
constexpr int32_t kTextureKind = 2;

// {first idle animation, resting idle animation} by speaker position.
constexpr int32_t kBannerAnimations[8][2] = {{2, 1}, {3, 0}, {2, 1}, {3, 0},
                                             {2, 1}, {3, 0}, {5, 4}, {6, 0}};

// Joins two 32-bit message words, low word first. Without the uint32_t casts a low word with its
// top bit set would sign-extend and overwrite the high half: low -1 and high 1 must give
// 0x1FFFFFFFF.
uint64_t word64(const IfMessage* m, int offset) {
    return uint64_t(uint32_t(m->At(offset).i)) | (uint64_t(uint32_t(m->At(offset + 4).i)) << 32);
}

// Id 0 means no resource and is ignored, so callers can pass an empty holder's id unchecked.
void destroyResource(uint64_t id) {
    if (ResourceServer* rs = id ? ResourceServer::GetInstance() : nullptr)
        rs->DestroyResource(id);
}

// Starts the opening state 1, but only on a part that is closed; a part already open is left as it
// is and does not restart.
void openPart(IfParts* p) {
    if (!p) {
        YqPrintWarning("[BmIfCommonBack] entry parts is null");
        return;
    }
    if (p->HasFlag(kIfClosed)) {
        p->ClearFlag(kIfClosed);
        p->SetState(1);
        p->SetFlag(kIfPlaying);
    }
}

// Starts the closing state 2. A missing or already closed part is passed over silently. kIfClosed
// is not set here, so while the fade runs a part is recognised as closing by GetState() == 2.
void closePart(IfParts* p) {
    if (p && !p->HasFlag(kIfClosed)) {
        p->SetState(2);
        p->SetFlag(kIfPlaying);
    }
}

// Counts only parts not yet marked released, so a banner waiting to be reaped no longer takes up
// an index. A null parent gives null, which lets calls be nested as in GetNameText.
IfParts* child(IfParts* p, int index) {
    if (!p)
        return nullptr;
    int i = 0;
    for (const IfNodeList::Cell* c = p->GetChildren().GetHead(); c; c = c->next) {
        IfParts* q = c->item ? c->item->AsParts() : nullptr;
        if (q && !q->HasFlag(kIfReleased) && i++ == index)
            return q;
    }
    return nullptr;
}

void setSpriteTexture(IfParts* p, SvTextureSurface* texture) {
    if (SvSpriteObject* s = p ? p->GetSprite() : nullptr)
        s->SetTexture(texture);
}

bool hasPart(const char* s, const char* what) {
    return s && std::strstr(s, what) != nullptr;
}

}  // namespace

// Static, so shared by every instance, and zeroed by both constructor and destructor. pending_
// owns a resource reference; shown_ and speakerKey_ are plain ids that own nothing.
uint64_t BmIfCommonBack::pending_ = 0;
uint64_t BmIfCommonBack::shown_ = 0;
uint64_t BmIfCommonBack::speakerKey_ = 0;

BmIfCommonBack::BmIfCommonBack(IfController* manager) : IfController(manager, manager, 24) {
    pending_ = shown_ = speakerKey_ = 0;
    ClearFlags(kSkipPhase1);
}

// Up to three background references can be held at this point: the front one, the one fading out
// and the one still requested. The sprite slots are returned only if Phase1Begin got as far as
// taking them.
BmIfCommonBack::~BmIfCommonBack() {
    drop(current_);
    drop(previous_);
    destroyResource(pending_);
    if (slotsTaken_)
        if (IfServer* server = IfServer::GetInstance())
            server->ReleaseResources(kFirstSlot, kEndSlot);
    pending_ = shown_ = speakerKey_ = 0;
}

// Leaves the holder empty with id 0, so dropping it again does nothing.
void BmIfCommonBack::drop(Held& held) {
    destroyResource(held.id);
    held.id = 0;
    held.texture.reset();
}

// Accepts a relative folder and a bare file name. The folder may be empty or contain '/', the file
// may not; ':', '+', '\' and '..' are refused anywhere in either. So "menu/bg" with "a" passes,
// while "menu/../bg" or a file "x/a" does not.
bool BmIfCommonBack::IsSafeName(const char* folder, const char* file) {
    if (!folder || !file || !*file || folder[0] == '/' || folder[0] == '\\')
        return false;
    for (const char* s : {folder, file})
        if (hasPart(s, ":") || hasPart(s, "+") || hasPart(s, "\\") || hasPart(s, ".."))
            return false;
    return !hasPart(file, "/");
}

bool BmIfCommonBack::IsBackgroundReady() {
    ResourceServer* rs = ResourceServer::GetInstance();
    return pending_ && rs && rs->GetResourceStatus(pending_) == kRcsvStatusLoaded;
}

// A start-up sequence that step_ resumes where the last call stopped. Cases fall through, so one
// call goes as far as it can and returns early only while the server or the slots are not ready.
// At the end kSkipPhase1 stops further calls.
void BmIfCommonBack::Phase1Begin() {
    IfServer* server = IfServer::GetInstance();
    switch (step_) {
        case 0:
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (!server)
                return;
            server->LoadResources(kFirstSlot, kEndSlot);
            // Remembered so that the destructor releases the slots exactly when they were
            // requested.
            slotsTaken_ = true;
            step_ = 2;
            [[fallthrough]];
        case 2:
            if (!server->AreResourcesReady(kFirstSlot, kEndSlot))
                return;
            step_ = 3;
            [[fallthrough]];
        case 3: {
            // The sprites must exist before CreateParts, which hands them to the parts it makes.
            inOut_.MakeSpriteFromSlot(118);
            background_.MakeSpriteFromSlot(116);
            banner_.MakeSpriteFromSlot(117);
            BmIfMenuFactory factory;
            CreateParts(&factory);
            step_ = 4;
            [[fallthrough]];
        }
        case 4:
        case 5: {
            if (IfParts* root = GetRoot()) {
                root->SetStateMotion(1, 1);
                root->SetStateMotion(2, 2);
            }
            IfMessage open(15);
            sendOwner(&open);
            step_ = 6;
            [[fallthrough]];
        }
        default:
            SetFlags(kSkipPhase1);
            SetStatus(GetStatus() | kStatusReady);
    }
}

// Builds the fixed tree: four groups under the root at rising z (-990 holder, -950 frame, -850
// portraits, -800 names), then the faders, pictures and banner holders inside them. Gives 0
// without a root or when one of the four groups cannot be made; a missing fader merely leaves out
// its picture.
int BmIfCommonBack::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root)
        return 0;
    root->SetPosition(0.0f, 0.0f, -1000.0f);
    SvSprite* io = inOut_.GetSprite();
    auto make = [&](int32_t id, SvSprite* s, SvTextureSurface* t, IfParts* parent, int32_t node,
                    int32_t scene, float z, uint32_t flags) {
        IfParts* p = BmIfMakePart(f, 1, int16_t(id), this, s, t, parent, node, scene);
        if (p) {
            BmIfSetInOut(p);
            p->SetPosition(0.0f, 0.0f, z);
            p->SetFlag(flags);
        }
        return p;
    };
    IfParts* holder = make(kBackHolder, io, nullptr, root, 0, 7, -990.0f, kIfNoDraw);
    IfParts* frame = make(kFrame, io, nullptr, root, 0, 7, -950.0f, kIfNoDraw | kIfClosed);
    IfParts* portraits = make(kPortraits, io, nullptr, root, 0, -1, -850.0f, kIfNoDraw);
    IfParts* names = make(kNames, io, nullptr, root, 0, -1, -800.0f, kIfNoDraw);
    if (!holder || !frame || !portraits || !names)
        return 0;
    const int32_t hNode = BmIfNode("HAAA");
    // Faders and banner holders start closed because openPart acts only on a closed part. The
    // pictures below them have no texture until changeBackground sets one.
    IfParts* front = make(kFrontFader, io, nullptr, holder, hNode, 7, 0.0f, kIfNoDraw | kIfClosed);
    IfParts* back = make(kBackFader, io, nullptr, holder, hNode, 7, 0.0f, kIfNoDraw | kIfClosed);
    if (front)
        make(kFront, background_.GetSprite(), nullptr, front, hNode, -1, 0.0f, 0);
    if (back)
        make(kBack, background_.GetSprite(), nullptr, back, hNode, -1, 0.0f, 0);
    // The briefing frame picture: sprite 0 of the shared briefing model, when it is loaded.
    SvSprite* briefing = nullptr;
    SvTextureSurface* briefingTexture = nullptr;
    BmIfModelSpriteSet(3, 0, &briefing, &briefingTexture);
    make(kFramePicture, briefing, briefingTexture, frame, hNode, -1, 0.0f,
         kIfLoopState0 | kIfPlaying);
    // changeSpeaker needs both children in each group and does nothing to a group that lacks one.
    for (int32_t i = 0; i < 2; ++i) {
        make(kFirstPortraitFrame + i, io, nullptr, portraits, 0, 0, 0.0f, kIfNoDraw | kIfClosed);
        make(kFirstNameFrame + i, io, nullptr, names, 0, 0, 0.0f, kIfNoDraw | kIfClosed);
    }
    return 1;
}

// Polls the requested background. With nothing pending it switches itself off through kSkipPhase2;
// message 156 clears that flag again when it names a new file. While the load is unfinished the
// flag stays clear and the next pass asks again.
void BmIfCommonBack::Phase2Begin() {
    if (!pending_) {
        SetFlags(kSkipPhase2);
        return;
    }
    if (IsBackgroundReady()) {
        const uint64_t id = pending_;
        // The reference passes to takeBackground, which keeps or destroys it, so pending_ must let
        // go of it first or it would be destroyed twice.
        pending_ = 0;
        takeBackground(id);
        SetFlags(kSkipPhase2);
    }
}

// Tells the owner with message 155 that the background is in place. notifyProduct_ comes from
// message 156; 0 means nobody is to be told.
void BmIfCommonBack::fadeInEnded() {
    if (!notifyProduct_)
        return;
    IfMessage m(155);
    m.arg = notifyProduct_;
    sendOwner(&m);
}

// On true the caller's reference has been taken over; on false it still belongs to the caller.
// Refused when the data or one of the picture parts is missing, or while the back picture is in
// state 2. Example: with A in front and B arriving, previous_ holds A and current_ B, the back
// part shows A and fades out, and the end of that fade drops A.
bool BmIfCommonBack::changeBackground(uint64_t id) {
    IfParts* front = part(kFront);
    IfParts* back = part(kBack);
    ResourceServer* rs = ResourceServer::GetInstance();
    if (!rs || !id || !rs->GetData(id) || !front || !back || !front->GetSprite() ||
        !back->GetSprite() || back->GetState() == 2)
        return false;
    if (current_.id == id) {
        // Already in front: the caller's reference is one too many.
        rs->DestroyResource(id);
        // No fade runs in this case, so no end message would come; the owner is told at once.
        fadeInEnded();
        return true;
    }
    // The picture is drawn through a texture made from the loaded image (none without the
    // texture layer; the swap still takes place).
    auto texture = std::make_unique<BmIfSpriteSet>();
    texture->MakeTextureFromResource(id);
    // A background still fading out goes now, so that no reference is lost.
    drop(previous_);
    previous_ = std::move(current_);
    current_.id = id;
    current_.texture = std::move(texture);
    shown_ = id;
    // The back part takes over the outgoing picture before the front part gets the new one, so
    // both can be drawn during the change.
    setSpriteTexture(back, previous_.texture ? previous_.texture->GetTexture() : nullptr);
    setSpriteTexture(front, current_.texture->GetTexture());
    openPart(part(kFrontFader));
    // The first background has nothing to fade out, so the back fader stays closed.
    if (previous_.id)
        if (IfParts* fader = part(kBackFader)) {
            // closePart ignores a closed part, so the fader is marked open before its fade-out is
            // started.
            fader->ClearFlag(kIfClosed);
            closePart(fader);
        }
    openPart(part(kFrame));
    return true;
}

void BmIfCommonBack::takeBackground(uint64_t id) {
    // A background that cannot be shown gives its reference back.
    if (!changeBackground(id))
        destroyResource(id);
}

// Starts a load and keeps its reference in pending_. True means this picture is now the pending
// one. One request is held at a time: with A pending, a request for B gives B's reference back and
// answers false, while a second request for A succeeds.
bool BmIfCommonBack::requestBackground(const char* folder, const char* file) {
    if (!folder || !file)
        return false;
    if (!IsSafeName(folder, file)) {
        YqPrintWarning("[BmIfCommonBack] refused background name");
        return false;
    }
    const uint64_t id = BmIfLoadResource(kTextureKind, folder, file);
    if (!id)
        return false;
    if (!pending_ || pending_ == id) {
        if (pending_ == id)
            destroyResource(id);  // the pending request already holds one reference
        pending_ = id;
        return true;
    }
    destroyResource(id);
    return false;
}

// Shows a background that was requested earlier, if its load has finished; otherwise it stays
// pending.
void BmIfCommonBack::applyPending() {
    if (pending_ && IsBackgroundReady()) {
        const uint64_t id = pending_;
        pending_ = 0;
        takeBackground(id);
    }
}

// Only starts the fade. current_ keeps its reference until the front fader reports the end of
// state 2.
void BmIfCommonBack::closeBackground() {
    closePart(part(kFrontFader));
    shown_ = 0;
}

// Builds the new banners under child 0 of each group and closes child 1, which holds the outgoing
// speaker. Does nothing while child 1 is still closing, or when the image is already the current
// one, even if label or text differ; message 174 is the way to change the text alone.
void BmIfCommonBack::changeSpeaker(uint64_t image, uint64_t label, int32_t frame, const char* text,
                                   int32_t labelParam) {
    IfParts* portraits = part(kPortraits);
    IfParts* c0 = child(portraits, 0);
    IfParts* c1 = child(portraits, 1);
    if (!c0 || !c1 || c1->GetState() == 2 || image == speakerKey_)
        return;
    speakerKey_ = image;
    BmIfMenuFactory factory;
    bannerFrame_ = BmIfMakePart(&factory, 1, -1, this, banner_.GetSprite(), nullptr, c0,
                                BmIfNode("AAAA"), frame);
    if (bannerFrame_) {
        auto* portrait = new (std::nothrow) IfPartsTalkItem(-1, this, nullptr, nullptr);
        // The scene number also selects the node: frame 2 places the portrait at node AAAA + 2 and
        // takes its scale from there.
        if (portrait) {
            const int32_t node = BmIfNode("AAAA") + frame;
            portrait->Attach(bannerFrame_, node, 0);
            portrait->SetScaleVector(BmIfNodeAxisScale(bannerFrame_, node));
            portrait->LoadItem(image);
        }
    }
    c0->Attach(portraits, 0, 0);
    openPart(c0);
    closePart(c1);
    IfParts* names = part(kNames);
    IfParts* d0 = child(names, 0);
    IfParts* d1 = child(names, 1);
    if (!d0 || !d1 || d1->GetState() == 2)
        return;
    // The name banner nests three deep: frame, talk item, text line. GetNameText relies on this
    // nesting and on each being the first child.
    nameFrame_ = BmIfMakePart(&factory, 1, -1, this, banner_.GetSprite(), nullptr, d0,
                              BmIfNode("AAAA"), frame);
    if (nameFrame_) {
        auto* name = new (std::nothrow) IfPartsTalkItem(-1, this, nullptr, nullptr);
        if (name) {
            name->Attach(nameFrame_, BmIfNode("AAA4") + frame, 0);
            name->LoadItem(label);
            name->SetUserValue(labelParam);
            // The name's text line (message 174 replaces it).
            IfParts* line = BmIfMakePart(&factory, 3, -1, this, nullptr, nullptr, name, 0, -1);
            BmIfSetPartText(line, text ? text : "");
        }
    }
    d0->Attach(names, 0, 0);
    openPart(d0);
    closePart(d1);
}

IfParts* BmIfCommonBack::GetPortrait() const {
    return child(bannerFrame_, 0);
}

IfParts* BmIfCommonBack::GetNameText() const {
    return child(child(nameFrame_, 0), 0);
}

// Closes both holders of each pair, since either may be the open one. Clearing speakerKey_ lets
// the same image be shown again later.
void BmIfCommonBack::closeSpeaker() {
    closePart(part(kFirstPortraitFrame));
    closePart(part(kFirstPortraitFrame + 1));
    speakerKey_ = 0;
    closePart(part(kFirstNameFrame));
    closePart(part(kFirstNameFrame + 1));
}

// Positions 0 to 7 index kBannerAnimations; others are ignored. Position 6 plays animation 5 now,
// and when that ends OnMessage goes on to the resting animation 4.
void BmIfCommonBack::setSpeakerPosition(int32_t index) {
    if (index < 0 || index > 7)
        return;
    speakerPosition_ = index;
    for (IfParts* p : {bannerFrame_, nameFrame_})
        BmIfPlayIdle(p, kBannerAnimations[index][0]);
}

// Message 2 reports a part's ended state in sub, with the numbers openPart and closePart set: 1
// opened, 2 closed, 0 idle. The other numbers handled here are requests from outside, and what is
// not handled goes to IfController.
int BmIfCommonBack::OnMessage(IfParts* sender, IfMessage* message) {
    // The branch for message 2 below reads the sender's id, so one without a sender goes to the
    // base class first.
    if (!sender && message->id == 2)
        return IfController::OnMessage(sender, message);
    switch (message->id) {
        case 2: {
            if (sender == GetRoot()) {
                SetMain(nullptr);
                return IfController::OnMessage(sender, message);
            }
            const int32_t id = sender->GetId();
            const int32_t sub = message->sub;
            // A fade-out has ended: the front fader showed current_, the back fader previous_, so
            // that holder gives up its reference and the picture part loses its texture.
            if ((id == kFrontFader || id == kBackFader) && sub == 2) {
                drop(id == kFrontFader ? current_ : previous_);
                setSpriteTexture(child(sender, 0), nullptr);
                return 1;
            }
            if ((id == kFrontFader || id == kBackFader) && sub == 1) {
                fadeInEnded();
                return 1;
            }
            if ((id == kFirstPortraitFrame || id == kFirstPortraitFrame + 1 ||
                 id == kFirstNameFrame || id == kFirstNameFrame + 1) &&
                sub == 2) {
                // The outgoing banner has finished closing. The member pointers are cleared only
                // if they still point at it, because changeSpeaker may already have set them to
                // the new speaker's banner in the other holder.
                if (IfParts* old = child(sender, 0)) {
                    if (old == bannerFrame_)
                        bannerFrame_ = nullptr;
                    if (old == nameFrame_)
                        nameFrame_ = nullptr;
                    old->SetFlag(kIfReleased);
                }
                return 1;
            }
            // The first idle animation has run out, so the banner changes to the resting one of
            // its position.
            if (sub == 0 && sender && (sender == bannerFrame_ || sender == nameFrame_)) {
                BmIfPlayIdle(sender, kBannerAnimations[speakerPosition_][1]);
                return 1;
            }
            return IfController::OnMessage(sender, message);
        }
        case 151:
        case 152:
            closeBackground();
            closeSpeaker();
            return 1;
        case 156: {
            // Three sources, in this order: a folder and file name to load, which Phase2Begin
            // shows when ready; a resource id the sender already holds, shown at once with its
            // reference taken over; or neither, which shows what message 158 loaded ahead.
            notifyProduct_ = message->value2.i;
            auto* dir = static_cast<const char*>(message->At(48).p);
            auto* file = static_cast<const char*>(message->At(52).p);
            const uint64_t resource = word64(message, 72);
            if (dir && file) {
                requestBackground(dir, file);
                ClearFlags(kSkipPhase2);
            } else if (resource) {
                takeBackground(resource);
            } else {
                applyPending();
            }
            return 1;
        }
        case 157:
            closeBackground();
            return 1;
        case 158:
            // Loads ahead: unlike message 156 this does not clear kSkipPhase2, so the picture is
            // left for a later 156 without names.
            requestBackground(static_cast<const char*>(message->At(48).p),
                              static_cast<const char*>(message->At(52).p));
            return 1;
        case 159:
            openPart(part(kFrame));
            return 1;
        case 160:
            closePart(part(kFrame));
            return 1;
        case 172: {
            const uint64_t image = word64(message, 80), label = word64(message, 88);
            // Both ids must be nonzero. This also keeps image apart from the 0 that speakerKey_
            // holds when there is no speaker.
            if (image && label)
                changeSpeaker(image, label, message->At(96).i,
                              static_cast<const char*>(message->At(56).p), message->At(104).i);
            return 1;
        }
        case 173:
            closeSpeaker();
            return 1;
        case 174:
            if (const char* text = static_cast<const char*>(message->At(56).p))
                BmIfSetPartText(GetNameText(), text);
            return 1;
        case 175:
            setSpeakerPosition(message->At(100).i);
            return 1;
        case 176:
        case 177:
            // Hides (176) or shows (177) the talk items inside the banners, leaving the banner
            // frames themselves as they are.
            for (IfParts* frame : {bannerFrame_, nameFrame_})
                if (IfParts* p = child(frame, 0))
                    message->id == 176 ? p->SetFlag(kIfNoDraw) : p->ClearFlag(kIfNoDraw);
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
