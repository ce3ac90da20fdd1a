/*
 * Runs a speech balloon by joining a frame object, which owns the text and its shape, with one
 * voice. Setup only stores the voice; the first Update that finds the balloon shown and not hidden
 * starts it. After that Update turns pad input into finishing the text or stopping the voice, and
 * Draw adds the page cursor once both are done. The frame may be null after a failed allocation,
 * so the methods that use it check first.
 */
#include "tarn/script/talk/BmTalkItemBalloon.h"

#include <new>

#include "tarn/framework/BmPad.h"
#include "tarn/script/talk/BmTalkAnimeManager.h"
#include "tarn/script/talk/BmTalkBalloonFrame.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkSystem.h"
#include "tarn/yq/sound/BmVoice.h"

namespace {

constexpr uint32_t kButtonRight = 0x08;
constexpr uint32_t kButtonCancel = 0x10;
constexpr uint32_t kButtonConfirm = 0x20;

}  // namespace

BmTalkItemBalloon::BmTalkItemBalloon()
    : BmTalkItem(1), frame_(new (std::nothrow) BmTalkBalloonFrame) {
    SetTag("TIBA");
}

BmTalkItemBalloon::~BmTalkItemBalloon() {
    if (voice_ && voiceIsOurs())
        BmVoice::StopVoice(0.0f);
    delete frame_;
}

// The index is compared because another voice may have taken over playback, and that one must not
// be stopped or waited for.
bool BmTalkItemBalloon::voiceIsOurs() const {
    return voice_ && !voicePending_ && BmVoice::IsVoicePlaying() &&
           BmVoice::GetVoiceIndex() == voice_;
}

// The frame is set up first because the pivot comes from it. A voice that does not exist is
// dropped and the balloon still succeeds.
int BmTalkItemBalloon::Setup(uint64_t frameTexture, int32_t kind, const char* text, int32_t voice) {
    if (!frame_)
        return 0;
    frame_->Setup(frameTexture, kind, text);
    State().SetPivot(frame_->GetPivot());
    if (voice && BmVoice::Exists(voice)) {
        voice_ = voice;
        voicePending_ = 1;
    } else {
        voice_ = voicePending_ = 0;
    }
    SetFlags(kSetUp);
    return 1;
}

int BmTalkItemBalloon::IsBusy() const {
    return voiceIsOurs() || (frame_ && !frame_->IsTextComplete());
}

void BmTalkItemBalloon::ShowAllText() {
    if (frame_)
        frame_->ShowAllText();
}

void BmTalkItemBalloon::Dim() {
    if (frame_)
        frame_->Dim();
}

int BmTalkItemBalloon::Update() {
    if (!frame_ || !(GetFlags() & kShown))
        return 0;
    BmTalkSystem* talk = BmTalkSystem::GetInstance();
    if (talk && talk->IsHidden()) {
        // Makes UpdateTree skip the children as well. A pending voice stays pending until the
        // balloon is visible.
        SetFlags(kHidden);
        return 0;
    }
    ClearFlags(kHidden);
    if (voicePending_) {
        BmVoice::PlayVoice(voice_, 0, 1.0f, 0.0f);
        voicePending_ = 0;
    }
    if (IsBusy()) {
        BmPad* pad = g_pBmPadManager ? g_pBmPadManager->GetRoutedPad(0) : nullptr;
        const uint32_t pressed = pad ? pad->GetPressed() : 0;
        const uint32_t held = pad ? pad->GetCurrent() : 0;
        // Cancel ends text and voice together.
        if (pressed & kButtonCancel) {
            ShowAllText();
            if (voiceIsOurs())
                BmVoice::StopVoice(0.0f);
        } else if ((pressed & kButtonConfirm) || (held & kButtonRight)) {
            // Tested before ShowAllText, so a confirm during the text only completes it and the
            // voice goes on; the next confirm stops the voice. Right works while held, so it
            // passes through both steps without a new press.
            if (frame_->IsTextComplete() && voiceIsOurs())
                BmVoice::StopVoice(0.0f);
            ShowAllText();
        }
    }
    return 1;
}

int BmTalkItemBalloon::Draw() {
    if (!frame_)
        return 0;
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    BmTalkAnimeManager* a = BmTalkAnimeManager::Instance();
    SvEnv* env = m ? m->SelectRenderEnv(GetId()) : BmTalkDefaultEnv();
    // The text is left out while an animation runs on this item.
    const int showText = a && a->IsItemAnimated(GetId()) ? 0 : 1;
    const int drew = frame_->Draw(0, &State().world, showText, env);
    BmTalkSystem* talk = BmTalkSystem::GetInstance();
    if (drew && cursor_ && !IsBusy() && talk) {
        const SvVector corner = frame_->GetCornerPoint();
        SvVector at;
        SvMtxTransformPoint(&at, &State().world, &corner);
        // The corner goes through the world matrix so the cursor follows the balloon, one unit
        // further in z.
        talk->DrawPageCursor(at.x, at.y, at.z + 1.0f);
    }
    return drew;
}

float BmTalkItemBalloon::GetWidth() {
    return frame_ ? frame_->GetWidth() : 0.0f;
}

float BmTalkItemBalloon::GetHeight() {
    return frame_ ? frame_->GetHeight() : 0.0f;
}

void BmTalkItemBalloon::SetColor(uint32_t colour) {
    if (frame_)
        frame_->SetColor(colour);
}
