// Goal-line classification and the net response.
#include "standard/gmsc/gmsc_goal.h"

#include <cmath>

#include "standard/gmsc/human_task.h"
#include "standard/gmsc/lib_ball.h"

namespace {

// A plane is a normal and an offset, so this one is x = -527. Both ends are tested against the
// goal at negative x.
constexpr WqVector kGoalLine = {1.0f, 0.0f, 0.0f, 527.0f};
// The index matters: gmsc_ball_net branches on it and returns it. The normals point into the goal.
constexpr WqVector kNetPlanes[4] = {
    {1.0f, 0.0f, 0.0f, 545.66f},  // back, x = -545.66
    {0.0f, 0.0f, 1.0f, 37.66f},   // side, z = -37.66
    {0.0f, 0.0f, -1.0f, 37.66f},  // side, z = 37.66
    {0.0f, -1.0f, 0.0f, 24.66f},  // roof, y = 24.66
};

// Folds a point onto the negative x side and leaves z alone, which is enough where only |z| is
// tested.
WqVector MirrorX(const WqVector& v) {
    return {-std::fabs(v.x), v.y, v.z, v.w};
}

// Half turn about the vertical axis. Applying it twice restores the point, so it also serves as
// the way back.
WqVector Flip(const WqVector& v) {
    return {-v.x, v.y, -v.z, v.w};
}

float Clamp01(float u) {
    return u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The point between q and p where component `axis` reaches `value` (parameter clamped to 0-1).
WqVector Towards(const WqVector& q, const WqVector& p, int axis, float value) {
    const float from = (&q.x)[axis];
    const float span = (&p.x)[axis] - from;
    // With no movement along the axis the result is p itself. Going from 30 to 40 with value
    // 36.175 gives u = 0.6175.
    const float u = span != 0.0f ? Clamp01((value - from) / span) : 1.0f;
    return {q.x + (p.x - q.x) * u, q.y + (p.y - q.y) * u, q.z + (p.z - q.z) * u, 1.0f};
}

float Sq(float v) {
    return v * v;
}

}  // namespace

// Gives 0 in play, 1 in the goal and 2 out elsewhere. Being out takes 1.65 beyond a line: x = 528
// with z = 10 is still 0, while x = 530 leaves the choice to gmsc_ball_in_goal.
int32_t gmsc_ball_area(const WqVector* previous, const WqVector* position) {
    if (previous == nullptr || position == nullptr) {
        return 0;
    }
    const float x = std::fabs(position->x);
    const float z = std::fabs(position->z);
    if (x < 528.65f && z < 330.65f) {
        return 0;
    }
    if (x < 527.0f) {
        return z < 329.0f ? 0 : 2;
    }
    return gmsc_ball_in_goal(previous, position) ? 1 : 2;
}

bool gmsc_ball_in_goal(const WqVector* previous, const WqVector* position) {
    if (previous == nullptr || position == nullptr) {
        return false;
    }
    const WqVector from = MirrorX(*previous);
    const WqVector to = MirrorX(*position);
    WqVector contact;
    // A negative result means that the step did not meet the goal line.
    if (GmscSegmentPlaneHit(nullptr, &contact, &from, &to, &kGoalLine, 1.65f) < 0.0f) {
        return false;
    }
    return contact.y <= 24.0f && std::fabs(contact.z) <= 37.0f;
}

// Returns the index of the last plane hit, or -1 with `out` and the ball untouched.
int32_t gmsc_ball_net(GmscNetResult* out, GmscBall* ball, const GmscBallMotion* motion,
                      const WqVector* previous, bool inside, bool keep) {
    if (out == nullptr || motion == nullptr || previous == nullptr) {
        return -1;
    }
    WqVector p = motion->position;
    WqVector q = *previous;
    // The unflipped step is kept to rebuild the previous position at the end.
    const WqVector d0 = {p.x - q.x, p.y - q.y, p.z - q.z, 0.0f};
    WqVector d = d0;
    const bool mirrored = p.x >= 0.0f;
    if (mirrored) {
        p = Flip(p);
        q = Flip(q);
        d = Flip(d);
    }
    WqVector f = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t result = -1;
    // Runs roof, sides, back. Each hit moves p, so later planes are tested against the corrected
    // path while the factors multiply up.
    for (int k = 3; k >= 0; --k) {
        WqVector contact;
        WqVector plane = kNetPlanes[k];
        float t = GmscSegmentPlaneHit(nullptr, &contact, &q, &p, &plane, 0.825f);
        if (t < 0.0f) {
            // Second try with the plane 1.32 further inside the goal: the back moves from x =
            // -545.66 to -544.34.
            plane.w -= 1.32f;
            t = GmscSegmentPlaneHit(nullptr, &contact, &q, &p, &plane, 0.825f);
        }
        if (t < 0.0f) {
            continue;
        }
        bool stop = false;
        if (k == 1 || k == 2) {
            if (contact.x <= -545.0f || contact.x >= -527.0f || contact.y >= 24.825f) {
                continue;
            }
            f.y *= 0.6f;
            // A glancing hit keeps 0.6 of z; one mainly into the net keeps 0.1.
            if (Sq(d.z) < Sq(d.x) + Sq(d.y)) {
                f.z *= 0.6f;
                f.x *= 0.7f;
            } else {
                f.x *= 0.8f;
                f.z *= 0.1f;
            }
            const float sign = k == 1 ? -1.0f : 1.0f;
            // Without `keep`, p is first drawn back along its path, which also corrects x and y;
            // with it, only z is replaced.
            if (!keep) {
                p = Towards(q, p, 2, sign * (inside ? 36.175f : 37.825f));
            }
            p.z = sign * (inside ? 35.35f : 38.65f);
            stop = !inside;
        } else if (k == 3) {
            if (std::fabs(contact.z) >= 37.0f || contact.x <= -545.0f || contact.x >= -527.0f) {
                continue;
            }
            f.x *= 0.8f;
            f.z *= 0.8f;
            // A steep hit reverses y with a twentieth of its speed; a flat one keeps 0.3.
            f.y *= Sq(d.y) < Sq(d.x) + Sq(d.z) ? 0.3f : -0.05f;
            if (!inside) {
                f.x *= 0.9f;
                f.y *= 0.001f;
                f.z *= 0.9f;
                if (!keep) {
                    p = Towards(q, p, 1, 24.825f);
                }
                p.y = 24.825f;
                stop = true;
            } else {
                if (!keep) {
                    p = Towards(q, p, 1, 23.175f);
                }
                p.y = 22.35f;
            }
        } else {
            // The back net answers only from inside.
            if (!inside || std::fabs(contact.z) >= 37.0f || contact.y >= 24.825f) {
                continue;
            }
            f.y *= 0.5f;
            f.z *= 0.8f;
            f.x *= Sq(d.x) < Sq(d.y) + Sq(d.z) ? 0.3f : 0.025f;
            if (!keep) {
                p = Towards(q, p, 0, -544.175f);
            }
            p.x = -544.175f;
            // Keeps the ball clear of ground, roof and sides too, as this is the last plane
            // tested.
            p.y = Clamp(p.y, 1.65f, 22.845f);
            p.z = Clamp(p.z, -35.35f, 35.35f);
        }
        result = k;
        if (stop) {
            break;
        }
    }
    if (result < 0) {
        return -1;
    }
    if (mirrored) {
        p = Flip(p);
    }
    const WqVector& v = motion->velocity;
    out->position = {p.x, p.y, p.z, 1.0f};
    // Subtracting the original step keeps the displacement between the two points unchanged.
    out->previous = {p.x - d0.x, p.y - d0.y, p.z - d0.z, 1.0f};
    out->factors = f;
    // The factors need no flip back, because Flip changes only signs.
    out->velocity = {v.x * f.x, v.y * f.y, v.z * f.z, v.w};
    if (ball != nullptr) {
        ball->TakeVelocity(out->velocity);
    }
    return result;
}
