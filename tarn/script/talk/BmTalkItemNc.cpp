/*
 * Puts a BmTalkNcRaw picture into the talk scene as an item: the picture does the layout and
 * drawing, while this class supplies the shared item state, the toning and the environment. The
 * picture is allocated in the constructor and owned here; that allocation may fail, so the methods
 * test for it before use.
 */
#include "tarn/script/talk/BmTalkItemNc.h"

#include <new>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/script/talk/BmTalkItemManager.h"
#include "tarn/script/talk/BmTalkNcRaw.h"
#include "tarn/yq/YqLog.h"

namespace {

int32_t g_liveNc = 0;

}  // namespace

int32_t BmTalkItemNc::GetLiveCount() {
    return g_liveNc;
}

BmTalkItemNc::BmTalkItemNc() : BmTalkItem(2), picture_(new (std::nothrow) BmTalkNcRaw) {
    SetTag("TINC");
    // Tested before the count goes up, so the message comes with the fifth live item, which is
    // made nevertheless.
    if (g_liveNc >= 4)
        ErrorDialogPrintf(8001, "5-NC was made.");
    ++g_liveNc;
}

BmTalkItemNc::~BmTalkItemNc() {
    // Toning was given the picture's texture in Update, so it is released while the picture still
    // exists.
    ReleaseToning();
    delete picture_;
    --g_liveNc;
}

int BmTalkItemNc::Setup(uint64_t pack, int32_t pose, int32_t x, int32_t y, int32_t width,
                        int32_t height) {
    if (!picture_) {
        YqPrintTagged(TagWord(), "[%s]!failed! malloc is error", "Setup");
        return 0;
    }
    if (!picture_->Setup(pack, pose, x, y, width, height))
        return 0;
    State().SetPivot(picture_->GetPivot());
    SetFlags(kSetUp);
    return 1;
}

void BmTalkItemNc::SetStatus(int32_t part1, int32_t part2) {
    if (picture_)
        picture_->SetStatus(part1, part2);
}

void BmTalkItemNc::SetBlink(int32_t frame) {
    if (picture_)
        picture_->SetBlink(frame);
}

void BmTalkItemNc::SetClipRect(const float* rect) {
    if (picture_)
        picture_->SetClipRect(rect);
}

int BmTalkItemNc::Update() {
    if (!picture_ || !(GetFlags() & kShown))
        return 0;
    BmTalkItemState& s = State();
    // The clip rectangle cuts the parts according to where the item stands, so a moved item needs
    // them rebuilt. The placement must be passed on before BuildParts.
    if (picture_->IsClipEnabled() && s.matrixDirty) {
        picture_->SetPlacement(s.translate, s.pivot, s.scale);
        picture_->BuildParts();
    }
    UpdateToning(picture_->GetTexture(), 0);
    return 1;
}

int BmTalkItemNc::Draw() {
    if (!picture_)
        return 0;
    BmTalkItemManager* m = BmTalkItemManager::Instance();
    SvEnv* env = m ? m->SelectRenderEnv(GetId()) : nullptr;
    return picture_->Draw(0, &State().world, env);
}

float BmTalkItemNc::GetWidth() {
    return picture_ ? picture_->GetWidth() : 0.0f;
}

float BmTalkItemNc::GetHeight() {
    return picture_ ? picture_->GetHeight() : 0.0f;
}

void BmTalkItemNc::SetColor(uint32_t colour) {
    if (picture_)
        picture_->SetColor(colour);
}
