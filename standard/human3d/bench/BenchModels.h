#pragma once
// The skeleton and motions the figure benchmarks animate: a 22-node skeleton (a spine of 6, two
// arms and two legs of 4 from it; palette slots 0-19) and looping motions of a slerp quaternion
// track a node and a root translation.
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "platform/ge/Gu.h"
#include "platform/ge/bench/GeBenchScreen.h"
#include "platform/mem/GuestMemory.h"
#include "standard/app/GuFrameDevice.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/ModelFile.h"
#include "standard/human3d/MotionPlayer.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqVisibility.h"
#include "tools/stdfixtures/FigureFixtures.h"
#include "tools/stdfixtures/ModelFixtures.h"

namespace benchmodels {

inline constexpr uint32_t kObject = guest::kUserBase + 0x00100000;
inline constexpr uint32_t kMotions = guest::kUserBase + 0x00200000;
inline constexpr int kFigures = 23, kKeys = 30;

inline const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// A skeleton of 22 nodes: a spine of 6, two arms and two legs of 4 from it; slots 0-19.
inline const WqObject* Skeleton() {
    auto* object = guest::toHost<WqObject>(kObject);
    std::memset(object, 0, sizeof *object);
    object->nodeCount = kSkeletonNodes;
    object->nodes = kObject + 0x100;
    auto* table = guest::toHost<uint32_t>(object->nodes);
    auto* nodes = guest::toHost<WqTreeNode>(kObject + 0x1000);
    const int parent[kSkeletonNodes] = {-1, 0,  1,  2, 3,  4,  3,  6, 7,  8,  3,
                                        10, 11, 12, 0, 14, 15, 16, 0, 18, 19, 20};
    for (int i = 0; i < kSkeletonNodes; ++i) {
        WqTreeNode& n = nodes[i];
        std::memset(&n, 0, sizeof n);
        n.index = static_cast<int16_t>(i);
        n.paletteSlot = static_cast<int16_t>(i < 20 ? i : -1);
        n.translation[1] = 0.2f;
        n.scale[0] = n.scale[1] = n.scale[2] = 1.0f;
        n.offset = kIdentity;
        table[i] = guest::toGuest(&n);
    }
    for (int i = 1; i < kSkeletonNodes; ++i) {
        WqTreeNode& p = nodes[parent[i]];
        if (p.child == 0) {
            p.child = guest::toGuest(&nodes[i]);
        } else {
            WqTreeNode* c = guest::toHost<WqTreeNode>(p.child);
            while (c->sibling != 0) {
                c = guest::toHost<WqTreeNode>(c->sibling);
            }
            c->sibling = guest::toGuest(&nodes[i]);
        }
    }
    return object;
}

// A looping motion: every node a slerp quaternion track of 30 keys, the root a translation.
inline const WqMotion* Motion(uint32_t at, float phase) {
    stdfix::MotionDesc d;
    d.flags = 0x1 | 0x40000;
    d.end = 300.0f;
    for (int i = 0; i < kSkeletonNodes; ++i) {
        stdfix::MotionTrackDesc t;
        t.kind = 0x4000;
        t.keyType = 1024 | 0x40000;
        t.target = i;
        t.loopEnd = 300.0f;
        t.keyStride = 20;
        for (int k = 0; k < kKeys; ++k) {
            const float a = 0.3f * std::sin(phase + 0.7f * static_cast<float>(k + i));
            for (float f : {10.0f * static_cast<float>(k), std::sin(a), 0.0f, 0.0f, std::cos(a)}) {
                stdfix::appendF32(t.keys, f);
            }
        }
        d.tracks.push_back(t);
        if (i == 0) {
            stdfix::MotionTrackDesc tr;
            tr.kind = 0x700;
            tr.keyType = 2 | 0x40000;
            tr.loopEnd = 300.0f;
            tr.keyStride = 16;
            for (int k = 0; k < kKeys; ++k) {
                for (float f :
                     {10.0f * static_cast<float>(k), 0.1f * static_cast<float>(k), 1.0f, 0.0f}) {
                    stdfix::appendF32(tr.keys, f);
                }
            }
            d.tracks.push_back(tr);
        }
    }
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::motionChunk(d)};
    const stdfix::Bytes bytes = stdfix::modelImage(image);
    void* host = guest::toHost(at);
    std::memcpy(host, bytes.data(), bytes.size());
    const void* root = nullptr;
    ModelFile::FindMotion(&root, host, static_cast<uint32_t>(bytes.size()));
    return static_cast<const WqMotion*>(root);
}

// A match's 23 figures on the skeleton at guest address `at`: a run with a kick blended in,
// every other one mirrored, placed in a row in front of the camera.
struct Figures {
    HumanFigure* figure[kFigures] = {};
    WqMatrix places[kFigures];
    HumanPartSet parts = {};

    void Make(uint32_t at) {
        const WqObject* skeleton = Skeleton();
        const WqMotion* run = Motion(kMotions, 0.0f);
        const WqMotion* kick = Motion(kMotions + 0x40000, 1.3f);
        for (uint32_t& s : parts.skeleton) {
            s = guest::toGuest(skeleton);
        }
        parts.headWidth = 1.0f;
        parts.height = 180;
        const uint32_t stride = (sizeof(HumanFigure) + 15) & ~15u;
        for (int f = 0; f < kFigures; ++f) {
            figure[f] = new (guest::toHost(at + static_cast<uint32_t>(f) * stride)) HumanFigure;
            figure[f]->Setup(&parts);
            figure[f]->SetMotion(run);
            figure[f]->SetBlendMotion(kick);
            figure[f]->SetBlendEnable(1);
            figure[f]->mirror[0] = f & 1;
            places[f] = kIdentity;
            places[f].m[12] = static_cast<float>(f - 11) * 2.0f;
            places[f].m[14] = -40.0f - static_cast<float>(f);
            figure[f]->SetPlacementMatrix(&places[f]);
        }
    }
    // One frame: motion stepped, level of detail chosen, posed and linked.
    void Frame(float t) {
        for (HumanFigure* h : figure) {
            h->SetBlendFrames(t, t * 0.5f, 0.4f);
            h->StepMotion();
            h->UpdateLod();
            h->PrepareDraw();
        }
    }
    void Release() {
        for (HumanFigure* h : figure) {
            h->Release();
            h->~HumanFigure();
        }
    }
};

// The 480 x 272 screen, the perspective projection and clip range out to `far`, the lights'
// world stack the default one.
inline void SetUpScreen(float far) {
    const int size[2] = {480, 272};
    wqInitScreen(size);
    WqMatrix proj;
    wqMatPerspective(&proj, 8192, 480.0f / 272.0f, 1.0f, far);
    wqSetProjection(&proj, 0);
    wqSetClipRange(1.0f, far);
    LightSet::SetWorldStack(nullptr);
}

// The linked scene objects drawn layer by layer (0-13) into the list at guest address `list`:
// 480 x 272 colour and depth cleared, the perspective projection out to `far`, an identity
// view. Returns the list's bytes.
inline uint32_t DrawScene(GuGeSink* sink, const std::vector<SceneObject*>& scene, uint32_t list,
                          uint32_t size, float far) {
    wqSetGeSink(sink);
    sceGuStart(GU_SEND, guest::toHost(list), static_cast<int>(size));
    gebench::clearedDepthScreen(0xFF204020);
    WqMatrix p;
    WqMatrix identity;
    wqMatPerspective(&p, 8192, 480.0f / 272.0f, 1.0f, far);
    wqMatIdentity(&identity);
    sink->LoadMatrix(0, p);
    sink->LoadMatrix(1, identity);
    for (int layer = 0; layer <= 13; ++layer) {
        for (SceneObject* o : scene) {
            if (o->GetLayer() == layer) {
                o->Draw();
            }
        }
    }
    sceGuFinish();
    const auto bytes = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(sceGuGetListPointer()) -
                                             static_cast<uint8_t*>(guest::toHost(list)));
    wqSetGeSink(nullptr);
    return bytes;
}

// A tree-form body (the figure goldens' level 0) written at a guest address as the skeleton
// of all three levels of a part set: head width 1, height 180.
inline HumanPartSet TreeFigureParts(uint32_t at) {
    stdfix::ModelImageDesc image;
    image.chunks = {stdfix::modelObjectChunk(stdfix::treeFigure(1.0f))};
    const stdfix::Bytes bytes = stdfix::modelImage(image);
    std::memcpy(guest::toHost(at), bytes.data(), bytes.size());
    const void* root = nullptr;
    ModelFile::FindObject(&root, guest::toHost(at), static_cast<uint32_t>(bytes.size()));
    HumanPartSet parts = {};
    for (uint32_t& level : parts.skeleton) {
        level = root != nullptr ? guest::toGuest(root) : 0;
    }
    parts.headWidth = 1.0f;
    parts.height = 180;
    return parts;
}

}  // namespace benchmodels
