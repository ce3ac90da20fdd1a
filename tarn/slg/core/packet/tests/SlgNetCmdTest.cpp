/*
 * Checks the battle packets from their raw bytes up: what Init writes, which contents IsValid
 * accepts, and how shots pass between packets and records. A table drives the first test: kind()
 * turns a packet type into a KindCase whose make function builds the packet and returns its bytes,
 * and read() picks single fields out of them by offset. The later tests work on the typed fields
 * instead, moving them across the edges of the rules, then copying packets and converting them to
 * SlgShotRecord and back. The fixture resets the host platform and the log before each test.
 */
#include "tarn/slg/core/packet/SlgNetCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/yq/YqLog.h"

namespace {

// One expected default, found by its byte offset from the start of the packet, header included.
// The header takes the first 8 bytes, so offset 8 is the first byte of a kind's own data.
struct Field {
    uint32_t offset;
    char width;  // 'b' signed byte, 'B' unsigned byte, 'h' s16, 'w' s32, 'f' f32
    // A double holds every s32 and f32 value exactly, so one type serves all widths and the values
    // can be compared with plain equality.
    double value;
};

// What the table expects of one packet kind. The packet type itself is hidden behind make, so
// kinds of different types can stand in one vector and go through one loop.
struct KindCase {
    std::string name;
    // Builds a fresh packet at each call, stores the verdict of IsValid through valid, which must
    // not be null, and returns the bytes of the whole object.
    std::function<std::vector<uint8_t>(bool* valid)> make;
    uint8_t category, id;
    // The value Init must leave in the header's size field. For 2/24 this is 80, the length
    // without shots, although the object itself has room for sixteen of them.
    uint32_t size;
    uint8_t route;
    std::vector<Field> defaults;
};

// Builds a kind over a buffer full of 0xAB, so every default must be written by Init.
template <class T, class... A>
KindCase kind(const char* name, uint8_t category, uint8_t id, uint32_t size, uint8_t route,
              std::vector<Field> defaults, A... args) {
    return {name,
            [=](bool* valid) {
                // The lambda captures the Init arguments by copy, so make can run long after
                // kind() has returned. The packet goes on the heap because some kinds are large:
                // 2/2 alone has 7888 bytes.
                auto p = std::make_unique<T>();
                // This has to come after construction and before Init, or the constructor's own
                // values could hide a field that Init leaves out. A missed byte then reads as 171,
                // or -85 when signed, and neither is an expected default in the table.
                std::memset(static_cast<void*>(p.get()), 0xAB, sizeof(T));
                // Most kinds take no argument here. For 2/0 the argument 0x30 comes back as the
                // word at offset 8, which the table lists as that kind's default.
                p->Init(args...);
                *valid = p->IsValid();
                // The copy covers sizeof(T) and not header.size, so fields past the announced
                // length can be read too. The 2/24 case needs this: its offsets from 80 + 12 on
                // lie in the first shot, while its size is only 80.
                std::vector<uint8_t> bytes(sizeof(T));
                std::memcpy(bytes.data(), p.get(), sizeof(T));
                return bytes;
            },
            category,
            id,
            size,
            route,
            std::move(defaults)};
}

// Reads one field as a number. The letter decides the sign as well as the width: a byte 0xFF is -1
// under 'b' and 255 under 'B', so the expected value in the table must be written to match its
// letter.
double read(const std::vector<uint8_t>& b, const Field& f) {
    switch (f.width) {
        case 'b':
            return static_cast<int8_t>(b[f.offset]);
        case 'B':
            return b[f.offset];
        case 'h': {
            int16_t v;
            // Copied byte by byte into a local, since the vector holds plain bytes and reading
            // them through a cast pointer would break the aliasing rules. The value is taken in
            // the machine's own byte order, as the packet was written by the same machine.
            std::memcpy(&v, &b[f.offset], 2);
            return v;
        }
        case 'w': {
            int32_t v;
            std::memcpy(&v, &b[f.offset], 4);
            return v;
        }
        // This branch serves 'f', but any letter not handled above ends here too, so a mistyped
        // width is read as a float without notice.
        default: {
            float v;
            std::memcpy(&v, &b[f.offset], 4);
            return v;
        }
    }
}

class SlgNetCmdTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        YqLogInit();
    }
};

TEST_F(SlgNetCmdTest, EveryKindHasItsSizeRouteAndDefaults) {
    // Each row gives name, category, id, size, route and defaults, then the arguments for Init.
    // Long arrays are sampled at their ends: 2/7 checks byte 14 of its first 16-byte entry at 8 +
    // 14 = 22, and the same byte of entry 149 at 8 + 149 * 16 + 14 = 2406, inside its 2416 bytes.
    const std::vector<KindCase> cases = {
        kind<SlgNetCmdControlFlagSet>("2/0", 2, 0, 16, 0, {{8, 'w', 0x30}}, 0x30),
        kind<SlgNetCmdControlFlagClear>("2/1", 2, 1, 16, 0, {{8, 'w', 5}}, 5),
        kind<SlgNetCmdDeployRoster>("2/2", 2, 2, 7888, 2, {{8, 'w', 0}, {7880, 'w', -1}}),
        kind<SlgNetCmdPlacementSlots>(
            "2/4", 2, 4, 256, 1,
            {{8, 'w', 0}, {12, 'h', -1}, {170, 'h', -1}, {172, 'B', 255}, {251, 'B', 255}}),
        kind<SlgNetCmdMissionSelect>("2/5", 2, 5, 32, 1,
                                     {{8, 'h', -1}, {12, 'w', 0}, {16, 'w', 0}, {28, 'w', 0}}),
        kind<SlgNetCmdPlayerSetup>("2/6", 2, 6, 16, 0, {{8, 'b', -1}, {9, 'B', 0}, {12, 'B', 0}}),
        kind<SlgNetCmdMemberTable>("2/7", 2, 7, 2416, 1,
                                   {{8, 'w', -1},
                                    {12, 'w', -1},
                                    {16, 'w', -1},
                                    {20, 'h', -1},
                                    {22, 'B', 0},
                                    {8 + 149 * 16 + 14, 'B', 0}}),
        kind<SlgNetCmdGameRecord>("2/8", 2, 8, 144, 1, {{8, 'w', 0}, {136, 'w', 0}}),
        kind<SlgNetCmdEndPhase>("2/13", 2, 13, 16, 1, {}),
        kind<SlgNetCmdSelectRequest>("2/14", 2, 14, 16, 2,
                                     {{8, 'w', -1}, {12, 'b', -1}, {13, 'B', 0}}),
        kind<SlgNetCmdSelectDeny>("2/15", 2, 15, 16, 1, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdSelectGrant>("2/16", 2, 16, 16, 1, {{8, 'w', -1}, {12, 'b', -1}}),
        kind<SlgNetCmdEndUnitAction>("2/17", 2, 17, 48, 2,
                                     {{8, 'w', -1}, {12, 'f', 0}, {32, 'w', 0}, {36, 'B', 255}}),
        kind<SlgNetCmdUnitLost>("2/18", 2, 18, 32, 2,
                                {{8, 'w', -1}, {12, 'w', -1}, {16, 'B', 255}}),
        kind<SlgNetCmdAimStart>("2/19", 2, 19, 48, 2, {{8, 'w', -1}, {20, 'f', 0}}),
        kind<SlgNetCmdAimCancel>("2/20", 2, 20, 48, 2, {{8, 'w', -1}}),
        kind<SlgNetCmdAimRotate>("2/21", 2, 21, 32, 0,
                                 {{8, 'w', 0}, {12, 'w', -1}, {16, 'w', 0}, {20, 'w', 0}}),
        kind<SlgNetCmdAttackStart>("2/22", 2, 22, 96, 2,
                                   {{16, 'f', 0},
                                    {24, 'f', 0},
                                    {28, 'f', 1},
                                    {32, 'w', 0},
                                    {36, 'w', -1},
                                    {40, 'w', -1},
                                    {44, 'f', 0},
                                    {48, 'w', 0},
                                    {68, 'w', 0},
                                    {72, 'h', -1},
                                    {74, 'h', -1},
                                    {76, 'B', 255},
                                    {77, 'B', 255},
                                    {80, 'w', 0},
                                    {84, 'w', 0}}),
        kind<SlgNetCmdAttackAbort>("2/23", 2, 23, 16, 2, {{8, 'h', -1}}),
        kind<SlgNetCmdAttackShots>("2/24", 2, 24, 80, 2,
                                   {{28, 'f', 1},
                                    {44, 'f', 1},
                                    {56, 'w', -1},
                                    {60, 'w', 0},
                                    {64, 'B', 0},
                                    {68, 'w', 0},
                                    {80 + 12, 'f', 1},
                                    {80 + 16, 'w', -1},
                                    {80 + 24, 'w', -1},
                                    {80 + 28, 'w', -1},
                                    {80 + 32, 'w', 0},
                                    {80 + 36, 'w', 0},
                                    {80 + 40, 'B', 0},
                                    {80 + 41, 'B', 255}}),
        kind<SlgNetCmdDamage>("2/25", 2, 25, 112, 2,
                              {{16, 'f', 0},
                               {24, 'f', 1},
                               {28, 'f', 1},
                               {32, 'w', 0},
                               {36, 'w', -1},
                               {40, 'w', -1},
                               {48, 'w', -1},
                               {60, 'w', -1},
                               {68, 'w', -1},
                               {76, 'w', -1},
                               {84, 'w', 0},
                               {88, 'w', -1},
                               {92, 'w', 0},
                               {96, 'B', 255}}),
        kind<SlgNetCmdUnitMotion>("2/26", 2, 26, 48, 0,
                                  {{32, 'w', 0}, {36, 'w', -1}, {40, 'f', 0}, {44, 'w', 0}}),
        kind<SlgNetCmdRotateY>("2/27", 2, 27, 32, 0, {{8, 'w', 0}, {12, 'w', -1}, {16, 'w', 0}}),
        kind<SlgNetCmdRotateHead>("2/28", 2, 28, 32, 0, {{12, 'w', -1}, {20, 'w', 0}}),
        kind<SlgNetCmdStopRotate>("2/29", 2, 29, 32, 0, {{12, 'w', -1}}),
        kind<SlgNetCmdReinforceRequest>("2/30", 2, 30, 32, 2,
                                        {{8, 'w', -1}, {12, 'w', 0}, {16, 'b', -1}, {17, 'b', -1}}),
        kind<SlgNetCmdReinforceReply>(
            "2/31", 2, 31, 32, 1,
            {{8, 'w', -1}, {12, 'w', 0}, {16, 'b', -1}, {17, 'B', 0}, {18, 'B', 255}}),
        kind<SlgNetCmdSpawnUnit>("2/32", 2, 32, 80, 0,
                                 {{16, 'f', 0},
                                  {28, 'f', 1},
                                  {40, 'w', 0},
                                  {48, 'w', -1},
                                  {52, 'b', -1},
                                  {53, 'b', -1},
                                  {54, 'B', 0},
                                  {55, 'B', 255},
                                  {56, 'w', 0},
                                  {60, 'w', -1},
                                  {64, 'w', -1}}),
        kind<SlgNetCmdReinforceResult>("2/33", 2, 33, 16, 1, {{8, 'w', -1}}),
        kind<SlgNetCmdGameOverCheck>("2/34", 2, 34, 32, 1,
                                     {{8, 'w', -1}, {12, 'w', -1}, {16, 'w', -1}, {20, 'b', -1}}),
        kind<SlgNetCmdOccupy>("2/35", 2, 35, 48, 2,
                              {{8, 'w', 0},
                               {12, 'w', -1},
                               {16, 'f', 0},
                               {36, 'w', 0},
                               {40, 'w', -1},
                               {44, 'b', -1},
                               {45, 'b', -1}}),
        kind<SlgNetCmdBattleResult>("2/36", 2, 36, 32, 1,
                                    {{8, 'w', -1}, {12, 'w', -1}, {16, 'w', -1}, {20, 'b', -1}}),
        kind<SlgNetCmdStatusFlagA>("2/39", 2, 39, 16, 0, {{8, 'w', 0}, {12, 'w', -1}}),
        kind<SlgNetCmdGuard>("2/40", 2, 40, 16, 0, {{8, 'w', 0}, {12, 'w', -1}}),
        kind<SlgNetCmdRideRequest>("2/41", 2, 41, 16, 2, {{8, 'w', -1}}),
        kind<SlgNetCmdRideReply>("2/42", 2, 42, 16, 1, {{8, 'w', 0}}),
        kind<SlgNetCmdValue>("2/43", 2, 43, 16, 2, {{8, 'w', 0}, {12, 'b', -1}}),
        kind<SlgNetCmdHpChange>("2/44", 2, 44, 32, 2,
                                {{8, 'w', 0}, {12, 'w', -1}, {16, 'w', 0}, {20, 'b', -1}}),
        kind<SlgNetCmdResupply>("2/45", 2, 45, 16, 2, {{8, 'w', -1}, {12, 'b', -1}, {13, 'B', 0}}),
        kind<SlgNetCmdAttackTrack>(
            "2/46", 2, 46, 64, 0,
            {{16, 'f', 0}, {28, 'f', 1}, {44, 'f', 1}, {48, 'w', 0}, {52, 'w', 0}, {56, 'w', -1}}),
        kind<SlgNetCmdStrikeAdd>("2/47", 2, 47, 48, 1,
                                 {{16, 'f', 0},
                                  {28, 'f', 1},
                                  {32, 'w', 0},
                                  {36, 'w', 0},
                                  {40, 'B', 0},
                                  {41, 'B', 0},
                                  {42, 'h', -1},
                                  {44, 'w', -1}}),
        kind<SlgNetCmdStrikeDone>("2/48", 2, 48, 16, 1, {{8, 'w', 0}}),
        kind<SlgNetCmdStrikeFlag>("2/49", 2, 49, 16, 1, {{8, 'w', 1}}),
        kind<SlgNetCmdInterceptCamera>("2/50", 2, 50, 16, 0, {{8, 'w', 0}, {12, 'w', -1}}),
        kind<SlgNetCmdCameraMode>("2/53", 2, 53, 16, 0, {{8, 'w', 0}}),
        kind<SlgNetCmdUnitNumber>("2/54", 2, 54, 16, 0, {{8, 'w', -1}, {12, 'b', -1}}),
        kind<SlgNetCmdMemberBonus>("2/55", 2, 55, 32, 0,
                                   {{8, 'w', -1}, {12, 'w', 0}, {16, 'w', 0}}),
        kind<SlgNetCmdBattleArea>("2/56", 2, 56, 16, 1, {{8, 'b', -1}}),
        kind<SlgNetCmdInterceptRequest>("3/0", 3, 0, 32, 2,
                                        {{8, 'w', -1}, {12, 'w', -1}, {16, 'w', 0}}),
        kind<SlgNetCmdInterceptRelease>("3/1", 3, 1, 16, 2, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdInterceptClaim>("3/2", 3, 2, 16, 2, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdInterceptStart>("3/3", 3, 3, 16, 2, {{8, 'w', -1}}),
        kind<SlgNetCmdInterceptGrant>("3/4", 3, 4, 16, 1, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdInterceptDeny>("3/5", 3, 5, 16, 1, {{8, 'w', -1}}),
        kind<SlgNetCmdInterceptReleased>("3/6", 3, 6, 16, 1, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdInterceptClaimGrant>("3/7", 3, 7, 16, 1, {{8, 'w', -1}}),
        kind<SlgNetCmdInterceptClaimDeny>("3/8", 3, 8, 16, 1, {{8, 'w', -1}}),
        kind<SlgNetCmdInterceptSync>("3/11", 3, 11, 32, 2,
                                     {{8, 'w', -1}, {12, 'w', -1}, {16, 'w', 0}, {20, 'w', 0}}),
        kind<SlgNetCmdScoutSetA>("4/0", 4, 0, 16, 0, {{8, 'w', 0}}),
        kind<SlgNetCmdScoutSetB>("4/1", 4, 1, 16, 1, {{8, 'w', 0}}),
        kind<SlgNetCmdScoutFound>("4/2", 4, 2, 48, 2,
                                  {{8, 'w', -1},
                                   {12, 'w', -1},
                                   {20, 'f', 0},
                                   {32, 'b', -1},
                                   {33, 'b', -1},
                                   {36, 'w', 0}}),
        kind<SlgNetCmdScoutLost>("4/3", 4, 3, 32, 2,
                                 {{8, 'w', -1},
                                  {12, 'w', -1},
                                  {16, 'w', 1},
                                  {20, 'w', 0},
                                  {24, 'b', -1},
                                  {25, 'b', -1},
                                  {28, 'w', 0}}),
        kind<SlgNetCmdBriefing>("5/0", 5, 0, 32, 1, {{18, 'b', -1}}, uint8_t{1}),
        kind<SlgNetCmdMine>("6/3", 6, 3, 32, 2,
                            {{8, 'w', 1},
                             {12, 'f', 0},
                             {24, 'w', 0},
                             {28, 'b', -1},
                             {29, 'b', -1},
                             {30, 'b', -1},
                             {31, 'b', -1}},
                            uint8_t{2}),
        kind<SlgNetCmdGimmickBreak>("6/11", 6, 11, 16, 0, {{8, 'w', 0}, {12, 'w', 0}}),
        kind<SlgNetCmdGimmickExplode>("6/12", 6, 12, 16, 0, {{8, 'w', 0}, {12, 'w', 0}}),
        kind<SlgNetCmdGimmickNotify>("6/13", 6, 13, 16, 0,
                                     {{8, 'w', 0}, {12, 'b', -1}, {13, 'B', 0}, {15, 'B', 0}}),
        kind<SlgNetCmdGimmickContact>("6/14", 6, 14, 16, 0, {{8, 'w', 0}, {12, 'w', -1}}),
        kind<SlgNetCmdGimmickToggle>("6/15", 6, 15, 16, 0, {{8, 'w', 0}, {12, 'w', 1}}),
        kind<SlgNetCmdUnitTransform>("7/0", 7, 0, 48, 0, {{8, 'w', -1}, {24, 'w', 0}}),
        kind<SlgNetCmdUnitChangeState>("7/1", 7, 1, 64, 0, {{8, 'w', -1}, {48, 'w', 10000}}),
        kind<SlgNetCmdUnitRepair>("7/2", 7, 2, 80, 0,
                                  {{8, 'w', -1}, {48, 'w', 10013}, {64, 'w', 0}, {68, 'w', -1}}),
        kind<SlgNetCmdUnitMedical>("7/3", 7, 3, 80, 0, {{48, 'w', 10008}, {64, 'w', -1}}),
        kind<SlgNetCmdUnitClimb>("7/4", 7, 4, 48, 0, {{8, 'w', -1}}),
        kind<SlgNetCmdMineAction>("7/5", 7, 5, 16, 0, {{8, 'w', 0}}),
        kind<SlgNetCmdGimmickRepair>("7/6", 7, 6, 16, 0, {{8, 'w', 0}}),
        kind<SlgNetCmdGimmickClimb>("7/7", 7, 7, 16, 0, {{8, 'w', 0}}),
        kind<SlgNetCmdUnitCrouch>("7/8", 7, 8, 64, 0, {{8, 'w', -1}, {48, 'w', 0}}),
        kind<SlgNetCmdUnitStandUp>("7/9", 7, 9, 48, 0, {{8, 'w', -1}}),
        kind<SlgNetCmdUnitWarp>("7/10", 7, 10, 48, 0, {{8, 'w', -1}}),
        kind<SlgNetCmdWeaponSelect>("7/11", 7, 11, 32, 0,
                                    {{8, 'w', -1}, {12, 'b', -1}, {13, 'B', 0}, {16, 'w', 1}}),
        kind<SlgNetCmdOccupyStart>("7/12", 7, 12, 16, 0, {{8, 'w', 0}, {12, 'w', -1}}),
        kind<SlgNetCmdAiChangeArea>("8/0", 8, 0, 32, 1,
                                    {{8, 'w', -1}, {12, 'w', 0}, {16, 'w', -1}, {20, 'B', 0}}),
        kind<SlgNetCmdAiFocus>("8/1", 8, 1, 32, 1, {{8, 'w', -1}, {12, 'w', -1}, {16, 'B', 0}}),
        kind<SlgNetCmdPotentialUse>("9/0", 9, 0, 32, 2,
                                    {{8, 'w', -1}, {12, 'w', -1}, {16, 'w', 0}}),
        kind<SlgNetCmdPotentialEnd>("9/1", 9, 1, 32, 2, {{8, 'w', -1}, {12, 'w', -1}}),
        kind<SlgNetCmdPotentialClear>("9/2", 9, 2, 16, 2, {{8, 'w', -1}, {12, 'w', 0}}),
        kind<SlgNetCmdMapObjectStates>("10/6", 10, 6, 80, 1,
                                       {{8, 'w', 0}, {12, 'w', 0}, {16, 'h', 0}, {78, 'h', 0}}),
        kind<SlgNetCmdOrderRequest>("12/0", 12, 0, 32, 2,
                                    {{8, 'w', -1},
                                     {12, 'B', 255},
                                     {16, 'w', -1},
                                     {20, 'w', 0},
                                     {24, 'B', 255},
                                     {25, 'B', 0}}),
        kind<SlgNetCmdOrderCancel>("12/1", 12, 1, 16, 2, {{8, 'w', -1}}),
        kind<SlgNetCmdOrderReply>("12/2", 12, 2, 32, 1,
                                  {{8, 'w', -1}, {12, 'w', 0}, {16, 'w', -1}}),
        kind<SlgNetCmdOrderExecuted>("12/3", 12, 3, 16, 0, {{8, 'w', -1}, {12, 'b', -1}}),
        kind<SlgNetCmdOrderApply>("12/4", 12, 4, 32, 0,
                                  {{8, 'w', -1}, {12, 'b', -1}, {16, 'w', -1}}),
        kind<SlgNetCmdOrderNotify>("12/5", 12, 5, 16, 0, {{8, 'w', -1}, {12, 'b', -1}}),
    };
    // The kinds whose defaults pass their rule (2/34 and 2/36: a result of -1 passes
    // unchanged); all others fail with their defaults.
    const std::vector<std::string> validByDefault = {"2/0",  "2/1",  "2/4",  "2/7",  "2/8",  "2/13",
                                                     "2/22", "2/34", "2/36", "2/49", "2/53", "4/0",
                                                     "4/1",  "5/0",  "6/3",  "10/6"};
    for (const KindCase& c : cases) {
        // One loop serves the whole table, so the kind's name has to be attached to a failure for
        // it to be traced to its row.
        SCOPED_TRACE(c.name);
        bool valid = false;
        const std::vector<uint8_t> b = c.make(&valid);
        uint32_t size = 0;
        // The header is checked through fixed offsets instead of its members: size in bytes 0 to
        // 3, then category, id, sender and route in bytes 4 to 7. A change in the struct's layout
        // therefore fails here even if the code still agrees with itself.
        std::memcpy(&size, b.data(), 4);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(b[4], c.category);
        EXPECT_EQ(b[5], c.id);
        // Init has to write the sender as well; otherwise the fill value 0xAB would still be here.
        EXPECT_EQ(b[6], 0) << "sender";
        EXPECT_EQ(b[7], c.route);
        for (const Field& f : c.defaults)
            EXPECT_EQ(read(b, f), f.value) << "at +" << f.offset;
        const bool expected =
            std::find(validByDefault.begin(), validByDefault.end(), c.name) != validByDefault.end();
        // Compared both ways: a kind missing from validByDefault must be refused with its
        // defaults. A new row whose defaults pass needs its name added to that list, spelled
        // exactly as in the row.
        EXPECT_EQ(valid, expected);
        // The minimum length is looked up by category and id, apart from the packet types, and has
        // to agree with the size Init writes. For 2/24 it is the 80 bytes before the shots, since
        // a packet may carry none.
        EXPECT_EQ(SlgNetCmdMinSize(c.category, c.id), c.id == 24 && c.category == 2 ? 80u : c.size);
    }
    // Ids 9 and 37 of category 2 have no row in the table, and the lookup answers 0 for them
    // instead of a length.
    EXPECT_EQ(SlgNetCmdMinSize(2, 9), 0u);
    EXPECT_EQ(SlgNetCmdMinSize(2, 37), 0u);
}

TEST_F(SlgNetCmdTest, ValidityRulesAtTheirEdges) {
    SlgNetCmdMissionSelect mission;
    // Init returns the packet itself, so the first field can be set in the same statement. The
    // flag stays at its default here, and that is what brings the upper limit of 288 into force.
    mission.Init()->mission = 289;
    EXPECT_FALSE(mission.IsValid());
    mission.mission = 288;
    EXPECT_TRUE(mission.IsValid());
    mission.mission = 289;
    // With the flag set, the mission number is no longer limited: 289 passes now, and so does -5
    // below.
    mission.flag = 1;
    EXPECT_TRUE(mission.IsValid());
    mission.mission = -5;
    EXPECT_TRUE(mission.IsValid());

    SlgNetCmdBattleResult result;
    // Result 5 passes while reason and side still hold the -1 from Init, so those two are not
    // examined for every result.
    result.Init()->result = 5;
    EXPECT_TRUE(result.IsValid());
    // Result 1 does bring in reason and side. It fails on their defaults, passes with reason 3 and
    // side 1, and fails again once the side is 2.
    result.result = 1;
    EXPECT_FALSE(result.IsValid());
    result.reason = 3;
    result.side = 1;
    EXPECT_TRUE(result.IsValid());
    result.side = 2;
    EXPECT_FALSE(result.IsValid());

    SlgNetCmdStatusFlagA flag;
    flag.Init()->unitId = 0;
    EXPECT_FALSE(flag.IsValid());
    flag.unitId = 1;
    EXPECT_TRUE(flag.IsValid());

    SlgNetCmdMapObjectStates states;
    // The states are 16-bit values from offset 16 to the end of the 80-byte packet, so (80 - 16) /
    // 2 = 32 is the most that fit. A count of 33 would lead a reader past the end.
    states.Init()->count = 32;
    EXPECT_TRUE(states.IsValid());
    states.count = 33;
    EXPECT_FALSE(states.IsValid());
    // The count is put back in range first, so only the route can cause the refusal. Init gives
    // this kind route 1, and the rule covers that header byte as well as the contents.
    states.count = 1;
    states.header.route = 0;
    EXPECT_FALSE(states.IsValid());

    SlgNetCmdCameraAction camera;
    // This rule takes a number beside the packet, and the same action 3 passes with 27 but not
    // with 26. The kind is checked here because kind() calls IsValid without arguments.
    camera.Init()->action = 3;
    EXPECT_TRUE(camera.IsValid(27));
    EXPECT_FALSE(camera.IsValid(26));

    SlgNetCmdSpawnUnit spawn;
    spawn.Init()->memberId = 0;
    // Player 4 is the last one accepted; 5 is refused at the end of this block, when all the other
    // fields are valid.
    spawn.player = 4;
    spawn.entryPoint = 0;
    EXPECT_TRUE(spawn.IsValid());
    // In this mode the entry point is not enough: the packet fails until keyB has been given a
    // value, as the next step does.
    spawn.lookupMode = 1;
    EXPECT_FALSE(spawn.IsValid());
    spawn.keyB = 7;
    EXPECT_TRUE(spawn.IsValid());
    spawn.player = 5;
    EXPECT_FALSE(spawn.IsValid());

    SlgNetCmdUnitChangeState change;
    // The unit is made valid first, so the checks that follow depend on the state alone. The last
    // accepted state is 10019.
    change.Init()->transform.unitId = 3;
    EXPECT_FALSE(change.IsValid());  // 10000 is not a unit state
    change.state = 10019;
    EXPECT_TRUE(change.IsValid());
    change.state = 10020;
    EXPECT_FALSE(change.IsValid());
}

TEST_F(SlgNetCmdTest, AttackShotsCarryAtMostSixteenShots) {
    auto shots = std::make_unique<SlgNetCmdAttackShots>();
    // A key has to be set because the defaults of this kind do not pass its rule. With it the
    // packet is valid even without a shot, at the bare 80 bytes.
    shots->Init()->attackKey = 0x10000;
    EXPECT_EQ(shots->header.size, 80u);
    EXPECT_TRUE(shots->IsValid());
    // SetShotCount updates the header size along with the count: 80 + 16 * 64 = 1104. The checks
    // below write shotCount directly, so there the size must be set by hand.
    shots->SetShotCount(16);
    EXPECT_EQ(shots->header.size, 1104u);
    EXPECT_TRUE(shots->IsValid());
    shots->mode = 3;
    EXPECT_FALSE(shots->IsValid());
    shots->mode = 2;
    // A peer's count of 17, or a size that does not match the count, is refused.
    shots->shotCount = 17;
    // The size is made to agree with the count, 80 + 64 * 17 = 1168, so that only the limit of
    // sixteen can refuse the packet.
    shots->header.size = 80 + 64 * 17;
    EXPECT_FALSE(shots->IsValid());
    shots->shotCount = 2;
    // Two shots need 208 bytes but the header says 272. The rule asks for an exact match, so a
    // size that is too large is refused like one that is too small.
    shots->header.size = 80 + 64 * 3;
    EXPECT_FALSE(shots->IsValid());
    shots->header.size = 80 + 64 * 2;
    EXPECT_TRUE(shots->IsValid());

    // A copy takes the used length only and keeps its own sender byte.
    auto copy = std::make_unique<SlgNetCmdAttackShots>();
    // The pattern marks every byte the copy does not write, so the untouched sender and the unused
    // shots can be recognised afterwards.
    std::memset(static_cast<void*>(copy.get()), 0x5A, sizeof *copy);
    shots->header.sender = 3;
    shots->shots[1].targetId = 77;
    copy->CopyFrom(*shots);
    // 80 + 2 * 64 = 208, which is where shots[2] begins; from there on the target still holds
    // 0x5A.
    EXPECT_EQ(copy->header.size, 208u);
    EXPECT_EQ(copy->header.route, 2);
    EXPECT_EQ(copy->header.sender, 0x5A);
    EXPECT_EQ(copy->shots[1].targetId, 77);
    EXPECT_EQ(copy->shots[2].targetId, 0x5A5A5A5A);
    // Source and target are the same object here, so a copy that reset its target before reading
    // the source would lose the shots.
    copy->CopyFrom(*copy);
    EXPECT_EQ(copy->shots[1].targetId, 77);
}

TEST_F(SlgNetCmdTest, ShotRecordsAndTheirPacketsConvertBothWays) {
    auto packet = std::make_unique<SlgNetCmdAttackShots>();
    packet->Init();
    // Each field gets a value of its own, so a mix-up in the conversion shows. The names differ on
    // the two sides: position becomes origin, second becomes velocity, word48 becomes duration,
    // attackKey becomes shotId and mode becomes packetKind.
    packet->position[0] = 10.0f;
    packet->second[2] = -1.0f;
    packet->word48 = 5;
    packet->flags = 0x41;
    packet->attackKey = 0x00070003;
    packet->mode = 1;
    packet->SetShotCount(3);
    for (int i = 0; i < 3; ++i) {
        packet->shots[i].targetId = 100 + i;
        packet->shots[i].targetKind = 1;
        packet->shots[i].flags = static_cast<uint8_t>(i + 1);
    }
    auto record = std::make_unique<SlgShotRecord>();
    packet->ToRecord(record.get());
    EXPECT_EQ(record->itemCount, 3);
    EXPECT_EQ(record->shotId, 0x00070003);
    EXPECT_EQ(record->packetKind, 1);
    EXPECT_EQ(record->stateFlags, 0x41u);
    EXPECT_EQ(record->duration, 5);
    EXPECT_FLOAT_EQ(record->origin[0], 10.0f);
    EXPECT_FLOAT_EQ(record->velocity[2], -1.0f);
    EXPECT_EQ(record->items[2].targetId, 102);
    EXPECT_EQ(record->items[2].flags, 3);
    EXPECT_EQ(record->items[3].targetId, -1);  // the rest keep their defaults
    // Back into a packet with the leader's route: the size follows the count.
    record->items[0].hitEffect = 2;
    auto relay = std::make_unique<SlgNetCmdAttackShots>();
    // No Init comes before this call, so FromRecord has to write the complete header itself. The
    // route is the second argument, 1 here in place of the 2 that Init gives this kind.
    relay->FromRecord(*record, 1);
    EXPECT_EQ(relay->header.size, 80u + 64u * 3);
    EXPECT_EQ(relay->header.route, 1);
    EXPECT_EQ(relay->shotCount, 3);
    EXPECT_EQ(relay->attackKey, 0x00070003);
    EXPECT_EQ(relay->shots[0].hitEffect, 2);
    EXPECT_EQ(relay->shots[1].targetId, 101);
    EXPECT_TRUE(relay->IsValid());
    // A record takes no seventeenth item; a packet claiming more than 16 gives 16.
    for (int i = 3; i < 16; ++i)
        EXPECT_NE(record->AddHitItem(), nullptr);
    // Three items came from the packet and thirteen were added, so the record is full. AddHitItem
    // then returns null and leaves the count alone; a caller must test the pointer before writing
    // through it.
    EXPECT_EQ(record->AddHitItem(), nullptr);
    EXPECT_EQ(record->itemCount, 16);
    // The count is written directly, past SetShotCount. ToRecord caps it on its own and does not
    // rely on IsValid having been called, since the record has room for only sixteen items.
    packet->shotCount = 40;
    packet->ToRecord(record.get());
    EXPECT_EQ(record->itemCount, 16);
    // The track packet carries the flight without items.
    SlgNetCmdAttackTrack track;
    // The sixteen items in the record are left out: this packet has a fixed size of 64 bytes
    // whatever the record's count is.
    track.FromRecord(*record);
    EXPECT_EQ(track.header.size, 64u);
    EXPECT_EQ(track.attackKey, 0x00070003);
    EXPECT_EQ(track.flags, 0x41);
    EXPECT_FLOAT_EQ(track.second[2], -1.0f);
    track.word48 = 9;
    // The record is reused with its sixteen items still in it. Converting a track has to set the
    // count to 0, or the old hits would appear to belong to this flight.
    track.ToRecord(record.get());
    EXPECT_EQ(record->duration, 9);
    EXPECT_EQ(record->itemCount, 0);
    EXPECT_EQ(record->shotId, 0x00070003);
}

TEST_F(SlgNetCmdTest, ACopyResetsTheHeaderButNotTheSender) {
    SlgNetCmdUnitLost a;
    a.Init()->unitId = 9;
    a.reason = 2;
    a.player = 1;
    a.header.sender = 2;
    // Differs from the route 2 that Init gives this kind, so the check on b shows that the copy
    // restores the kind's own route instead of taking over the source's.
    a.header.route = 1;
    SlgNetCmdUnitLost b;
    // b is zeroed and never passed through Init, so its size, category, id and route can only come
    // from CopyFrom. The sender stays 0 because the copy leaves that byte alone, although the
    // source holds 2.
    std::memset(&b, 0, sizeof b);
    b.CopyFrom(a);
    EXPECT_EQ(b.header.size, 32u);
    EXPECT_EQ(b.header.category, 2);
    EXPECT_EQ(b.header.id, 18);
    EXPECT_EQ(b.header.route, 2);
    EXPECT_EQ(b.header.sender, 0);
    EXPECT_EQ(b.unitId, 9);
    EXPECT_TRUE(b.IsValid());
    // Copying a packet onto itself must keep its contents, even though CopyFrom also rewrites the
    // header.
    b.CopyFrom(b);
    EXPECT_EQ(b.unitId, 9);
}

}  // namespace
