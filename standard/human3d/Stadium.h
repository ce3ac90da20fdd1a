#pragma once
// Stadium: the 3D stadium of a match scene, fourteen parts built from the stadium model set's
// 76-word draw description, among them 2 x 20 animated supporters and 14 animated crowd
// blocks, with fog chosen by the stadium facility and its roof. Draw lists are built once into
// buffers inside the parts. Lives in guest memory (the GE reads those buffers).
// Module of the 3D presentation.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/human3d/InstancedModelObject.h"
#include "standard/human3d/MaterialMotionModelObject.h"
#include "standard/human3d/ModelObject.h"
#include "standard/human3d/SkeletalModelObject.h"

// The words of the stadium draw description: model objects, texture tables and motions as
// guest addresses (0 for none), the rest plain values.
struct StadiumDrawDescription {
    static constexpr int32_t kWords = 76;
    enum : int32_t {
        kFacility = 0,
        kRoof1 = 1,
        kRoof2 = 2,
        kLayoutHome = 37,
        kLayoutAway = 38,
        kBigCrowdHome = 71,
        kBigCrowdAway = 72,
        kGroundFlag = 75,
    };
    uint32_t word[kWords] = {};
};

class Stadium {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr int32_t kParts = 14;
    static constexpr int32_t kSupporters = 20;
    static constexpr int32_t kBlocks = 14;
    static constexpr int32_t kSupporterNodes = 24;
    static constexpr uint32_t kWorkBytes = 2048;

    // A model draw object with its local matrix and its list buffer.
    template <uint32_t Capacity>
    struct Copy {
        ModelObject object;
        alignas(16) WqMatrix local;
        alignas(16) uint8_t list[Capacity];
        bool shown = true;
    };
    template <uint32_t Capacity>
    struct Quarters {
        InstancedModelObject object;
        alignas(16) WqMatrix local;
        alignas(16) WqMatrix quarter[4];
        alignas(16) uint8_t list[Capacity];
    };
    struct Supporter {
        SkeletalModelObject object;
        alignas(16) WqMatrix local;
        alignas(16) WqMatrix palette[kSupporterNodes];
        WqPose poses[kSupporterNodes];
        int32_t model = 0;
        int32_t variant = 0;
        int32_t switched = 0;
    };
    struct Block {
        MaterialMotionModelObject object;
        alignas(16) WqMatrix local;
        alignas(16) uint8_t list[604];
        int32_t group = 0;
    };

    Stadium();
    virtual ~Stadium();
    Stadium(const Stadium&) = delete;
    Stadium& operator=(const Stadium&) = delete;

    void Setup(const StadiumDrawDescription* d);
    void Release();
    void Animate();
    void Draw();
    void SetHomeCheer(int32_t on);
    void SetAwayCheer(int32_t on);
    void SetNeutralCheer(int32_t on) { cheer_[2] = on != 0 ? 1 : 0; }
    void SetAllCheer(int32_t on);
    void SetSideCheer(int32_t side, int32_t on);
    void SetFogEnable(int32_t on);
    void SetFogColour(float r, float g, float b);
    void SetFogRange(float nearZ, float farZ);
    void SetSecondModelFlag(int32_t v) { groundFlag_ = v; }

    int32_t Enabled(int32_t part) const { return enabled_[part]; }
    int32_t Cheer(int32_t group) const { return cheer_[group]; }
    const Supporter& GetSupporter(int32_t side, int32_t slot) const {
        return supporters_[side][slot];
    }
    Supporter& GetSupporter(int32_t side, int32_t slot) { return supporters_[side][slot]; }
    const Block& GetBlock(int32_t i) const { return blocks_[i]; }
    int32_t SupporterCount(int32_t side) const { return supporterCount_[side]; }
    // The model draw objects of a part (copies, quarters, supporters, blocks), for tests and
    // the fog and palette setters.
    template <typename F>
    void ForEachObject(int32_t part, F f);

  private:
    void SetupPart(int32_t part, const StadiumDrawDescription& d);
    void SetupSupporters(const StadiumDrawDescription& d);
    void SetupBlocks(const StadiumDrawDescription& d);
    void Lighting(const StadiumDrawDescription& d);
    void Layers();
    void Refuse(const char* what);

    int32_t enabled_[kParts] = {};
    // Parts by index: 0 quarters; 1, 2, 3 one copy; 4 three; 5, 6, 11, 12 two; 7, 13 quarters;
    // 10 four.
    Quarters<14824> part0_;
    Copy<1684> part1_;
    Copy<360> part2_;
    Copy<784> part3_;
    Copy<244> part4a_;
    Copy<784> part4b_[2];
    Copy<244> part5_[2];
    Copy<604> part6_[2];
    Quarters<1324> part7_;
    Supporter supporters_[2][kSupporters];
    alignas(16) uint8_t supporterLists_[2][2][3][1144];
    const WqMotion* motions_[4] = {};  // idle 0, idle 1, excited, cheering
    int32_t supporterCount_[2] = {};
    Block blocks_[kBlocks];
    alignas(16) uint8_t work_[7][kWorkBytes];
    Copy<244> part10_[4];
    Copy<244> part11_[2];
    Copy<244> part12_[2];
    Quarters<244> part13_;
    int32_t cheer_[3] = {};
    int32_t groundFlag_ = 0;
    int32_t bigCrowd_[2] = {};
    uint32_t crowdFrame_ = 0;
    bool setUp_ = false;
    bool refused_ = false;
};
