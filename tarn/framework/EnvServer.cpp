/*
 * Builds four root environments and the shared A and B screens and cameras from configuration
 * words, then draws the environment trees. A stored mode of 1 selects the A object, 3 the
 * environment's own and other values B. RenderEnv makes this choice again before each draw, so a
 * changed mode takes effect without a call to the Resolve methods. If an allocation fails, the
 * constructor marks the task as failed and stops, and the destructor copes with the members left
 * null.
 */
#include "tarn/framework/EnvServer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "tarn/framework/KdProcess.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

EnvServer* g_pEnvServer = nullptr;

namespace {

KdProcessEntry g_envServerEntry("EnvServer",
                                [](Task* parent, const char*, int32_t a, int32_t b) -> Task* {
                                    return new EnvServer(parent, a, b);
                                });

// The configuration word holds the bits of a float, so they are copied as they are; a cast would
// convert the integer value instead.
float configFloat(int word) {
    const uint32_t w = KdSystemGetConfigWord(word);
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

// Visits an environment before its children, then goes on to its siblings; a null start does
// nothing.
template <class F>
void walk(KdEnv* env, F&& f) {
    for (; env; env = env->nextSibling) {
        f(env);
        walk(env->firstChild, f);
    }
}

}  // namespace

// ---- KdEnv ----

KdEnv::KdEnv(int32_t rootIndex, int capacity) : SvEnv(capacity), index(rootIndex) {
    SetTag("ENVI");
}

KdEnv::KdEnv(KdEnv* parentEnv, int capacity) : SvEnv(capacity) {
    SetTag("ENVI");
    if (!parentEnv)
        return;
    // The root index and modes are copied once, so later changes to the parent do not reach the
    // child. The enabled word, clear flag and own objects keep their defaults.
    index = parentEnv->index;
    cameraMode = parentEnv->cameraMode;
    pendingCameraMode = parentEnv->pendingCameraMode;
    screenMode = parentEnv->screenMode;
    pendingScreenMode = parentEnv->pendingScreenMode;
    parent = parentEnv;
    // For a first child, back points to the parent; for the others, to the previous sibling. The
    // destructor relies on this to unlink without a search.
    if (!parentEnv->firstChild) {
        parentEnv->firstChild = this;
        back = parentEnv;
    } else {
        KdEnv* last = parentEnv->firstChild;
        while (last->nextSibling)
            last = last->nextSibling;
        last->nextSibling = this;
        back = last;
    }
}

KdEnv::~KdEnv() {
    // Children must be destroyed first, because their parent and back pointers lead here.
    if (firstChild) {
        YqPrintFatal("KdEnv::子を残したままdeleteはできない");
        YqErrorTrap();
    }
    camera = nullptr;
    screen = nullptr;
    if (back) {
        // Tells the two meanings of back apart: if it names this object as its first child it is
        // the parent, otherwise the previous sibling.
        if (back->firstChild == this)
            back->firstChild = nextSibling;
        else
            back->nextSibling = nextSibling;
    }
    if (nextSibling)
        nextSibling->back = back;
    back = nextSibling = parent = nullptr;
}

// With 2 stored, a request for 3 stores 3. With 1 stored, 3 goes to the pending word:
// GetCameraMode then answers 3, while resolving and drawing still use cameraA.
void KdEnv::SetCameraMode(int32_t mode) {
    if (mode == 1)
        return;
    if (cameraMode == 1)
        pendingCameraMode = mode;
    else
        cameraMode = mode;
}

void KdEnv::SetScreenMode(int32_t mode) {
    if (mode == 1)
        return;
    if (screenMode == 1)
        pendingScreenMode = mode;
    else
        screenMode = mode;
}

// ---- EnvServer ----

EnvServer::EnvServer(Task* parentTask, int32_t, int32_t) : KdUnit(parentTask) {
    SetTag(YqMakeTag("SENV"));
    g_pEnvServer = this;
    ClearFlags(kSkipPhase1);
    for (int i = 0; i < 4; ++i) {
        // Each root takes three words starting at word 3: capacity, enabled and clear flag. Root 2
        // reads words 9, 10 and 11.
        const int capacity = int(KdSystemGetConfigWord(3 + 3 * i));
        roots[i] = new (std::nothrow) KdEnv(i, capacity);
        if (!roots[i]) {
            fail("Env allocation failed.\n");
            return;
        }
        roots[i]->enabled = int32_t(KdSystemGetConfigWord(4 + 3 * i));
        roots[i]->clearFlag = int32_t(KdSystemGetConfigWord(5 + 3 * i));
        roots[i]->SetCameraMode(2);
        roots[i]->SetScreenMode(2);
    }
    screenA = new (std::nothrow) SvScreen();
    screenB = new (std::nothrow) SvScreen();
    if (!screenA || !screenB) {
        fail("Screen allocation failed.\n");
        return;
    }
    for (SvScreen* s : {screenA, screenB}) {
        SvViewport::SetRect(&s->viewport, configFloat(18), configFloat(19), configFloat(20),
                            configFloat(21));
        SvProjection::SetCenter(&s->projection, configFloat(23), configFloat(24));
        SvProjection::SetAspect(&s->projection, configFloat(25), configFloat(26));
        SvScreen2D::SetCenter(&s->screen2D, configFloat(31), configFloat(32));
        SvScreen2D::SetAspect(&s->screen2D, configFloat(33), configFloat(34));
        const int32_t fov = int32_t(KdSystemGetConfigWord(27));
        // The angle is given in 65536ths of a full turn, so 8192 becomes about 0.785 radians. Zero
        // selects projection type 1 with no angle.
        if (fov == 0) {
            SvProjection::SetType(&s->projection, 1);
            SvProjection::SetFov(&s->projection, 0.0f);
        } else {
            SvProjection::SetType(&s->projection, 0);
            SvProjection::SetFov(&s->projection, float(fov) * 6.2831855f / 65536.0f);
        }
        // Near and far are stored with their sign reversed; RenderEnv reverses it again to work
        // with distances.
        SvProjection::SetNear(&s->projection, -configFloat(28));
        SvProjection::SetFar(&s->projection, -configFloat(29));
    }
    cameraA = new (std::nothrow) SvCamera();
    cameraB = new (std::nothrow) SvCamera();
    if (!cameraA || !cameraB) {
        fail("Camera allocation failed.\n");
        return;
    }
    for (int i = 2; i < 4; ++i)
        SvAttrSetFlags(&roots[i]->initialAttr, 0xFFFFFFFFu, 0x8000u);
    // Root 3's six switches: the three depth-write bytes on, the three depth-test bytes off.
    for (int k = 0; k < 3; ++k) {
        roots[3]->initialAttr.depthWrite[k] = 1;
        roots[3]->initialAttr.depthTest[k] = 0;
    }
    ResolveScreens();
    ResolveCameras();
    SetStatus(GetStatus() | kStatusReady);
}

// Does not end the constructor by itself, so each caller returns right after it. Objects already
// created are left to the destructor.
void EnvServer::fail(const char* message) {
    YqPrintError("%s", message);
    SetStatus(GetStatus() | kStatusError | kStatusFinished);
    SetFlags(kInertFlags);
}

EnvServer::~EnvServer() {
    for (SvObject* o : {static_cast<SvObject*>(screenA), static_cast<SvObject*>(cameraA),
                        static_cast<SvObject*>(screenB), static_cast<SvObject*>(cameraB)})
        if (o)
            o->Release();
    for (KdEnv*& root : roots)
        if (root) {
            root->Release();
            root = nullptr;
        }
    if (g_pEnvServer == this)
        g_pEnvServer = nullptr;
}

void EnvServer::Phase1Begin() {
    ProcessMessages();
}

// Goes by the pending mode when the stored one is 1, and answers null for an unknown mode, where
// ResolveCameras would fall back to cameraB.
SvCamera* EnvServer::GetCamera(int i) const {
    KdEnv* r = GetRoot(i);
    if (!r)
        return nullptr;
    switch (r->GetCameraMode()) {
        case 1:
            return cameraA;
        case 2:
            return cameraB;
        case 3:
            return r->ownCamera;
        default:
            return nullptr;
    }
}

SvScreen* EnvServer::GetScreen(int i) const {
    KdEnv* r = GetRoot(i);
    if (!r)
        return nullptr;
    switch (r->GetScreenMode()) {
        case 1:
            return screenA;
        case 2:
            return screenB;
        case 3:
            return r->ownScreen;
        default:
            return nullptr;
    }
}

void EnvServer::ResolveScreens() {
    for (KdEnv* r : roots)
        walk(r, [this](KdEnv* e) {
            e->screen = e->screenMode == 1 ? screenA : e->screenMode == 3 ? e->ownScreen : screenB;
        });
}

void EnvServer::ResolveCameras() {
    for (KdEnv* r : roots)
        walk(r, [this](KdEnv* e) {
            e->camera = e->cameraMode == 1 ? cameraA : e->cameraMode == 3 ? e->ownCamera : cameraB;
        });
}

void EnvServer::RenderEnv(KdEnv* env) {
    if (!env || !env->enabled)
        return;
    // An environment whose stored camera mode is 1 is drawn only in the tree of root 1.
    if (env->cameraMode == 1 && env->index != 1)
        return;
    env->screen = env->screenMode == 1 ? screenA : env->screenMode == 3 ? env->ownScreen : screenB;
    env->camera = env->cameraMode == 1 ? cameraA : env->cameraMode == 3 ? env->ownCamera : cameraB;
    // Only the tree of root 1 can be split into two passes; everything else is drawn once with all
    // mask bits set.
    if (env->index != 1 || !splitEnabled || !env->screen) {
        env->Render(0xFFFFFFFFu, env->clearFlag);
        return;
    }
    SvProjection& p = env->screen->projection;
    const float savedNear = p.nearClip, savedFar = p.farClip;
    const float n = -savedNear, f = -savedFar, s = splitDistance, o = splitOverlap;
    // The far part is drawn first. With near 1, far 1000, split 100 and overlap 5, this pass
    // covers 95 to 1000 and the next one 1 to 105. A pass whose range would be empty, because the
    // split lies outside near and far, is skipped.
    if (farPassEnabled && s < f) {
        p.nearClip = -std::max(n, s - o);
        p.farClip = -f;
        env->Render(0x7FFFFFFFu, env->clearFlag);
    }
    if (nearPassEnabled && n < s) {
        p.nearClip = -n;
        p.farClip = -std::min(f, s + o);
        env->Render(0xBFFFFFFFu, env->clearFlag);
    }
    // The screen may be shared with other environments, so its clip values must be put back after
    // the passes.
    p.nearClip = savedNear;
    p.farClip = savedFar;
}

void EnvServer::RenderTree(KdEnv* env) {
    for (; env; env = env->nextSibling) {
        // A disabled environment is not drawn itself, but its children are still visited.
        RenderEnv(env);
        RenderTree(env->firstChild);
    }
}

void EnvServer::RenderAll() {
    for (KdEnv* r : roots)
        RenderTree(r);
}

void EnvServer::RenderRoot(int i) {
    // An index outside 0 to 3 gives a null root, and nothing is drawn.
    RenderTree(GetRoot(i));
}
