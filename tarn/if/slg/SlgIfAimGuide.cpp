/*
 * Turns aiming messages into part states, and draws the arc and the marker itself. The constructor
 * loads the pictures, builds the layout parts from them, then adds the dials, the arc and the
 * marker. Message 49 picks a mode, which closes the mode-dependent elements and reopens those it
 * needs; the other messages feed values to the readouts, dials, gauge, arc and marker. The gauge
 * advances on its own timer through message 3, while the marker's fade advances in DrawBegin().
 * Missing parts are tolerated throughout, so a failed layout leaves the message handling working.
 */
#include "tarn/if/slg/SlgIfAimGuide.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "tarn/framework/KdContainerChunk.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/if/IfDrawScope.h"
#include "tarn/if/IfManager.h"
#include "tarn/if/IfMessage.h"
#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/SlgIfModel.h"
#include "tarn/if/slg/SlgIfOverlayPartFactory.h"
#include "tarn/if/slg/SlgIfRouteStrip.h"
#include "tarn/if/slg/SlgIfTrailRibbon.h"
#include "tarn/if/slg/SlgInterfaceManager.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"

namespace {

constexpr int32_t kLayout = 5;
constexpr int32_t kCommonSlot = 2;
constexpr float kGaugeEnd = 30.0f;
constexpr uint32_t kReadoutText = 703090001u;
constexpr uint32_t kReadoutColours[3] = {0xFFFFFFFFu, 0xFF17C600u, 0xFFFFB039u};
// 16-bit angle units a radian.
constexpr float kAngleUnits = 10430.378f;

enum : int32_t {
    kPlateA = 0,
    kPlateB = 1,
    kGauge = 2,
    kGaugePlate = 3,
    kLook = 4,
    kCompanion = 5,
    kReadout1 = 6,
    kReadout2 = 7,
    kReadout3 = 8,
    kNumber1 = 10,
    kNumber2 = 11,
    kReadout3Text = 12,
    kExtraA = 14,
    kExtraB = 17,
};

// A part of the overlay factory's class `variant`, made in code under the root.
IfParts* makeOverlay(IfProduct* owner, IfParts* root, int16_t id, int32_t variant,
                     SvObject* texture) {
    IfPartsDesc d{id, owner, nullptr, texture, variant};
    IfParts* p = SlgIfOverlayPartFactory::Instance().CreateSprite(d);
    if (p) {
        p->Attach(root, 0, 0);
        // Starts closed. setMode() opens the dials this way, but the arc and the marker keep the
        // flag and are drawn by DrawBegin() under arcOn_ and markerOn_.
        p->SetFlag(kIfClosed);
    }
    return p;
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

SlgIfAimGuide::SlgIfAimGuide(SlgInterfaceManager* manager) : SlgIfScreen(manager, 41, 0) {
    if (IfParts* root = GetRoot())
        root->SetStateMotion(1, 1);
    // Must come before BuildFromLayout() and makeParts(), which both take entries of the picture
    // arrays filled here.
    buildPictures();
    KdMlxResource* model = SlgIfBattleModel();
    KdContainerChunk* layout = model ? model->GetChunkContainer(kLayout) : nullptr;
    if (GetRoot() && layout && layout->GetBody())
        BuildFromLayout(&SlgIfOverlayPartFactory::Instance(), layout->GetBody(),
                        layout->GetBodySize(), sprites_, textures_, kPictures);
    // The plates, the gauge plate, the companion, the readouts and the extras wait closed until a
    // message opens them.
    for (int32_t id : {0, 1, 3, 5, 6, 7, 8, 14, 17})
        hide(id, true);
    if (IfParts* companion = GetParts(kCompanion)) {
        companion->SetStateMotion(0, 1);
        companion->SetState(0);
        companion->SetFlag(kIfLoopState0);
    }
    if (auto* n = dynamic_cast<IfPartsNumber*>(GetParts(kNumber1)))
        n->SetFormat(2, 0, 99, 64, 0);
    if (auto* n = dynamic_cast<IfPartsNumber*>(GetParts(kNumber2)))
        n->SetFormat(2, 0, 99, 0, 0);
    for (int32_t id : {16, 19})
        if (IfParts* p = GetParts(id))
            p->SetWidth(10.0f);
    makeParts();
    announce();
}

void SlgIfAimGuide::buildPictures() {
    KdMlxResource* model = SlgIfBattleModel();
    if (!model)
        return;
    // The array index is the picture number handed to the layout. Entries 1, 3 and 4 have a
    // texture but no sprite.
    sprites_[0] = SlgIfModelSprite(9);
    textures_[0] = SlgIfModelSpriteTexture(9);
    if (KdMlxResource* common = SlgIfSlotModel(kCommonSlot))
        textures_[1] = pictures_.Surface(common->GetTexture(1));
    sprites_[2] = SlgIfModelSprite(10);
    textures_[2] = SlgIfModelSpriteTexture(10);
    // The arc and the marker draw from a surface's picture (else from the object's, below).
    textures_[3] = IfTextureSurfaceOf(model->GetTexture(2));
    textures_[4] = IfTextureSurfaceOf(model->GetTexture(3));
}

void SlgIfAimGuide::makeParts() {
    IfParts* root = GetRoot();
    if (!root)
        return;
    // Dial 1 is the range ring, dial 2 the reticle.
    makeOverlay(this, root, kDial1, 102, nullptr);
    makeOverlay(this, root, kDial2, 103, textures_[0]);
    // The casts are unchecked: class numbers 101 and 104 must stay matched to SlgIfRouteStrip and
    // SlgIfTrailRibbon in the factory. A null part passes through as null.
    arc_ = static_cast<SlgIfRouteStrip*>(makeOverlay(this, root, kArc, 101, textures_[3]));
    marker_ = static_cast<SlgIfTrailRibbon*>(makeOverlay(this, root, kMarker, 104, textures_[4]));
    // The arc's and the marker's pictures are the battle model's texture objects 2 and 3 (their
    // first entries).
    if (KdMlxResource* model = SlgIfBattleModel()) {
        // Used when no surface was found for the texture; the count test keeps images[0] and
        // cluts[0] from being read on an empty object.
        if (const SvTexture* t = model->GetTexture(2); arc_ && !textures_[3] && t && t->count > 0)
            arc_->SetPicture(t->images[0], t->cluts[0]);
        if (const SvTexture* t = model->GetTexture(3);
            marker_ && !textures_[4] && t && t->count > 0)
            marker_->SetPicture(t->images[0], t->cluts[0]);
    }
    // Hands over the address of origin_. computeArc() later just writes origin_, so the strip
    // follows the shooter through this pointer.
    if (arc_)
        arc_->SetPositionObject(&origin_);
}

void SlgIfAimGuide::hide(int32_t id, bool on) {
    if (IfParts* p = GetParts(id)) {
        if (on)
            p->SetFlag(kIfClosed);
        else
            p->ClearFlag(kIfClosed);
    }
}

void SlgIfAimGuide::draw(int32_t id, bool on) {
    if (IfParts* p = GetParts(id)) {
        if (on)
            p->ClearFlag(kIfNoDraw);
        else
            p->SetFlag(kIfNoDraw);
    }
}

void SlgIfAimGuide::DrawBegin() {
    if (IsKilled())
        return;
    const SvVector white{1.0f, 1.0f, 1.0f, 1.0f};
    // The task's draw phase runs after the interface's draw walk has closed its batch: the arc
    // and the marker, in screen pixels, open one of their own.
    std::optional<IfDrawScope> scope;
    // The optional keeps the batch open across both draws and closes it on return; with nothing to
    // draw, none is opened.
    if (IfManager::IsSlgActive() && ((arcOn_ && arc_) || (markerOn_ && marker_)))
        scope.emplace();
    if (arcOn_ && arc_)
        arc_->Draw(&white, 1.0f);
    if (markerOn_ && marker_) {
        // Moves the fade by 0.1 per unit of frame time and stops exactly on the target: 0.95
        // becomes 1.0, not 1.05. It stands still while the marker is off.
        const float step = 0.1f * IfFrameTime();
        if (fade_ < fadeTarget_)
            fade_ = fade_ + step > fadeTarget_ ? fadeTarget_ : fade_ + step;
        else if (fade_ > fadeTarget_)
            fade_ = fade_ - step < fadeTarget_ ? fadeTarget_ : fade_ - step;
        marker_->SetAlpha(fade_);
        marker_->Draw(&white, 1.0f);
    }
}

// The value is stored even if the part is missing, because mode 4 reads it back to change its
// sign.
void SlgIfAimGuide::setDial1(int32_t value) {
    dials_[0] = value;
    if (IfParts* p = GetParts(kDial1))
        p->SetUserValue(value);
}

void SlgIfAimGuide::setDial2(int32_t value) {
    dials_[1] = value;
    if (IfParts* p = GetParts(kDial2))
        p->SetUserValue(value);
}

// Closes everything mode-dependent first, so a mode need not know which one came before. Modes
// without a case, such as 5 and 7, leave it all closed. kSkipDraw is cleared just in the modes
// that turn on the arc or the marker.
void SlgIfAimGuide::setMode(int32_t mode) {
    hide(kPlateA, true);
    hide(kPlateB, true);
    SetFlags(kSkipDraw);
    arcOn_ = 0;
    markerOn_ = 0;
    hide(kDial1, true);
    hide(kDial2, true);
    auto dials = [this]() {
        hide(kDial1, false);
        hide(kDial2, false);
    };
    switch (mode) {
        case 0:
            dials();
            ClearFlags(kSkipDraw);
            markerOn_ = 1;
            // The marker is on but fully faded until message 59 raises the target, and the next
            // message 60 captures a new pair.
            fade_ = fadeTarget_ = 0.0f;
            captured_ = 0;
            break;
        case 1:
            if (IfParts* plate = GetParts(kGaugePlate)) {
                plate->SetStateMotion(0, 0);
                plate->SetState(0);
            }
            if (IfParts* g = GetParts(kGauge))
                g->SetAnimationFrame(0.0f);
            dials();
            break;
        case 2:
        case 9:
            ClearFlags(kSkipDraw);
            arcOn_ = 1;
            break;
        case 3:
        case 6:
            hide(kPlateB, false);
            break;
        case 4:
            hide(kPlateB, false);
            dials();
            // The absolute value makes re-entry harmless: 40 becomes -40, and -40 stays -40.
            // Message 54 keeps the negative sign while mode 4 lasts.
            setDial1(-std::abs(dials_[0]));
            break;
        case 8:
            hide(kPlateA, false);
            dials();
            break;
        default:
            break;
    }
    mode_ = mode;
}

void SlgIfAimGuide::setLook(int32_t look) {
    if (look != look_) {
        IfParts* p = GetParts(kLook);
        // Row look - 1 gives the motions for states 3, 4 and 5; look 2 gives 4, 5 and 6.
        static constexpr int32_t kMotions[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        if (p && look >= 0 && look <= 3) {
            if (look == 0) {
                p->SetStateMotion(0, 0);
                // Enters state 5 with the motion the previous look left there: motion 6 after look
                // 2.
                p->SetState(5);
            } else {
                p->SetStateMotion(0, 0);
                p->SetStateMotion(3, kMotions[look - 1][0]);
                p->SetStateMotion(4, kMotions[look - 1][1]);
                p->SetStateMotion(5, kMotions[look - 1][2]);
                p->SetState(3);
            }
            p->SetFlag(kIfPlaying);
            p->ClearFlag(kIfNoDraw);
        } else if (p && look == -1) {
            p->SetFlag(kIfNoDraw);
        }
    }
    // Stored for any value, even one that changed nothing on the part; sending the same look again
    // does not restart its motion.
    look_ = look;
}

void SlgIfAimGuide::startGauge(float duration, int32_t direction) {
    IfParts* plate = GetParts(kGaugePlate);
    IfParts* gauge = GetParts(kGauge);
    // The gauge plate must already be open, so message 56 has to come before message 53. Durations
    // of 0.5 or less in size are ignored, which also keeps zero out of the divisions below.
    if (!plate || plate->HasFlag(kIfClosed) || std::fabs(duration) <= 0.5f || !gauge)
        return;
    if (direction != 0) {
        // A duration of 60 gives a speed of 0.5 frames per unit of frame time, from 0 up to 30;
        // direction 0 runs from 30 down to 0.
        speed_ = kGaugeEnd / duration;
        gauge->SetAnimationFrame(0.0f);
    } else {
        speed_ = -kGaugeEnd / duration;
        gauge->SetAnimationFrame(kGaugeEnd);
    }
    gauge->SetTimer(true, IfFrameTime());
}

// Each step starts the timer for the next one until an end is reached. At speed 0.5 and frame time
// 1, 29.5 goes to 30 and the stepping stops there.
void SlgIfAimGuide::stepGauge(IfParts* gauge) {
    float t = gauge->GetAnimationFrame() + speed_ * IfFrameTime();
    if (speed_ > 0.0f && t >= kGaugeEnd)
        t = kGaugeEnd;
    else if (speed_ < 0.0f && t <= 0.0f)
        t = 0.0f;
    else
        gauge->SetTimer(true, IfFrameTime());
    gauge->SetAnimationFrame(t);
}

// Fits y = a*x*x + b*x, with x the horizontal distance from the shooter, through the shooter and
// the target with its peak at height h. For h = 10, equal heights and d = 40, a is -0.025 and b is
// 1, so the peak lies at x = 20 with y = 10.
void SlgIfAimGuide::computeArc(const IfArcArgs& in) {
    constexpr int n = 27;
    constexpr int k = (n - 7) / 2;
    const SvVector s{in.shooter[0], in.shooter[1], in.shooter[2], in.shooter[3]};
    const SvVector t{in.target[0], in.target[1], in.target[2], in.target[3]};
    if (in.extend) {
        const float dx = in.secondX - t.x, dz = in.secondZ - t.z;
        extension_ = std::sqrt(dx * dx + dz * dz);
    }
    // Closes 30 percent of the gap per call, whatever the frame time: towards 10 it goes 3, 5.1,
    // 6.57. It runs before the early returns, so it advances even when the arc is not updated.
    smoothed_ += (extension_ - smoothed_) * 0.3f;
    const float d = std::sqrt((t.x - s.x) * (t.x - s.x) + (t.z - s.z) * (t.z - s.z));
    // Shooter and target at nearly the same horizontal spot give no direction, and d is a divisor
    // below.
    if (std::fabs(d) < 0.001f || !arc_)
        return;
    const float dy = t.y - s.y;
    const float h = (in.baseHeight + in.apexOffset) - s.y;
    // No real parabola for an apex below the shooter or the target: the points stay.
    if (!(h > 0.0f) || h * h - h * dy < 0.0f)
        return;
    const float ux = (t.x - s.x) / d, uz = (t.z - s.z) / d;
    const float a = ((-2.0f * h + dy) - 2.0f * std::sqrt(h * h - h * dy)) / (d * d);
    const float b = 2.0f * h * (std::sqrt(1.0f - dy / h) + 1.0f) / d;
    if (a == 0.0f || !finite(a) || !finite(b))
        return;
    // The peak's distance. Seven of the 27 points are packed within 1 unit either side of it,
    // where the curve bends most. With the peak at 20 and d = 40, ten points run from 0 to 17.1,
    // seven from 19 to 21, and ten on to 40 plus the smoothed extension.
    const float p = -b / (2.0f * a);
    const float l = p > 1.0f ? -1.0f : p < -1.0f ? 1.0f : 0.0f;
    SvVector points[n];
    for (int i = 0; i < n; ++i) {
        float at;
        if (i < k)
            at = (l + p) / float(k) * float(i);
        else if (i < k + 7)
            at = l + p + float(i - k) / 3.0f;
        else
            at = (p - l) + ((d + smoothed_) - (p - l)) / float(k) * float(i - k - 6);
        // Points are relative to the shooter; origin_ supplies the position. They are gathered
        // locally first, so one non-finite value leaves the previous arc whole.
        points[i] = {ux * at, a * at * at + b * at, uz * at, 1.0f};
        if (!finite(points[i].x) || !finite(points[i].y) || !finite(points[i].z))
            return;
    }
    for (int i = 0; i < n; ++i)
        arc_->SetPoint(i, points[i]);
    // Adds a quarter turn in 16-bit units, then the int16_t cast wraps the sum into half a turn
    // either way: 135 degrees plus 90 comes out as about -135.
    const int32_t heading = int32_t(std::atan2(t.z - s.z, t.x - s.x) * kAngleUnits) + 0x4000;
    arc_->SetStripAngle(float(int16_t(heading)) / kAngleUnits);
    // Written last, so an early return keeps the old origin together with the old points.
    origin_ = s;
}

int SlgIfAimGuide::OnMessage(IfParts* sender, IfMessage* message) {
    const IfWord* w = &message->words[4];  // argument word 16 on
    switch (message->id) {
        case 0:
            return 0;
        case 3:
            // Timer messages from parts other than the gauge go to the base class.
            if (sender && sender == GetParts(kGauge)) {
                stepGauge(sender);
                return 1;
            }
            return SlgIfScreen::OnMessage(sender, message);
        case 49:
            setMode(w[0].i);
            return 1;
        case 50:
            if (w[0].i == -1) {
                hide(kReadout1, true);
            } else {
                hide(kReadout1, false);
                if (IfParts* n = GetParts(kNumber1))
                    n->SetUserValue(w[0].i);
            }
            // The companion follows the first readout's closed flag, so it must be updated after
            // that flag is set.
            if (IfParts* r = GetParts(kReadout1))
                hide(kCompanion, r->HasFlag(kIfClosed));
            return 1;
        case 51:
            if (w[0].i == -1) {
                hide(kReadout2, true);
            } else {
                hide(kReadout2, false);
                if (IfParts* n = GetParts(kNumber2))
                    n->SetUserValue(w[0].i);
            }
            return 1;
        case 52: {
            const int32_t v = w[0].i;
            if (v == -1) {
                hide(kReadout3, true);
                return 1;
            }
            hide(kReadout3, false);
            // The value picks animation, text and colour together: 2 gives text 703090003 and the
            // third colour. Other values open the readout but leave its look as it was.
            if (v >= 0 && v <= 2) {
                if (IfParts* r = GetParts(kReadout3))
                    r->SetAnimation(r->GetAnimation(), v);
                if (auto* text = dynamic_cast<IfPartsTextBase*>(GetParts(kReadout3Text))) {
                    text->SetTextId(kReadoutText + uint32_t(v));
                    text->SetColour(kReadoutColours[v]);
                }
            }
            return 1;
        }
        case 53:
            startGauge(w[0].f, w[1].i);
            return 1;
        case 54:
            // The words are crossed: word 1 sets dial 1 and word 0 sets dial 2. Fractions are
            // dropped, so 12.7 becomes 12, or -12 on dial 1 in mode 4.
            setDial1(mode_ == 4 ? -int32_t(w[1].f) : int32_t(w[1].f));
            setDial2(int32_t(w[0].f));
            return 1;
        case 55:
            setLook(w[0].i);
            return 1;
        case 56:
            hide(kGaugePlate, w[0].i == 0);
            return 1;
        case 57:
            if (message->arc)
                computeArc(*message->arc);
            return 1;
        case 58:
            if (arc_)
                arc_->SetColour(w[0].i == 1   ? 0xFFA08246u
                                : w[0].i == 2 ? 0xFF4678B4u
                                              : 0xFFFFFFFFu);
            return 1;
        case 59:
            if (w[0].i == 0) {
                fadeTarget_ = 0.0f;
            } else {
                // Fading in also releases the captured pair, so the next message 60 records a new
                // one; fading out keeps it.
                captured_ = 0;
                fadeTarget_ = 1.0f;
            }
            return 1;
        case 60: {
            const SvVector a{w[0].f, w[1].f, w[2].f, w[3].f};
            const SvVector b{w[4].f, w[5].f, w[6].f, w[7].f};
            // The first pair after a release goes into entries 2 and 3 and stays there, while
            // entries 0 and 1 follow every message.
            if (!captured_) {
                vectors_[2] = a;
                vectors_[3] = b;
                captured_ = 1;
            }
            vectors_[0] = a;
            vectors_[1] = b;
            if (marker_)
                marker_->SetTargets(a, b);
            return 1;
        }
        case 61:
            hide(kExtraA, w[0].i == 0);
            hide(kExtraB, w[0].i == 0);
            return 1;
        default:
            return SlgIfScreen::OnMessage(sender, message);
    }
}
