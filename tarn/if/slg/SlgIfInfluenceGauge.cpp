/*
 * Shows a gauge value as a level plus a bar and steps the display towards the stored value. Both
 * sides use one scale, with 200 to a level and 2 to a bar point, so 2 * bar_ + 200 * level_ can be
 * compared with target(). Messages 32 and 33 start the root's timer, its message 3 calls
 * runStep(), and each step sets the timer again until the target is reached. At a level boundary
 * the flash part has its own timer, whose message 3 calls levelChange().
 */
#include "tarn/if/slg/SlgIfInfluenceGauge.h"

#include <initializer_list>
#include <new>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsFactory.h"
#include "tarn/if/IfPartsGroup.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfSound.h"
#include "tarn/if/slg/SlgIfMemento.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tarn/yq/YqLog.h"

namespace {

constexpr int32_t kLayout = 6;
constexpr int32_t kSprite = 4;
constexpr int32_t kTexture = 1;
constexpr int32_t kPartFrame = 0;
constexpr int32_t kPartLevel = 1;
constexpr int32_t kPartBar = 2;
constexpr int32_t kPartLevelBack = 3;
constexpr int32_t kPartTopMark = 4;
constexpr int32_t kPartFlash = 5;
constexpr int32_t kPartNumber = 7;
constexpr int32_t kSoundUp = 301006;
constexpr int32_t kSoundTop = 301008;
constexpr int32_t kSoundDown = 301007;
constexpr float kFlashTime = 10.0f;

// The gauge's parts creator: its level number is glyphs cut from the picture pair's texture
// (the model's digit strip); the other parts are the extended factory's.
class InfluenceGaugeFactory : public IfPartsFactoryEx {
  public:
    IfParts* CreateNumber(const IfPartsDesc& d) override {
        return new (std::nothrow) IfPartsGlyphNumber(d.id, d.owner, nullptr, d.texture);
    }
};

}  // namespace

SlgIfInfluenceGauge::SlgIfInfluenceGauge(SlgInterfaceManager* manager)
    : SlgIfScreen(manager, 15, 0) {
    KdMlxResource* model = SlgIfBattleModel();
    KdContainerChunk* layout = model ? model->GetChunkContainer(kLayout) : nullptr;
    if (GetRoot() && layout && layout->GetBody()) {
        SvSprite* sprites[2] = {SlgIfModelSprite(kSprite), nullptr};
        SvObject* textures[2] = {pictures_.Surface(model->GetTexture(kTexture)), nullptr};
        InfluenceGaugeFactory factory;
        BuildFromLayout(&factory, layout->GetBody(), layout->GetBodySize(), sprites, textures, 2);
    }
    if (auto* bar = dynamic_cast<IfPartsGaugeBase*>(GetParts(kPartBar))) {
        bar->SetMaximum(100);
        bar->SetUserValue(0);
    }
    if (auto* number = dynamic_cast<IfPartsNumber*>(GetParts(kPartNumber))) {
        number->SetFormat(1, 0, kTopLevel, 0);
        number->SetValue(0);
    }
    // Undoes the factor ten of target(): a gauge word of 47 gives level 2 with 7 of 20 left, which
    // setLevel() turns into a bar of 35. The first value is shown at once, with no run or flash.
    const int32_t g = target() / 10;
    setLevel(g / 20 > kTopLevel ? kTopLevel : g / 20, g % 20);
    for (int32_t id : {8, 9, 10})
        if (IfParts* p = GetParts(id))
            p->SetFlag(kIfNoDraw);
    if (IfParts* frame = GetParts(kPartFrame))
        frame->SetFlag(kIfClosed);
    announce();
}

int32_t SlgIfInfluenceGauge::target() const {
    const BmSlgGameInfo* slg = BmGetSlgGameInfo();
    const int32_t side = SlgGetMySide();
    // Without game info, or for a side other than 0 or 1, the gauge reads as empty. The factor ten
    // makes 20 units of the word equal one level of 200.
    return slg && (side == 0 || side == 1) ? 10 * slg->influenceGauges[side] : 0;
}

int SlgIfInfluenceGauge::IsBusy() {
    IfParts* root = GetRoot();
    IfParts* f = GetParts(kPartFlash);
    // The root's timer is pending while the bar still has steps to take, the flash's while a level
    // change is due.
    return rising_ || (root && root->HasFlag(kIfTimer)) || (f && f->HasFlag(kIfTimer)) ? 1 : 0;
}

void SlgIfInfluenceGauge::setBar(int32_t value) {
    bar_ = value;
    if (IfParts* bar = GetParts(kPartBar))
        bar->SetUserValue(value);
}

void SlgIfInfluenceGauge::setLevel(int32_t level, int32_t barValue) {
    level_ = level;
    // barValue counts twentieths of a level: 20 fills the bar to 100.
    setBar(barValue * 100 / 20);
    if (IfParts* number = GetParts(kPartNumber))
        number->SetUserValue(level);
    for (int32_t id : {kPartLevel, kPartLevelBack})
        if (IfParts* p = GetParts(id))
            p->SetAnimation(p->GetAnimation(), level);
    IfParts* levelPart = GetParts(kPartLevel);
    if (levelPart) {
        if (level == 0 || level == kTopLevel)
            levelPart->SetFlag(kIfLoopState0 | kIfPlaying);
        else
            levelPart->ClearFlag(kIfLoopState0 | kIfPlaying);
    }
    topMark_ = level == kTopLevel ? 1 : 0;
    IfParts* mark = GetParts(kPartTopMark);
    IfParts* number = GetParts(kPartNumber);
    // Both branches set mark and number in full, since a fall from the top level must bring the
    // number back.
    if (topMark_) {
        if (mark) {
            mark->ClearFlag(kIfNoDraw);
            mark->SetFlag(kIfLoopState0 | kIfPlaying);
        }
        if (number)
            number->SetFlag(kIfNoDraw);
    } else {
        if (mark) {
            mark->SetFlag(kIfNoDraw);
            mark->ClearFlag(kIfLoopState0 | kIfPlaying);
        }
        if (number)
            number->ClearFlag(kIfNoDraw);
    }
}

void SlgIfInfluenceGauge::flash(int32_t motion) {
    IfParts* f = GetParts(kPartFlash);
    if (!f) {
        pendingChange_ = true;
        return;
    }
    f->ClearFlag(kIfNoDraw);
    f->SetFlag(kIfPlaying);
    f->SetAnimation(f->GetAnimation(), motion);
    // When this runs out, message 3 with the flash as its sender changes the level; until then
    // level_ keeps the old value.
    f->SetTimer(true, kFlashTime);
}

void SlgIfInfluenceGauge::runStep() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    IfParts* f = GetParts(kPartFlash);
    if (f && f->HasFlag(kIfPlaying)) {
        // The bar waits for the flash, but the timer must stay armed or nothing would resume the
        // run.
        root->SetTimer(true, 1.0f);
        return;
    }
    if (pendingChange_) {
        pendingChange_ = false;
        levelChange();
    }
    const int32_t t = target();
    const int32_t d = level_;
    int32_t c = 2 * bar_ + 200 * d;
    const int32_t h = int32_t(IfFrameTime() * (rising_ ? 5.0f : 4.0f));
    // No timer is set on this path, so stepping rests until message 32 or 33 starts it again. A
    // run begun by message 32 also tells the owner with message 18.
    if (c == t) {
        if (rising_) {
            IfMessage m(18);
            if (IfProduct* owner = GetOwnerProduct())
                owner->OnMessage(nullptr, &m);
            rising_ = 0;
        }
        setBar((100 * c - 20000 * d) / 200);
        return;
    }
    root->SetTimer(true, 1.0f);
    // Stops at the target instead of passing it: 468 with a step of 4 and a target of 470 gives
    // 470.
    c = c < t ? (c + h < t ? c + h : t) : (c - h > t ? c - h : t);
    // At level 2 a position of 602 is 202 above the level's base, so the bar is held at 100,
    // position 600. The rest is run from level 3 after the flash.
    if (c - 200 * d > 199) {
        setBar(100);
        flash(0);
        // From level 4 the next level is the top one, which has its own sound.
        IfPlaySe(d == 4 ? kSoundTop : kSoundUp);
    } else if (c - 200 * d <= 0) {
        setBar(0);
        if (d > 0) {
            flash(1);
            IfPlaySe(kSoundDown);
        }
    } else {
        setBar((100 * c - 20000 * d) / 200);
    }
}

// The bar's end tells the direction: full goes up, empty goes down. The position does not move, as
// level 2 with a bar of 100 and level 3 with a bar of 0 are both 600, so the next step goes on
// from there.
void SlgIfInfluenceGauge::levelChange() {
    // Levels go one at a time, so a rise over several levels flashes at each.
    if (bar_ != 0)
        setLevel(level_ + 1 > kTopLevel ? kTopLevel : level_ + 1, 0);
    else if (level_ > 0)
        setLevel(level_ - 1, 20);
}

int SlgIfInfluenceGauge::OnMessage(IfParts* sender, IfMessage* message) {
    IfParts* root = GetRoot();
    switch (message->id) {
        case 0:
            return 0;
        case 2:
            if (sender && sender == GetParts(kPartFlash))
                sender->SetFlag(kIfNoDraw);
            return SlgIfScreen::OnMessage(sender, message);
        case 3:
            if (sender && sender == GetParts(kPartFlash))
                levelChange();
            else
                runStep();
            return 1;
        case 32: {
            // Empties the display and lets it climb from level 0. rising_ also picks the larger
            // step in runStep() and keeps IsBusy() true until the target is reached.
            rising_ = 1;
            IfMessage m(19);
            m.value.i = 2;
            if (IfProduct* owner = GetOwnerProduct())
                owner->OnMessage(nullptr, &m);
            setLevel(0, 0);
            if (root)
                root->SetTimer(true, 4.0f);
            started_ = 1;
            return 1;
        }
        case 33:
            if (root)
                root->SetTimer(true, 1.0f);
            return 1;
        case 34:
            return IsBusy();
        case 36: {
            IfParts* frame = GetParts(kPartFrame);
            if (frame) {
                frame->ClearFlag(kIfClosed);
                frame->SetFlag(kIfPlaying);
            }
            const int32_t v = message->value.i;
            if (v == 10000) {
                // State 1 is set only when the mode changes, while 10001 and 10002 set state 2
                // every time, after choosing its motion.
                if (frameMode_ != 1 && frame)
                    frame->SetState(1);
                frameMode_ = 1;
            } else if (v == 10001 || v == 10002) {
                if (frame) {
                    frame->SetStateMotion(2, v == 10001 ? 2 : 3);
                    frame->SetState(2);
                }
                frameMode_ = v == 10001 ? 2 : 3;
            }
            return 1;
        }
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}

IfProductMemo* SlgIfInfluenceGauge::TakeMemo() {
    auto* m = new (std::nothrow) SlgIfInfluenceGaugeMemento;
    if (m)
        m->started = started_;
    return m;
}

void SlgIfInfluenceGauge::SetMemo(IfProductMemo* memo) {
    // A null memo or one of another class becomes null here and leaves the gauge as it is.
    const auto* m = dynamic_cast<const SlgIfInfluenceGaugeMemento*>(memo);
    if (!m || m->GetKind() != SlgIfMemento::kInfluenceGauge)
        return;
    started_ = m->started;
    if (started_ == 1) {
        IfMessage m39(39);
        OnMessage(nullptr, &m39);
    }
}
