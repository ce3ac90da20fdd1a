/*
 * Builds button hints on request and opens or closes them with state motions, all driven by
 * messages. The constructor makes the two bars, and each item then hangs from its bar as a chain
 * of frame, icon and label. The three item arrays share one index, and a null entry means that
 * part is still to be built. A new frame starts closed, so a request has to be followed by a show
 * before the item opens.
 */
#include "tarn/if/slg/SlgIfButtonGuide.h"

#include <cstring>
#include <new>

#include "tarn/if/IfMessage.h"
#include "tarn/if/IfParts.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsSprite.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfModel.h"

namespace {

constexpr int32_t kGuideSprite = 10;
constexpr int32_t kIconKey = 0x41414143;   // "CAAA"
constexpr int32_t kLabelKey = 0x30414141;  // "AAA0"
constexpr float kLabelSize = 10.0f;

// The node of the bar that carries a frame. Each row of five has its own run of keys: items 0 to 4
// give 0x41414441 to 0x41414445, items 5 to 9 give 0x41414141 to 0x41414145.
int32_t frameKey(int32_t n) {
    return n < 5 ? 0x41414441 + n : 0x4141413C + n;
}

}  // namespace

SlgIfButtonGuide::SlgIfButtonGuide(SlgInterfaceManager* manager) : SlgIfScreen(manager, 36, 0) {
    IfPartsFactoryEx factory;
    CreateParts(&factory);
    announce();
}

int SlgIfButtonGuide::CreateParts(IfPartsFactory*) {
    sprite_ = SlgIfModelSprite(kGuideSprite);
    texture_ = SlgIfModelSpriteTexture(kGuideSprite);
    IfParts* root = GetRoot();
    // A model without textures draws its nodes untextured; without the sprite nothing is built.
    if (!root || !sprite_)
        return 0;
    static const int32_t kScenes[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        // Bars take part ids 0 and 1, frames 2 to 11, icons 12 to 21 and labels 22 to 31, so no
        // two parts of this screen share an id.
        auto* bar = new (std::nothrow) IfPartsSprite(int16_t(i), this, sprite_, texture_);
        if (!bar)
            return 0;
        bar->SetAnimation(kScenes[i]);
        bar->Attach(root, 0, 0);
        bars_[i] = bar;
    }
    return 1;
}

// Clearing the pointers makes the next request build new parts. The index is not checked here, so
// callers must pass one in range.
void SlgIfButtonGuide::drop(int32_t n) {
    if (frames_[n])
        frames_[n]->SetFlag(kIfReleased);
    frames_[n] = nullptr;
    icons_[n] = nullptr;
    labels_[n] = nullptr;
}

void SlgIfButtonGuide::request(int32_t n, int32_t icon, const char* text) {
    if (!inRange(n))
        return;
    // A frame that is released or closing (state 2) is not reused; the steps below build the item
    // again.
    if (frames_[n] && (frames_[n]->HasFlag(kIfReleased) || frames_[n]->GetState() == 2))
        drop(n);
    // A complete item only gets new text, and only when it differs; null compares as empty.
    if (frames_[n] && icons_[n] && labels_[n]) {
        const char* now = labels_[n]->GetText();
        if (std::strcmp(now ? now : "", text ? text : "") != 0)
            labels_[n]->SetText(text);
        return;
    }
    // Items 0 to 4 go on the second bar. Without a bar no frame is made, and so no icon or label
    // either.
    IfParts* bar = bars_[n < 5 ? 1 : 0];
    if (!frames_[n] && bar) {
        auto* frame = new (std::nothrow) IfPartsSprite(int16_t(n + 2), this, sprite_, texture_);
        if (frame) {
            frame->SetAnimation(2);
            frame->SetStateMotion(0, 0);
            frame->SetStateMotion(1, 1);
            frame->SetStateMotion(2, 2);
            frame->SetFlag(kIfClosed);
            frame->AttachAt(bar, -2, frameKey(n), 0);
            frames_[n] = frame;
        }
    }
    // Each part is tested on its own, so a request after a failed allocation carries on from the
    // first missing part.
    if (frames_[n] && !icons_[n]) {
        auto* part = new (std::nothrow) IfPartsSprite(int16_t(n + 12), this, sprite_, texture_);
        if (part) {
            part->SetAnimation(0, icon >= 0 && icon < kIcons ? icon : 0);
            part->Attach(frames_[n], kIconKey, 0);
            icons_[n] = part;
        }
    }
    if (icons_[n] && !labels_[n]) {
        auto* label = new (std::nothrow) IfPartsFontText(int16_t(n + 22), this, nullptr, nullptr);
        if (label) {
            label->SetFontSize(kLabelSize);
            label->SetText(text);
            label->Attach(icons_[n], kLabelKey, 0);
            labels_[n] = label;
        }
    }
}

void SlgIfButtonGuide::show(int32_t n) {
    IfParts* f = GetFrame(n);
    // A closing frame may be reopened; one already open is left alone, so its motion does not
    // restart.
    if (f && (f->HasFlag(kIfClosed) || f->GetState() == 2)) {
        f->ClearFlag(kIfClosed);
        f->SetFlag(kIfPlaying);
        f->SetState(1);
    }
}

void SlgIfButtonGuide::hide(int32_t n) {
    IfParts* f = GetFrame(n);
    if (f && !f->HasFlag(kIfClosed) && f->GetState() != 2) {
        f->SetFlag(kIfPlaying);
        f->SetState(2);
    }
}

int SlgIfButtonGuide::OnMessage(IfParts* sender, IfMessage* message) {
    switch (message->id) {
        case 84:
            request(message->words[5].i, message->words[4].i,
                    static_cast<const char*>(message->words[2].p));
            return 1;
        case 85:
        case 86:
            for (int32_t n = 0; n < kItems; ++n) {
                IfMessage m(87);
                m.words[5].i = n;
                OnMessage(nullptr, &m);
            }
            return 1;
        case 87:
            show(message->words[5].i);
            return 1;
        case 88:
            hide(message->words[5].i);
            return 1;
        case 2:
            for (int32_t n = 0; n < kItems; ++n)
                if (sender && sender == frames_[n] && message->sub == 2) {
                    drop(n);
                    return 1;
                }
            return SlgIfScreen::OnMessage(sender, message);
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
