/*
 * Works out how positioned sounds are heard by one global listener: level, angles, side factor and
 * Doppler ratio. WjSoundUpdateAll refreshes the listener before it walks the linked list of
 * sounds, because their results depend on its position, velocity and field of view. Within a
 * sound's update, begin saves the former results and takes the Doppler ratio, the camera gives the
 * view-space point, and finish derives the rest and stores the position for the next round. The
 * list does not own its sounds; listener and sound each undo the link when destroyed.
 */
#include "tarn/sv/layers/WjSound.h"

#include <cmath>
#include <new>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqLog.h"

namespace {

// 65536 / (2 pi) units a radian and 65536 / 360 a degree, followed by the inverses.
constexpr double kUnitsPerRadian = 10430.378;
constexpr double kUnitsPerDegree = 182.04445;
constexpr double kDegreesPerUnit = 0.005493164;
constexpr double kRadiansPerUnit = 9.58738e-05;

double length3(const double* v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

WjSoundListener* g_listener = nullptr;

// The singleton's environment: its own, else the current one (null without either).
SvEnv* listenerEnv() {
    if (!g_listener)
        return nullptr;
    return g_listener->env ? g_listener->env : SvGetCurrentEnv();
}

}  // namespace

int32_t WjSoundAzimuth(float x, float z) {
    // Keeps the divisions below from a zero z. A sound exactly at the listener (x = 0 as well)
    // gets -0x4000.
    if (z == 0.0f)
        return x > 0.0f ? 0x4000 : -0x4000;
    if (z < 0.0f)
        return int32_t(std::atan(double(-x) / z) * kUnitsPerRadian);
    // Behind the listener the arctangent is taken off a half turn with the sign of x: x = 1, z = 1
    // gives about 32768 - 8192 = 24576 (135 degrees), and x = -1 gives about -24576.
    return int32_t((x < 0.0f ? -0x8000 : 0x8000) - std::atan(double(x) / z) * kUnitsPerRadian);
}

int32_t WjSoundMapAzimuth(int32_t azimuth, int32_t fieldOfView) {
    // The view's half angle in degrees; without a field of view (orthographic) or with one of
    // a full turn the curve is undefined, and the azimuth stands.
    const double half = fieldOfView * kDegreesPerUnit * 0.5;
    if (!(half > 0.0 && half < 180.0))
        return azimuth;
    // The exponent is chosen so that (half / 180) ^ e = 1/6, which puts the view's edge at 180 / 6
    // = 30 degrees. 0 and 1 are fixed points of any power, so ahead and behind stay put.
    const double e = std::log(1.0 / 6.0) / std::log(half / 180.0);
    const double h = std::pow(std::abs(double(azimuth)) * kDegreesPerUnit / 180.0, e);
    // Whole degrees, rounded down on both sides: with a 90 degree view, an azimuth of 90 degrees
    // maps to 73.48 and becomes 73, while -90 becomes -74.
    const double m = std::floor(azimuth >= 0 ? h * 180.0 : h * -180.0);
    return int32_t(m * kUnitsPerDegree);
}

float WjSoundSideFactor(int32_t mapped) {
    const double s = std::sin(mapped * kRadiansPerUnit);
    // From about 30 to 150 degrees on either side the factor is at its full value.
    if (std::abs(s) > std::sin(0.52356684))
        return s < 0.0 ? -1.0f : 1.0f;
    double a = mapped * kDegreesPerUnit;
    if (std::abs(a) > 90.0)
        a += a > 0.0 ? -90.0 : 90.0;
    // Tripling the angle spreads the front 30 degrees over a quarter of the sine, so the factor
    // reaches 1 at the edge without a jump: 10 degrees gives sin 30 = 0.5.
    return float(std::sin(int32_t(a * 3.0 * kUnitsPerDegree) * kRadiansPerUnit));
}

void WjSoundListener::takeVelocity() {
    // The first update has no position before it: no velocity.
    for (int i = 0; i < 3; ++i) {
        velocity[i] = updateCount > 0 ? position[i] - lastPosition_[i] : 0.0f;
        lastPosition_[i] = position[i];
    }
    // The count has to tell only the first update from later ones, so it stops at 2 and cannot
    // overflow.
    if (updateCount < 2)
        ++updateCount;
}

void WjSoundListener::Update(SvEnv* environment) {
    SvCamera* camera = environment ? environment->camera : nullptr;
    if (camera && !manual) {
        SvVector eye;
        camera->GetPosition(&eye);
        position[0] = eye.x;
        position[1] = eye.y;
        position[2] = eye.z;
    }
    // Read in manual mode too. Without a screen the last field of view stays.
    if (SvScreen* screen = environment ? environment->screen : nullptr)
        fieldOfView = screen->projection.type == 1
                          ? 0
                          : int32_t(double(screen->projection.fov) * kUnitsPerRadian);
    // Has to follow the position change above, since the velocity is the difference from the
    // position before; a manual position gives a velocity as well.
    takeVelocity();
}

WjSoundListener::~WjSoundListener() {
    // The sounds live on without the listener; clearing their links keeps a later Unregister from
    // walking a freed list.
    while (WjSound* c = cues) {
        cues = c->nextCue_;
        c->listener_ = nullptr;
        c->nextCue_ = nullptr;
    }
}

bool WjSoundListener::Create() {
    if (!g_listener)
        g_listener = new (std::nothrow) WjSoundListener;
    return g_listener != nullptr;
}

void WjSoundListener::Destroy() {
    // The destructor cuts the sounds loose, so they must be registered again with the next
    // singleton before WjSoundUpdateAll reaches them.
    delete g_listener;
    g_listener = nullptr;
}

WjSoundListener* WjSoundListener::GetInstance() {
    return g_listener;
}

void WjSoundListener::SetEnv(SvEnv* environment) {
    if (g_listener)
        g_listener->env = environment;
}

void WjSoundListener::SetSoundSpeed(float speed) {
    if (g_listener)
        g_listener->speedOfSound = speed;
}

void WjSoundListener::SetManualPosition(const SvVector* at) {
    if (!g_listener || !at)
        return;
    g_listener->position[0] = at->x;
    g_listener->position[1] = at->y;
    g_listener->position[2] = at->z;
    g_listener->manual = true;
}

void WjSoundListener::ClearManualPosition() {
    if (g_listener)
        g_listener->manual = false;
}

void WjSoundListener::GetState(SvVector* at, SvVector* v) {
    const WjSoundListener* l = g_listener;
    if (at)
        *at = l ? SvVector{l->position[0], l->position[1], l->position[2], 1.0f}
                : SvVector{0.0f, 0.0f, 0.0f, 1.0f};
    if (v)
        *v = l ? SvVector{l->velocity[0], l->velocity[1], l->velocity[2], 0.0f}
               : SvVector{0.0f, 0.0f, 0.0f, 0.0f};
}

float WjSoundListener::GetSoundSpeed() {
    return g_listener ? g_listener->speedOfSound : kDefaultSoundSpeed;
}

float WjSoundListener::GetReferenceDistance() {
    return g_listener ? g_listener->referenceDistance : 0.0f;
}

void WjSoundRegister(WjSound* sound) {
    if (sound && g_listener)
        sound->Register(g_listener);
}

int WjSoundUnregister(WjSound* sound) {
    if (!sound || !g_listener || sound->listener_ != g_listener)
        return 0;
    sound->Unregister();
    return 1;
}

void WjSoundUpdateAll() {
    WjSoundListener* l = g_listener;
    SvEnv* environment = listenerEnv();
    // listenerEnv gives null without a singleton, so this test also covers l being null.
    if (!environment)
        return;
    l->Update(environment);
    for (WjSound* c = l->cues; c;) {
        WjSound* next = c->nextCue_;
        c->UpdateIfActive(environment);
        c = next;
    }
}

WjSound::WjSound() {
    curve.nearDistance = 10.0f;
    curve.farDistance = 100.0f;
    curve.minLevel = 0.0f;
    curve.maxLevel = 1.0f;
    curve.rollOff = 1.0f;
}

WjSound::~WjSound() {
    Unregister();
}

void WjSound::Reset() {
    // With the count at 0 the next update ignores the stored last position, so a sound moved in
    // between shows no false speed. Flags, curve and position are kept.
    updateCount = 0;
    azimuth = mappedAzimuth = elevation = 0;
    direction = panAngle = 0;
    sideFactor = 0.0f;
    level = 0.0f;
    dopplerRatio = 1.0;
    distanceRatio = 1.0f;
    previous = Previous{};
}

bool WjSound::noEnvironment() {
    // The flag limits the message to one until begin clears it at the next update that finds a
    // camera.
    if (!(flags & kNoListener))
        YqPrintError("WjSound error: UfEnv isnot exist.");
    flags |= kNoListener;
    return false;
}

int WjSound::Update(SvEnv* environment) {
    const WjSoundListener* listener = g_listener;
    if (!listener)
        return 0;
    SvCamera* camera = environment ? environment->camera : nullptr;
    if (!camera)
        return noEnvironment();
    begin(listener);
    // The camera moved to the listener, its target by the same offset, gives the view.
    const SvVector eye = camera->eye, target = camera->target;
    const SvVector at = {listener->position[0], listener->position[1], listener->position[2], 1.0f};
    const SvVector aim = {target.x + (at.x - eye.x), target.y + (at.y - eye.y),
                          target.z + (at.z - eye.z), 1.0f};
    // Moving eye and target by the same offset keeps the viewing direction: eye (0, 0, 5), target
    // (0, 0, 0) and listener (10, 0, 0) give the target (10, 0, -5). The camera belongs to the
    // environment, so its saved eye and target go back as soon as the view is copied.
    camera->SetEyeTarget(&at, &aim);
    SvMatrix view;
    camera->GetViewMatrixCopy(&view);
    camera->SetEyeTarget(&eye, &target);
    const SvVector p = {position[0], position[1], position[2], 1.0f};
    SvVector v;
    SvMtxTransformPoint(&v, &view, &p);
    finish(v.x, v.y, v.z, listener);
    return 1;
}

void WjSound::UpdateIfActive(SvEnv* environment) {
    if (flags & kFrozen)
        return;
    Update(environment ? environment : listenerEnv());
}

void WjSound::begin(const WjSoundListener* listener) {
    flags &= ~kNoListener;
    // Must come before the Doppler step, which overwrites dopplerRatio.
    previous = {azimuth, elevation, sideFactor, level, dopplerRatio};
    // Raised before its use below: it is 1 in the first update, so the sound's own movement counts
    // from the second on, once finish has stored a position.
    if (updateCount < 2)
        ++updateCount;
    const float* l = listener->position;
    if (flags & kDoppler) {
        double d[3] = {double(l[0]) - position[0], double(l[1]) - position[1],
                       double(l[2]) - position[2]};
        const double n = length3(d);
        double a[3], b[3];
        for (int i = 0; i < 3; ++i) {
            // The direction from sound to listener, scaled to the speed of sound. At speed 5, a
            // sound moving from x = 11 to x = 10 towards a resting listener at 0 gives a = -6 and
            // b = -5, a ratio of 1.2; a receding one falls below 1.
            d[i] = n > 0.0 ? d[i] / n * listener->speedOfSound : 0.0;
            const double own = updateCount >= 2 ? double(position[i]) - lastPosition_[i] : 0.0;
            a[i] = d[i] + own;
            b[i] = d[i] + listener->velocity[i];
        }
        const double lb = length3(b);
        dopplerRatio = lb > 0.0 ? length3(a) / lb : 1.0;
    }
}

// The results from the sound's view-space point (x right, y up, z < 0 in front).
void WjSound::finish(float x, float y, float z, const WjSoundListener* listener) {
    distance = (flags & kFixedDistance) ? fixedDistance : std::sqrt(x * x + y * y + z * z);
    // Taken from the flags at each update, so a value written straight into the curve does not
    // last.
    curve.silentBeyondFar = (flags & kSilentBeyondFar) != 0;
    level = KdSoundCurveLevel(curve, distance);
    const float r = (flags & kOwnReference) ? ownReferenceDistance : listener->referenceDistance;
    // With a reference of 100, a distance of 25 gives 0.25 and one of 250 gives 1. A reference of
    // 0 or less also gives 1, without dividing.
    distanceRatio = r > 0.0f && distance <= r ? distance / r : 1.0f;
    if (flags & kElevation) {
        if (distance == 0.0f) {
            elevation = y == 0.0f ? 0 : (y > 0.0f ? 0x4000 : -0x4000);
        } else {
            // A fixed distance may be shorter than the height: the sine stays within -1 .. 1.
            const double s = std::fmax(-1.0, std::fmin(1.0, double(y) / distance));
            elevation = int32_t(std::asin(s) * kUnitsPerRadian);
        }
    }
    azimuth = WjSoundAzimuth(x, z);
    mappedAzimuth = WjSoundMapAzimuth(azimuth, listener->fieldOfView);
    sideFactor = WjSoundSideFactor(mappedAzimuth);
    // The mask turns negative angles into the upper half: -0x4000 becomes 0xC000, and 0x8000 and
    // -0x8000 become the same value.
    direction = azimuth & 0xFFFF;
    panAngle = direction;
    for (int i = 0; i < 3; ++i)
        lastPosition_[i] = position[i];
}

void WjSound::Register(WjSoundListener* listener) {
    if (listener_ == listener)
        return;
    // A sound has a single nextCue_, so it must leave its old list before it joins another.
    Unregister();
    if (!listener)
        return;
    listener_ = listener;
    nextCue_ = listener->cues;
    listener->cues = this;
}

void WjSound::Unregister() {
    if (!listener_)
        return;
    // Walks the links themselves, not the sounds, so the head and an inner entry are taken out the
    // same way.
    for (WjSound** at = &listener_->cues; *at; at = &(*at)->nextCue_) {
        if (*at == this) {
            *at = nextCue_;
            break;
        }
    }
    listener_ = nullptr;
    nextCue_ = nullptr;
}
