// Human task records, the view look-at record and the segment-against-plane test.
#include "standard/gmsc/human_task.h"

#include <cmath>
#include <new>

#include "standard/core/MemoryManager.h"

// Placement new builds the task in raw MemAlloc memory, so it must be released through Destroy,
// never with delete. Null means the allocation failed.
GmscHumanTask* GmscHumanTask::Create() {
    void* memory = MemAlloc(sizeof(GmscHumanTask), "src/gmsc/human_task", __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* task = new (memory) GmscHumanTask;
    task->Reset();
    return task;
}

// No destructor runs here, so the record must hold only plain data.
void GmscHumanTask::Destroy(GmscHumanTask* task) {
    MemFree(task);
}

// Zeroing everything must come first, since it would wipe the non-zero defaults below. The attach
// pair starts as 0 and 1, so it is not yet both non-zero.
void GmscHumanTask::Reset() {
    *this = GmscHumanTask{};
    main.word2 = -1;
    main.motion = -1;
    blend.word2 = -1;
    blend.motion = -1;
    gazeHuman = -1;
    scale = 1.0f;
    attach[0] = 0;
    attach[1] = 1;
}

void GmscHumanTask::AdvanceMotion(float dt) {
    if (poseMode != 2 && poseMode != 4) {
        return;
    }
    float time = mainTiming.elapsed + dt;
    const float length = mainTiming.length;
    mainTiming.elapsed = time;
    // A zero length would divide by zero below; the elapsed time is already stored, but the frame
    // stays as it was.
    if (length == 0.0f) {
        return;
    }
    if (time < 0.0f || time >= length) {
        if (main.loop != 0) {
            // floor also wraps negative times: -0.5 in a length of 2 gives -1 turns and a time of
            // 1.5.
            const float turns = std::floor(time / length);
            time -= turns * length;
            // Only an odd number of turns flips the mirror, as two flips cancel out. fabs is
            // needed because fmod keeps the sign.
            if (main.pingPong != 0 && std::fmod(std::fabs(turns), 2.0f) == 1.0f) {
                main.mirror = main.mirror != 0 ? 0 : 1;
            }
        } else {
            time = time < 0.0f ? 0.0f : length;
        }
        mainTiming.elapsed = time;
    }
    // With start 10, end 70, length 2 and time 0.5, the frame is 25.
    main.frame = mainTiming.start + time * (mainTiming.end - mainTiming.start) / length;
}

// Each pointer may be null. Without an eye or target point, base fills only the head fields, and
// eye, target and ground keep their old values.
void GmscViewLookAt::Set(const WqVector* base, const WqVector* eyePoint,
                         const WqVector* targetPoint) {
    if (eyePoint != nullptr) {
        eye = *eyePoint;
        headEye = *eyePoint;
        const float h = eyePoint->y;
        // A height of 2 becomes 4, and 32 becomes 22.
        headEye.y = 12.0f + (h - 12.0f) * (h < 12.0f ? 0.8f : 0.5f);
    } else if (base != nullptr) {
        headEye = *base;
        headEye.y = 12.0f;
    }
    if (targetPoint != nullptr) {
        target = *targetPoint;
        ground = *targetPoint;
        ground.y = 0.0f;
        headTarget = *targetPoint;
        const float h = targetPoint->y;
        headTarget.y = 9.0f + (h - 9.0f) * (h < 9.0f ? 0.8f : 0.5f);
    } else if (base != nullptr) {
        headTarget = *base;
        headTarget.y = 9.0f;
    }
}

// The plane normal must have unit length for radius to be a true distance. From height 10 to 0
// over the plane y = 0 with radius 1, t is 0.9, the centre is at height 1 and the contact at 0.
float GmscSegmentPlaneHit(WqVector* point, WqVector* contact, const WqVector* from,
                          const WqVector* to, const WqVector* plane, float radius) {
    const float dx = to->x - from->x;
    const float dy = to->y - from->y;
    const float dz = to->z - from->z;
    const float den = plane->x * dx + plane->y * dy + plane->z * dz;
    if (std::fabs(den) < 0.00001f) {
        return -2.0f;
    }
    const float nFrom = plane->x * from->x + plane->y * from->y + plane->z * from->z;
    float t = (radius - (nFrom + plane->w)) / den;
    float offset = -radius;
    // The side the normal points to is tried first, the other side only if that fails. The negated
    // test also rejects NaN.
    if (!(t >= 0.0f && t <= 1.0f)) {
        t = (-nFrom - plane->w - radius) / den;
        offset = radius;
        if (!(t >= 0.0f && t <= 1.0f)) {
            return -1.0f;
        }
    }
    WqVector scratch;
    WqVector* hit = point != nullptr ? point : &scratch;
    hit->x = from->x + dx * t;
    hit->y = from->y + dy * t;
    hit->z = from->z + dz * t;
    hit->w = 1.0f;
    if (contact != nullptr) {
        contact->x = hit->x + plane->x * offset;
        contact->y = hit->y + plane->y * offset;
        contact->z = hit->z + plane->z * offset;
        contact->w = 1.0f;
    }
    return t;
}
