/*
 * Runs one of three guide screens, chosen by mode_: a single panel, eight pages to browse, or an
 * announcement with music. Phase1Begin is a step machine that loads the resources, waits for them,
 * builds the parts and opens the screen, and its last step sets the skip flag. From then on
 * OnMessage drives the screen: pad input closes or turns parts, and the ends of their animations
 * switch input on again or lead to exit. When the root's own closing animation ends, report tells
 * the requester once.
 */
#include "tarn/if/menu/BmIfTrialGuide.h"

#include <cstdio>
#include <cstring>

#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfServer.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/IfTextSource.h"
#include "tarn/if/menu/BmIfCommonBack.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/yq/sound/BmSound.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

BmIfTrialGuide::EndHook g_announcementEnd = nullptr;

constexpr const char* kFolder = "root+/data/resource/if/trial";
constexpr int32_t kModelKind = 8, kTextureKind = 2;
// Part ids: 2 to 9 are the page pictures and 11 to 18 their frames, so a frame's id minus 11 is
// its page.
constexpr int32_t kPanel = 0, kAnnouncement = 1, kFirstPicture = 2, kFirstFrame = 11;
// Slots 0 to 2 of resources_ hold the model of the mode with that number, slots 3 to 10 the page
// textures.
constexpr int32_t kFirstPageSlot = 3;
constexpr int32_t kMusic = 33;

const char* textOf(uint32_t id) {
    const char* t = IfGetText(id);
    return t ? t : "";
}

void keyGuide(int32_t id, int32_t item, int32_t icon = 0, uint32_t text = 0) {
    // A text id of 0 sends a null pointer, while an id that has no text sends an empty string.
    IfMessage m(id);
    m.arg = 11;
    m.At(68).i = item;
    m.At(64).i = icon;
    m.At(56).p = text ? textOf(text) : nullptr;
    m.vector[3] = 1.0f;
    BmIfSendFirstManager(&m);
}

void fadeOut(float time) {
    BmSound::StopBgm(time);
    BmVoice::StopStream(time);
}

}  // namespace

BmIfTrialGuide::BmIfTrialGuide(IfController* manager, int32_t mode, int32_t requester)
    : IfController(manager, manager, 20), requester_(requester), mode_(mode) {
    ClearFlags(kSkipPhase1);
}

BmIfTrialGuide::~BmIfTrialGuide() {
    // The resources go first. The hook then runs for the announcement alone, however it ended: by
    // a button, by its time or by a failed load.
    for (uint64_t& id : resources_)
        BmIfDropResource(id);
    if (mode_ == 2 && g_announcementEnd)
        g_announcementEnd();
}

void BmIfTrialGuide::SetAnnouncementEndHook(EndHook hook) {
    g_announcementEnd = hook;
}

void BmIfTrialGuide::setInput(bool on) {
    // The root's active flag is the screen's input switch; the end of a panel's or page's opening
    // turns it on.
    if (IfParts* root = GetRoot())
        on ? root->SetFlag(kIfActive) : root->ClearFlag(kIfActive);
}

void BmIfTrialGuide::exit() {
    setInput(false);
    BmIfSendToProduct(157, 10);
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
}

void BmIfTrialGuide::report() {
    // fail reports early and the root's closing animation calls this again later; the flag keeps
    // the requester from getting 106 twice.
    if (reported_)
        return;
    reported_ = true;
    IfMessage m(106);
    m.value.i = requester_;
    sendOwner(&m);
}

// A resource that failed: the requester is told at once (it would wait for ever), and the
// screen is handed over only to be closed.
void BmIfTrialGuide::fail() {
    SetStatus(GetStatus() | kStatusError);
    // Keeps onAnimationDone from sending message 24 to products 10 and 11 a second time.
    failed_ = true;
    report();
    if (mode_ == 1) {
        BmIfSendToProduct(24, 10);
        BmIfSendToProduct(24, 11);
    }
    IfMessage open(15);
    sendOwner(&open);
    IfMessage m(16);
    m.arg = GetProductId();
    sendOwner(&m);
    SetFlags(kSkipPhase1);
}

bool BmIfTrialGuide::modelParts(int32_t slot) {
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* set = rs ? dynamic_cast<KdMlxResource*>(rs->GetObject(resources_[slot])) : nullptr;
    if (!set)
        return false;
    SvObject* s = set->GetPart(wj_multimodel::kSprites, 0);
    SvObject* t = set->GetSpriteTexture(0);
    // The tag is checked before the static_cast, because the parts come as plain SvObject
    // pointers. The sprite decides the result; the texture may stay null.
    sprite_ = s && std::memcmp(s->tag, "HSPR", 4) == 0 ? static_cast<SvSprite*>(s) : nullptr;
    texture_ =
        t && std::memcmp(t->tag, "HTSF", 4) == 0 ? static_cast<SvTextureSurface*>(t) : nullptr;
    return sprite_ != nullptr;
}

void BmIfTrialGuide::Phase1Begin() {
    // step_ keeps the place between calls: a wait returns without changing it and the next call
    // resumes there, while a finished step falls through to the next one at once.
    switch (step_) {
        case 0:
            if (mode_ == 1) {
                BmIfSendToProduct(14, 10);
                BmIfSendToProduct(14, 11);
            }
            step_ = 1;
            [[fallthrough]];
        case 1:
            if (mode_ == 1) {
                // Step 0 sent message 14 to products 10 and 11. Both must be past starting before
                // the background request goes out.
                if (BmIfIsProductStarting(10) || BmIfIsProductStarting(11))
                    return;
                IfMessage m(158);
                m.arg = 10;
                m.At(48).p = "data/resource/event/data";
                m.At(52).p = "bg01_03.htx";
                BmIfSendFirstManager(&m);
            }
            step_ = 2;
            [[fallthrough]];
        case 2:
            if (mode_ == 0)
                resources_[0] = BmIfLoadResource(kModelKind, kFolder, "if_mlx_operation_tr.mlx");
            if (mode_ == 1 || mode_ == 2)
                resources_[mode_] = BmIfLoadResource(kModelKind, kFolder, "if_mlx_announce_tr.mlx");
            if (mode_ == 1)
                for (int32_t i = 0; i < kPages; ++i) {
                    char name[32];
                    std::snprintf(name, sizeof name, "tnif_tut0%d_tr.htx", int(i + 1));
                    resources_[kFirstPageSlot + i] = BmIfLoadResource(kTextureKind, kFolder, name);
                }
            step_ = 3;
            [[fallthrough]];
        case 3:
            for (uint64_t id : resources_) {
                // A zero id is a slot with nothing loaded, such as those of the other modes, and
                // must not hold up the wait.
                if (!id)
                    continue;
                const int32_t s = BmIfResourceStatus(id);
                if (s == kBmIfStatusLoading)
                    return;
                if (s == kBmIfStatusFailed) {
                    // fail sets the skip flag itself, so step_ stays at 3 and no parts are made.
                    fail();
                    return;
                }
            }
            // The preloaded background; one that failed or was refused is not waited for.
            if (mode_ == 1 && BmIfCommonBack::GetPendingBackground() &&
                !BmIfCommonBack::IsBackgroundReady() &&
                BmIfResourceStatus(BmIfCommonBack::GetPendingBackground()) == kBmIfStatusLoading)
                return;
            step_ = 4;
            [[fallthrough]];
        // The braces give the factory its own scope, as a jump to a later case label may not pass
        // its initialisation.
        case 4: {
            if (mode_ == 0 || mode_ == 2)
                modelParts(mode_);
            if (mode_ == 1) {
                frame_.MakeSpriteFromSlot(118);
                for (int32_t i = 0; i < kPages; ++i)
                    pages_[i].MakeTextureFromResource(resources_[kFirstPageSlot + i]);
            }
            BmIfMenuFactory factory;
            CreateParts(&factory);
            step_ = 5;
            [[fallthrough]];
        }
        case 5:
            if (mode_ == 1)
                if (IfParts* root = GetRoot())
                    root->SetStateMotion(2, 2);
            step_ = 6;
            [[fallthrough]];
        case 6: {
            IfMessage open(15);
            sendOwner(&open);
            // The exclusive hold asked for here is given back with 26 when message 16 arrives.
            IfMessage exclusive(25);
            sendOwner(&exclusive);
            IfMessage show(156);
            show.arg = 10;
            show.value2.i = GetProductId();
            BmIfSendFirstManager(&show);
            if (mode_ != 0)
                BmSound::PlayBgm(kMusic, 0.0f);
            step_ = 7;
            [[fallthrough]];
        }
        default:
            SetStatus(GetStatus() | kStatusReady);
            SetFlags(kSkipPhase1);
    }
}

int BmIfTrialGuide::CreateParts(IfPartsFactory* f) {
    IfParts* root = GetRoot();
    if (!root) {
        exit();
        return 0;
    }
    root->SetPosition(0.0f, 0.0f, -100.0f);
    SetMain(root);
    if (mode_ == 0) {
        if (IfParts* panel = BmIfMakePart(f, 1, kPanel, this, sprite_, texture_, root, 0, -1)) {
            // The motions come in two sets of three: for states 0, 1 and 2 the unswapped buttons
            // use 1, 0 and 2, the swapped ones 4, 3 and 5.
            const int32_t c = BmIfConfirmSwapped() ? 1 : 0;
            panel->SetStateMotion(0, 3 * c + 1);
            panel->SetStateMotion(1, 3 * c);
            panel->SetStateMotion(2, 3 * c + 2);
            panel->SetFlag(kIfClosed);
        }
    } else if (mode_ == 2) {
        if (IfParts* panel =
                BmIfMakePart(f, 1, kAnnouncement, this, sprite_, texture_, root, 0, -1)) {
            panel->SetStateMotion(0, 1);
            panel->SetStateMotion(1, 0);
            panel->SetStateMotion(2, 2);
            panel->SetFlag(kIfClosed);
        }
    } else {
        for (int32_t i = 0; i < kPages; ++i) {
            IfParts* frame = BmIfMakePart(f, 1, int16_t(kFirstFrame + i), this, frame_.GetSprite(),
                                          nullptr, root, 0, 0);
            // A page without a frame or a texture is passed over, and the other pages are still
            // built.
            if (!frame)
                continue;
            BmIfSetInOut(frame);
            frame->SetFlag(kIfClosed);
            SvTextureSurface* page = pages_[i].GetTexture();
            if (!page)
                continue;
            if (auto* picture = dynamic_cast<IfPartsSpriteBase*>(
                    BmIfMakePart(f, 1, int16_t(kFirstPicture + i), this, nullptr, page, frame,
                                 BmIfNode("AAAA"), -1))) {
                picture->SetPartWidth(512.0f);
                picture->SetPartHeight(256.0f);
                picture->SetSourceRect(0.0f, 0.0f, 512.0f, 256.0f);
            }
        }
    }
    return 1;
}

void BmIfTrialGuide::turnPage(int32_t to) {
    const int32_t from = page_;
    BmIfClosePart(part(kFirstFrame + from));
    BmIfOpenPart(part(kFirstFrame + to));
    // Item 1 is sent 171 on reaching page 0, item 2 on reaching page 7. Stepping off that end
    // again sends the item its icon and text with 167, and then 170; the pages in between change
    // nothing.
    if (to == 0)
        keyGuide(171, 1);
    if (from == 0 && to == 1) {
        keyGuide(167, 1, 12, 705000005);
        keyGuide(170, 1);
    }
    if (to == 7)
        keyGuide(171, 2);
    if (from == 7 && to == 6) {
        keyGuide(167, 2, 10, 705000004);
        keyGuide(170, 2);
    }
    page_ = to;
    IfPlaySe(11);
    // Input stays off until the new frame has opened, so a held button turns one page per
    // animation.
    setInput(false);
}

int BmIfTrialGuide::onPad() {
    const uint32_t pressed = BmIfPadPressed(), repeat = BmIfPadRepeat();
    if (mode_ == 0) {
        if (!pressed)
            return 0;
        BmIfClosePart(part(kPanel));
        IfPlaySe(6);
        return 1;
    }
    if (mode_ == 2) {
        if (!pressed)
            return 0;
        BmIfClosePart(part(kAnnouncement));
        fadeOut(120.0f);
        setInput(false);
        return 1;
    }
    if (pressed & kBmIfPadStart) {
        // The current frame is closed before page_ becomes kPages, since kFirstFrame + 8 is no
        // page frame. The value 8 then marks leaving: when the frame has closed, onAnimationDone
        // sees page_ > 7 and exits, while an ordinary turn leaves page_ at 0 to 7.
        BmIfClosePart(part(kFirstFrame + page_));
        page_ = kPages;
        BmIfSendToProduct(169, 11);
        IfPlaySe(8);
        fadeOut(60.0f);
        setInput(false);
        return 1;
    }
    // Turning reads the repeat bits, so a held button goes on. At the last page the press is used
    // up but nothing moves.
    if (repeat & (kBmIfPadDecide | kBmIfPadRight)) {
        if (page_ >= kPages - 1)
            page_ = kPages - 1;
        else
            turnPage(page_ + 1);
        return 1;
    }
    if (repeat & kBmIfPadLeft) {
        if (page_ <= 0)
            page_ = 0;
        else
            turnPage(page_ - 1);
        return 1;
    }
    return 0;
}

int BmIfTrialGuide::onAnimationDone(IfParts* sender, IfMessage* message) {
    const int32_t sub = message->sub;
    if (sender == GetRoot()) {
        if (sub == 1) {
            IfController::OnMessage(sender, message);
            setInput(false);
            if (mode_ == 0) {
                BmIfOpenPart(part(kPanel));
                IfPlaySe(5);
            } else if (mode_ == 2) {
                BmIfOpenPart(part(kAnnouncement));
            }
            return 1;
        }
        // The root has closed: the requester is told, and mode 1 sends message 24 to products 10
        // and 11 unless fail has done so.
        if (sub == 2) {
            report();
            if (mode_ == 1 && !failed_) {
                BmIfSendToProduct(24, 10);
                BmIfSendToProduct(24, 11);
            }
        }
        return IfController::OnMessage(sender, message);
    }
    const int32_t id = sender->GetId();
    if ((id == kPanel && mode_ == 0) || (id == kAnnouncement && mode_ == 2)) {
        if (sub == 1) {
            setInput(true);
            // The announcement stops its animation and starts its time on the root. Message 3 then
            // closes it in the way a button press does.
            if (id == kAnnouncement) {
                sender->ClearFlag(kIfPlaying);
                if (IfParts* root = GetRoot())
                    root->SetTimer(true, kAnnouncementTime);
            }
        } else if (sub == 2) {
            exit();
        }
        return 1;
    }
    if (mode_ == 1 && id >= kFirstFrame && id < kFirstFrame + kPages) {
        // Both frames of a page turn report here: the opening one switches input on, and the
        // closing one counts only once page_ is kPages.
        if (sub == 1)
            setInput(true);
        else if (sub == 2 && page_ > kPages - 1)
            exit();
        return 1;
    }
    return IfController::OnMessage(sender, message);
}

int BmIfTrialGuide::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 1:
            return onPad();
        case 2:
            if (!sender)
                return IfController::OnMessage(sender, message);
            return onAnimationDone(sender, message);
        case 3:
            if (mode_ == 2) {
                fadeOut(120.0f);
                BmIfClosePart(part(kAnnouncement));
            }
            return 1;
        case 16: {
            SetFlags(kSkipPhase2);
            setInput(false);
            IfMessage release(26);
            sendOwner(&release);
            return IfController::OnMessage(sender, message);
        }
        case 155:
            // The pages wait for this message: the current one opens, and items 2 and 0 get their
            // icon and text. Item 1 is left out, as turnPage sends it on the first step from page
            // 0 to page 1.
            if (mode_ == 1) {
                BmIfOpenPart(part(kFirstFrame + page_));
                keyGuide(167, 2, 10, 705000004);
                keyGuide(167, 0, 15, 705000003);
                keyGuide(168, 0);
                IfPlaySe(5);
            }
            return 1;
        default:
            return IfController::OnMessage(sender, message);
    }
}
