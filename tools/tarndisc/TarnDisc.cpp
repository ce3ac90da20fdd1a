#include "tools/tarndisc/TarnDisc.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"
#include "tools/mscrasm/MscrAssembler.h"
#include "tools/tarndisc/TarnDiscBeyondSight.h"
#include "tools/tarndisc/TarnDiscCommon.h"
#include "tools/tarndisc/TarnDiscVehicle.h"
#include "tools/tarnfixtures/BattleHudBuilder.h"
#include "tools/tarnfixtures/BhvBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/GrdBuilder.h"
#include "tools/tarnfixtures/LayoutBuilder.h"
#include "tools/tarnfixtures/MapAreaBuilder.h"
#include "tools/tarnfixtures/MapDbBuilder.h"
#include "tools/tarnfixtures/MenuSpriteBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/MtpaBuilder.h"
#include "tools/tarnfixtures/NadBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/SoftEffectBuilder.h"
#include "tools/tarnfixtures/SoundBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"
#include "tools/tarnfixtures/StaticMapBuilder.h"
#include "tools/tarnfixtures/TextPackBuilder.h"
#include "tools/tarnfont/TarnFontBuilder.h"

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const kitbuild::Bytes& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "tarndisc: cannot create %s: %s\n", path.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tarndisc: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

kitbuild::Bytes text(const std::string& s) {
    return kitbuild::Bytes(s.begin(), s.end());
}

// An ADX square-wave tone of `seconds`, `period` samples a cycle.
kitbuild::Bytes tone(int channels, uint32_t rate, float seconds, int period) {
    std::vector<int16_t> pcm(size_t(float(rate) * seconds) * size_t(channels));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            int16_t((i / size_t(channels)) % size_t(period) < size_t(period / 2) ? 6000 : -6000);
    return kitbuild::encodeAdx(pcm, channels, rate).file;
}

// The caution clip: a dark panel with a bright band and three text bars that fade in over 30
// frames, hold, and fade out by frame 150 (scene 0, motion 0).
kitbuild::Bytes cautionClipMlx() {
    using namespace tarnfix;
    SpriteDesc d;
    SpriteSceneDesc sc;
    SpriteMotionDesc m;
    m.start = 0;
    m.end = 150;
    struct Box {
        int16_t x, y, w, h;
        uint32_t colour;
    };
    const Box boxes[] = {{0, 0, 480, 272, 0xFF101010u},
                         {40, 60, 400, 36, 0xFF1840C0u},
                         {80, 130, 320, 10, 0xFFD0D0D0u},
                         {80, 155, 320, 10, 0xFFD0D0D0u},
                         {80, 180, 220, 10, 0xFFD0D0D0u}};
    uint32_t id = 0x100;
    for (const Box& b : boxes) {
        SpriteNodeDesc2 n;
        n.id = id++;
        n.width = b.w;
        n.height = b.h;
        n.tx = float(b.x);
        n.ty = float(b.y);
        n.colour = b.colour;
        n.cells = {SpriteCellDesc{}};
        n.flags = 0x80 | (3u << 16);
        sc.nodes.push_back(n);
        SpriteTrackDesc fade;
        fade.channel = 5;
        const uint32_t clear = b.colour & 0x00FFFFFFu;
        fade.keys.push_back(wordKey(2, 0, 30, clear, b.colour));
        fade.keys.push_back(wordKey(1, 30, 120, b.colour));
        fade.keys.push_back(wordKey(2, 120, 150, b.colour, clear));
        SpriteMotionNodeDesc mn;
        mn.tracks = {fade};
        m.nodes.push_back(mn);
    }
    sc.motions = {m};
    d.scenes = {sc};
    return spriteMlx(d, "caution");
}

// The title's layout: the background (0), a holder (1) of the title band (4) and the start
// prompt (5), the menu window (3) with its list (6) of four entries (7-10).
constexpr const char* kTitleLayout = R"(
main -1
part kind=3 id=0 parent=-1 x=0 y=0 a=480 b=272 colour=0xFF3A2410
part kind=3 id=1 parent=-1 x=0 y=0 a=0 b=0 colour=0x00000000 flags=4
part kind=3 id=4 parent=1 x=40 y=44 a=400 b=64 colour=0xFF2070D0
part kind=3 id=12 parent=4 x=16 y=16 a=368 b=8 colour=0xFFE0F0FF
part kind=3 id=13 parent=4 x=16 y=40 a=240 b=8 colour=0xFFE0F0FF
part kind=3 id=5 parent=1 x=150 y=200 a=180 b=18 colour=0xFFFFFFFF
part kind=3 id=3 parent=-1 x=150 y=124 a=180 b=116 colour=0xE0201008
part kind=3 id=6 parent=3 x=0 y=0 a=0 b=0 colour=0x00000000 flags=4
part kind=3 id=7 parent=6 x=10 y=10 a=160 b=20 colour=0xFF80C8F0
part kind=3 id=8 parent=6 x=10 y=36 a=160 b=20 colour=0xFF80C8F0
part kind=3 id=9 parent=6 x=10 y=62 a=160 b=20 colour=0xFF80C8F0
part kind=3 id=10 parent=6 x=10 y=88 a=160 b=20 colour=0xFF80C8F0
)";

// The name confirmation: the window (0) with its frame (2), the difficulty panel (1, closed)
// with its two text places (6, 7).
constexpr const char* kNameLayout = R"(
main -1
part kind=3 id=0 parent=-1 x=60 y=40 a=360 b=60 colour=0xE0402010
part kind=3 id=2 parent=0 x=8 y=8 a=344 b=44 colour=0xFF805030
part kind=3 id=1 parent=-1 x=140 y=120 a=200 b=40 colour=0xE0103040
part kind=5 id=6 parent=1 x=10 y=4
part kind=5 id=7 parent=1 x=10 y=20
)";

// The EXTRA menu: the window (0) with its list (1) of three entries (3-5, each with its text
// place 7-9) and the cursor frame (2).
constexpr const char* kExtraLayout = R"(
main -1
part kind=3 id=0 parent=-1 x=140 y=70 a=200 b=110 colour=0xE0201008
part kind=3 id=1 parent=0 x=0 y=0 a=0 b=0 colour=0x00000000 flags=4
part kind=3 id=3 parent=1 x=10 y=14 a=180 b=22 colour=0xFF80C8F0
part kind=3 id=4 parent=1 x=10 y=44 a=180 b=22 colour=0xFF80C8F0
part kind=3 id=5 parent=1 x=10 y=74 a=180 b=22 colour=0xFF80C8F0
part kind=5 id=7 parent=3 x=8 y=3
part kind=5 id=8 parent=4 x=8 y=3
part kind=5 id=9 parent=5 x=8 y=3
part kind=3 id=2 parent=0 x=10 y=14 a=180 b=22 colour=0x80FFFFFF
)";

// A small texture file: one 16 x 16 image of one colour.
kitbuild::Bytes plainTexture(uint32_t colour) {
    tarnfix::GimImage g;
    g.format = 3;
    g.width = g.height = 16;
    g.texels.assign(256, colour);
    return tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))}));
}

// A white 16 x 16 texture of 8-bit indices into eight alphas, falling from the middle to both
// edges across its rows (v) or across its columns (u): the scout ribbons take the first, the
// map's lines the second.
kitbuild::Bytes fadingTexture(bool acrossRows) {
    tarnfix::GimImage g;
    g.format = 5;
    g.width = g.height = 16;
    g.texels.resize(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d = acrossRows ? y : x;
            g.texels[size_t(y * 16 + x)] = uint32_t(d < 8 ? d : 15 - d);  // 0 at an edge
        }
    g.palette = true;
    for (uint32_t k = 0; k < 8; ++k)
        g.entries.push_back(((255 * (k + 1) / 8) << 24) | 0x00FFFFFFu);
    return tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))}));
}

// 0xAABBGGRR: a bright yellow that neither the ground, the rock nor the house has.
constexpr uint32_t kSampleSoldierColour = 0xFF00D8F0u;
// Its head cover, the second part of its model container.
constexpr uint32_t kSampleHeadCoverColour = 0xFF80A0C0u;

// The sample soldier's figure: a body block (node 0x324000, the centre) on the ground with a
// head block above it (node 0x323001), both unlit in the bright yellow of its texture, about 16
// units tall.
tarnfix::LodSpec soldierFigure() {
    tarnfix::LodSpec l;
    l.nodes.resize(2);
    l.nodes[0].id = 0x324000;
    l.nodes[0].t[1] = 6.0f;
    l.nodes[1].parent = 0;
    l.nodes[1].id = 0x323001;
    l.nodes[1].t[1] = 8.5f;
    tarnfix::addCubeMesh(l, 0, 6.0f, 0xFFFFFFFFu, 0);
    tarnfix::addCubeMesh(l, 1, 2.5f, 0xFFFFFFFFu, 0);
    // Unlit and unfogged: the texture's colour shows whatever lights the battle sets.
    for (tarnfix::MaterialSpec& m : l.materials)
        m.flags = 2;
    l.radius = 16.0f;
    return l;
}

// A soldier's body model with a root node on the ground (node 0, id 0x320000) above its own
// nodes: the walk's root movement is taken from that node, so the body keeps its pose.
tarnfix::LodSpec rootedFigure(tarnfix::LodSpec l) {
    for (tarnfix::NodeSpec& n : l.nodes)
        n.parent = n.parent < 0 ? 0 : n.parent + 1;
    tarnfix::NodeSpec root;
    root.id = 0x320000;
    root.counts[0] = 0;
    l.nodes.insert(l.nodes.begin(), root);
    l.meshes.insert(l.meshes.begin(), tarnfix::MeshSpec{});
    return l;
}

// A soldier's second part, made on its body's nodes so that the body's pose carries it: a head
// cover, a cube of half-size `h` on the head node (the last), and nothing on the other nodes.
tarnfix::LodSpec headCoverOn(const tarnfix::LodSpec& body, float h) {
    tarnfix::LodSpec l;
    l.nodes = body.nodes;
    const size_t head = l.nodes.size() - 1;
    for (size_t i = 0; i < head; ++i)
        l.nodes[i].counts[0] = 0;
    l.meshes.resize(head);
    tarnfix::addCubeMesh(l, head, h, 0xFFFFFFFFu, 0);
    for (tarnfix::MaterialSpec& m : l.materials)
        m.flags = 2;
    l.radius = body.radius;
    return l;
}

// The sample soldier's motion set at 60 frames a second over the figure's three nodes (root,
// body, head): motion 0 stands and motion 1 walks (32 frames each; the walk carries the root
// forward (+z) by the stride over a cycle, bobs the body up and rolls it from side to side
// twice a cycle while the head nods); motion 2 aims (the body leans 10
// degrees forward, the head 5 more), motion 3 fires (16 frames: the body kicks back 5 degrees at
// frame 2 and leans in again by frame 10) and motion 4 lowers the aim (the lean back to the
// standing pose over 12 frames).
// How far the sample walk carries a soldier in one cycle of 32 frames: at 60 frames a second a
// cycle takes 16 frames of the battle's 30 a second, so a soldier walks about one unit a frame.
constexpr float kSoldierStride = 16.0f;

kitbuild::Bytes soldierMotions() {
    using Pose = std::array<float, 7>;  // translation, rotation quaternion
    const auto rootMotion = [](float length, const std::vector<std::pair<float, Pose>>& root,
                               const std::vector<std::pair<float, Pose>>& body,
                               const std::vector<std::pair<float, Pose>>& head) {
        tarnfix::MotionSpec m;
        m.length = length;
        m.rateA = 60.0f;
        m.channels = {tarnfix::poseChannel(root, 0xE000), tarnfix::poseChannel(body, 0xE000),
                      tarnfix::poseChannel(head, 0xE000)};
        return tarnfix::hmot(m);
    };
    const Pose still = {0, 0, 0, 0, 0, 0, 1};
    const auto motion = [&](float length, const std::vector<std::pair<float, Pose>>& body,
                            const std::vector<std::pair<float, Pose>>& head) {
        return rootMotion(length, {{0.0f, still}, {length, still}}, body, head);
    };
    const Pose body = {0, 6, 0, 0, 0, 0, 1}, head = {0, 8.5f, 0, 0, 0, 0, 1};
    // 15 degrees about z (roll) and 10 about x (nod).
    const float rs = 0.130526f, rc = 0.991445f, ns = 0.087156f, nc = 0.996195f;
    // 5 and 15 degrees about x.
    const float fs = 0.043619f, fc = 0.999048f, hs = 0.130526f, hc = 0.991445f;
    const Pose lean = {0, 6, 0, ns, 0, 0, nc}, leanHead = {0, 8.5f, 0, hs, 0, 0, hc};
    const Pose kick = {0, 6, 0, fs, 0, 0, fc};
    const auto stand = motion(32.0f, {{0.0f, body}, {32.0f, body}}, {{0.0f, head}, {32.0f, head}});
    const auto walk =
        rootMotion(32.0f, {{0.0f, still}, {32.0f, {0, 0, kSoldierStride, 0, 0, 0, 1}}},
                   {{0.0f, body},
                    {8.0f, {0, 7.5f, 0, 0, 0, rs, rc}},
                    {16.0f, body},
                    {24.0f, {0, 7.5f, 0, 0, 0, -rs, rc}},
                    {32.0f, body}},
                   {{0.0f, head},
                    {8.0f, {0, 8.5f, 0, ns, 0, 0, nc}},
                    {16.0f, head},
                    {24.0f, {0, 8.5f, 0, ns, 0, 0, nc}},
                    {32.0f, head}});
    const auto aim =
        motion(32.0f, {{0.0f, lean}, {32.0f, lean}}, {{0.0f, leanHead}, {32.0f, leanHead}});
    const auto fire = motion(16.0f, {{0.0f, lean}, {2.0f, kick}, {10.0f, lean}, {16.0f, lean}},
                             {{0.0f, leanHead}, {16.0f, leanHead}});
    const auto lower =
        motion(12.0f, {{0.0f, lean}, {12.0f, body}}, {{0.0f, leanHead}, {12.0f, head}});
    return tarnfix::build(tarnfix::mlxMotionSet({stand, walk, aim, fire, lower}));
}

// The sample soldier's behaviour: state 0 stands (motion 0) and state 1 walks (motion 1), both
// looping; the stick held past half moves it to state 1 and back to state 0 at a tenth or
// less. States 100 (aim, motion 2, looping), 101 (fire, motion 3, looping) and 102 (lower the
// aim, motion 4, once) are entered only on request. A crouching soldier rests in state 3 (4 when
// its move is spent) and aims, fires and lowers in 105, 106 and 107, on the same motions; from
// rest it walks as state 0 does. Each change cross-fades over 10 ticks, the new motion playing
// from its first frame while it fades in (a lead-in would hold it there, and a walk held still
// carries the soldier nowhere). State 0 is written last, so it is the first state.
kitbuild::Bytes soldierBehaviour() {
    tarnfix::BhvDesc d;
    d.conditions = {{0, 3, 5}, {1, 2, 1}};
    d.states = {{107, {}, {}},           {106, {}, {}},           {105, {}, {}},
                {4, {{0, 0, 0, 1}}, {}}, {3, {{0, 0, 0, 1}}, {}}, {102, {}, {}},
                {101, {}, {}},           {100, {}, {}},           {1, {{0, 1, 0, 0}}, {}},
                {0, {{0, 0, 0, 1}}, {}}};
    // Each set's motion weighs 1 over its whole length (frames - 1 ticks at 60 frames a second):
    // a motion track without keys weighs nothing, so it could not fade in.
    const int16_t sets[][4] = {{0, 0, 0, 32},   {1, 1, 0, 32},  {100, 2, 0, 32}, {101, 3, 0, 16},
                               {102, 4, 1, 12}, {3, 0, 0, 32},  {4, 0, 0, 32},   {105, 2, 0, 32},
                               {106, 3, 0, 16}, {107, 4, 1, 12}};
    for (const auto& [id, motion, mode, frames] : sets) {
        tarnfix::BhvTrackDesc t;
        t.target = motion;
        t.keys = {{0.0f, 1.0f}, {float(frames - 1), 1.0f}};
        d.sets.push_back({id, mode, {t}});
    }
    // A set lasts 32 ticks: 31 for the motion, plus 1 for looping.
    const auto fade = [](int16_t from, int16_t to) {
        tarnfix::BhvGraphDesc g;
        g.fromId = from;
        g.toId = to;
        g.length = 10.0f;
        tarnfix::BhvTrackDesc out, in;
        out.kind = in.kind = 0;
        out.id = 0;
        out.target = from;
        out.start = -32.0f;
        out.tail = 10.0f;
        out.keys = {{0.0f, 1.0f}, {32.0f, 1.0f}, {41.0f, 0.0f}};
        in.id = 1;
        in.target = to;
        in.keys = {{0.0f, 0.0f}, {10.0f, 1.0f}, {32.0f, 1.0f}};
        g.tracks = {out, in};
        return g;
    };
    d.graphs = {fade(0, 1),     fade(1, 0),     fade(0, 100),   fade(100, 0),   fade(100, 101),
                fade(101, 102), fade(100, 102), fade(102, 0),   fade(0, 3),     fade(3, 0),
                fade(3, 1),     fade(1, 3),     fade(0, 4),     fade(4, 1),     fade(3, 105),
                fade(105, 3),   fade(105, 106), fade(106, 107), fade(105, 107), fade(107, 3),
                fade(3, 100),   fade(100, 106)};
    return tarnfix::bhv(d);
}

// The unit files of the sample army's soldier, character 5 (class 2, arms kind 16, own side):
// its body model and model container (each a file pair: model 0 and texture 1; the container's
// model is the head cover drawn with the body), its motion set and behaviour (stand, walk, aim
// and fire), and the low-detail model every soldier shares; then the computer's soldier's own
// models.
std::vector<std::pair<std::string, kitbuild::Bytes>> soldierFiles() {
    const auto texture = [](uint32_t colour) {
        tarnfix::GimImage g;
        g.format = 3;
        g.width = g.height = 16;
        g.texels.assign(256, colour);
        return tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))});
    };
    // A body carries the soldier's collision at item 2, on the body node (node 1, 6 above the
    // feet and the root node): the bounding sphere of the figure's 16 units and one upright
    // capsule in it from 1 to 12 above the feet that shots and aim rays hit ("UNRY"), of a
    // character's body material (1001).
    const auto pair = [&](const tarnfix::LodSpec& lod, uint32_t colour) {
        tarnfix::MclShape body = tarnfix::mclCapsule("UNRY", 1, 0, -5, 0, 0, 6, 0, 3);
        body.attributes[0] = 1001;
        const tarnfix::Chunk rays =
            tarnfix::mclChunk({tarnfix::mclSphere("BSPH", 1, 0, 2, 0, 10), body});
        return tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({lod}), texture(colour), rays}));
    };
    const auto container = [&](const tarnfix::LodSpec& lod, uint32_t colour) {
        return tarnfix::build(tarnfix::mlxFile({tarnfix::hmdl({lod}), texture(colour)}));
    };
    const auto figure = [&](uint32_t colour) {
        return tarnfix::build(tarnfix::mlxPackage(
            {tarnfix::hmdl({rootedFigure(tarnfix::twoBoneBox(colour, 0xFF303030u, 0))})},
            {texture(colour)}, {}));
    };
    const tarnfix::LodSpec soldier = rootedFigure(soldierFigure());
    const tarnfix::LodSpec enemy = rootedFigure(tarnfix::twoBoneBox(0xFF3030A0u, 0xFF303030u));
    return {
        {"tnEcB01.mlx", pair(soldier, kSampleSoldierColour)},
        {"tnAaH06.mlx", container(headCoverOn(soldier, 2.9f), kSampleHeadCoverColour)},
        {"tnEaB01_mot.mlx", soldierMotions()},
        {"tnEaB01.bhv", soldierBehaviour()},
        {"tnCharSLow.mlx", figure(0xFF506040u)},
        // The computer's soldier of the same arms kind: its body and head models in red, and
        // the enemy palette (a container with no model) of influence 1's units.
        {"tnEaB51.mlx", pair(enemy, 0xFF3030A0u)},
        {"tnEaH51.mlx", container(headCoverOn(enemy, 0.6f), 0xFF6060C0u)},
        {"tnEnemyPalette.mlx", tarnfix::build(tarnfix::mlxFile({}))},
    };
}

bool layout(const char* text, kitbuild::Bytes* out) {
    std::string error;
    const tarnfix::Layout l = tarnfix::parseLayout(text, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "tarndisc: layout: %s\n", error.c_str());
        return false;
    }
    *out = tarnfix::layoutFile(l);
    return true;
}

// The texts of the new game's dialogue (pack type 2).
kitbuild::Bytes advertisePack() {
    tarnfix::MtpaDesc d;
    d.records = {
        {702020001, {"Stop making a new game?"}},
        {702020003, {"Choose the difficulty."}},
        {702020004, {"EASY: for players new to tactics."}},
        {702020005, {"NORMAL: the game as it is meant."}},
        {702020006, {"Play on %s?"}},
    };
    return tarnfix::build(tarnfix::mtpaChunk(d));
}

// The question window's layout in the text windows' model set: the frame (1) with the question
// (2), the two answers (3, 4) and the cursor (5), drawn with sprite 0 of the set, whose one
// eight-frame motion is the cursor's motion in every state.
constexpr const char* kChoiceLayout = R"(
main 0
part kind=2 id=0
part kind=3 id=1 parent=0 x=120 y=96 a=240 b=80 colour=0xE0201008
part kind=5 id=2 parent=1 x=12 y=10
part kind=5 id=3 parent=1 x=60 y=50 text="Yes"
part kind=5 id=4 parent=1 x=150 y=50 text="No"
part kind=3 id=5 parent=1 x=50 y=48 sprite=0 state=0,0,0,0,0,0,0
)";

// The text windows' shared model set ("if_mlx_text.mlx"): sprite 0 (the question window's
// cursor, a translucent bar over a white texture) and two embedded files, a model-set chunk and
// the question window's layout as the set's screen layout 1.
bool textWindowModelSet(kitbuild::Bytes* out) {
    kitbuild::Bytes choice;
    if (!layout(kChoiceLayout, &choice))
        return false;
    tarnfix::Chunk set;
    set.tag = "TKHS";
    tarnfix::appendU32(set.own, 3);
    tarnfix::Chunk screen;
    screen.tag = "TKHS";
    screen.own = choice;
    tarnfix::SpriteNodeDesc2 bar;
    bar.id = 1;
    bar.width = 60;
    bar.height = 20;
    bar.colour = 0x80FFFFFFu;
    bar.cells = {tarnfix::SpriteCellDesc{}};
    bar.flags = 0x80 | (3u << 16);  // translate; alpha blending
    tarnfix::SpriteSceneDesc scene;
    scene.nodes = {bar};
    tarnfix::SpriteMotionDesc motion;
    motion.end = 8;
    scene.motions = {motion};
    tarnfix::SpriteDesc cursor;
    cursor.scenes = {scene};
    tarnfix::GimImage white;
    white.format = 3;
    white.width = white.height = 4;
    white.texels.assign(16, 0xFFFFFFFFu);
    // Full form: texture groups (section 1), sprites (2), bindings (3), images (4), files (5).
    std::vector<int32_t> words(19, -1);
    words[0] = 0;
    words[1] = 0;
    words[4] = 0;
    words[5] = 0;
    words[6] = 0;
    words[7] = 3;
    words[18] = 0;
    *out = tarnfix::build(tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", words),
                                              {{tarnfix::mlxTextureGroups({{"text", 0}})},
                                               {tarnfix::sprite(cursor)},
                                               {tarnfix::mlxTextureBindings(1)},
                                               {tarnfix::htsf(tarnfix::gim(white))},
                                               {set, screen}}),
                          false);
    return true;
}

// The mission confirmation card's texts: the sample map's and area's names, the mission
// types, the condition headings and the conditions the sample mission can name; and the
// placement screen's area tabs.
std::vector<tarnfix::MtpaRecord> cardTexts() {
    return {
        {704030001, {"Highland pass"}},
        {704070001, {"Area 1: the valley"}},
        {704019996, {"Area 1"}},
        {704019997, {"Area 2"}},
        {704019998, {"Area 3"}},
        {704019999, {"Area 4"}},
        {704020000, {"Area 5"}},
        {704150002, {"Sortie"}},
        {704150003, {"Defence"}},
        {704150004, {"Capture"}},
        {704150005, {"Escort"}},
        {704150006, {"Versus"}},
        {704170007, {"Victory"}},
        {704170008, {"Defeat"}},
        {704050001, {"Defeat every enemy"}},
        {704050003, {"Take the enemy base"}},
        {704050011, {"Hold out to the end"}},
        {704060001, {"Every unit is lost"}},
        {704060006, {"The base is taken"}},
    };
}

// The in-and-out frame sprite set (interface slot 1): the window the battle's mission
// confirmation card and the menus' panels open in.
std::vector<kitbuild::CpkFile> battleCardFiles() {
    tarnfix::MenuSpriteDesc frame;
    frame.lengths = {4, 4, 12};
    frame.nodes = {{"AAAA", 0, 0, 0, 0},
                   {"HAAA", 0, 0, 0, 0},
                   {"CAAA", 0, 0, 0, 0},
                   {"FRAM", 40, 24, 400, 224, 0x40603010u}};
    return {{"data/resource/if/common", "tnif_in_out.hsp", tarnfix::menuSpriteFile(frame), false}};
}

// The aiming display's pictures: the battle model's texture objects 2 (the firing arc) and 3
// (the impact marker) take the places of its empty layout items 2 and 3. Each is bright along
// its middle column and fades to its left and right edges (the ribbons' u runs from an edge
// to the middle).
void addAimPictures(std::vector<tarnfix::Chunk>* layouts) {
    if (layouts->size() < 4)
        return;
    const uint32_t colours[2] = {0x00FFE0C0u, 0x00FFFF40u};
    for (int k = 0; k < 2; ++k) {
        tarnfix::GimImage g;
        g.format = 3;
        g.width = g.height = 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int edge = std::min(x, 15 - x);
                g.texels.push_back(uint32_t(255 * (edge + 1) / 8) << 24 | colours[k]);
            }
        (*layouts)[size_t(2 + k)] = tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))});
    }
}

// The battle's texts (pack type 3): the briefing's questions and notices, the commands and
// questions of the battle screens, the button guide's items, the refusals of the area selection
// and the names of the actions.
kitbuild::Bytes battlePack() {
    tarnfix::MtpaDesc d;
    d.records = {
        {703020017, {"Not every unit is placed. Start the battle?"}},
        {703020018, {"Start the battle?"}},
        {703020019, {"Not every unit is placed. Ready to start?"}},
        {703020020, {"Ready to start?"}},
        {703020022, {"This mission cannot return to the title."}},
        {703020024, {"No more units can be placed."}},
        {703020025, {"Waiting for the leader to start."}},
        {703020026, {"Vehicle point"}},
        {703030001, {"Act"}},
        {703030002, {"Withdraw"}},
        {703030003, {"Board"}},
        {703030004, {"Change parts"}},
        {703030005, {"Wait"}},
        {703030006, {"Reinforce"}},
        {703030007, {"Fall back"}},
        {703030008, {"Orders"}},
        {703030009, {"Share points"}},
        {703030010, {"Live camera"}},
        {703030011, {"Unit list"}},
        {703030012, {"Mission map"}},
        {703030013, {"End phase"}},
        {703030014, {"Declare the end"}},
        {703030015, {"Give up the AI"}},
        {703030016, {"Options"}},
        {703030017, {"Save"}},
        {703030018, {"Retreat"}},
        {703030019, {"End this phase?"}},
        {703030020, {"Some members are still acting.#End this phase?"}},
        {703030021, {"Declare the end of your phase?"}},
        {703030022, {"Leave the battle?"}},
        {703030023, {"Retreat from the battle?"}},
        {703030024, {"Fall back? It costs one command point."}},
        {703030025, {"Fall back? The unit is out of strength."}},
        {703030037, {"Area"}},
        {703030038, {"Menu"}},
        {703030039, {"Select"}},
        {703030040, {"Detail"}},
        {703030041, {"End phase"}},
        {703030042, {"Declare the end"}},
        {703030043, {"Withdraw the declaration"}},
        {703030044, {"Back"}},
        {703030045, {"Close"}},
        {703030046, {"Detail"}},
        {703030047, {"That unit belongs to another player."}},
        {703030048, {"Not enough command points."}},
        {703030049, {"That unit cannot act now."}},
        {703030052, {"No command points are left."}},
        {703050001, {"Move"}},
        {703050002, {"Attack"}},
        {703050003, {"Heal"}},
        {703050004, {"Repair"}},
        {703050005, {"Occupy"}},
    };
    return tarnfix::build(tarnfix::mtpaChunk(d));
}

}  // namespace

bool writeTarnDisc(const std::string& discRoot, const TarnDiscOptions& options) {
    const fs::path data = fs::path(discRoot) / "PSP_GAME" / "USRDIR" / "append" / "tarn";
    // The stream and voice archives the sound server plays from, files of short tones.
    std::vector<kitbuild::AfsFile> streams;
    for (int i = 0; i < 8; ++i)
        streams.push_back({"stream" + std::to_string(i), tone(2, 44100, 0.25f, 40 + i * 8)});
    if (!writeFile(data / "TN_STREAM.AFS", kitbuild::buildAfs(streams)))
        return false;
    std::vector<kitbuild::AfsFile> voices;
    const kitbuild::Bytes voice = tone(1, 22050, 0.05f, 30);
    for (int i = 0; i < 465; ++i)
        voices.push_back({"voice" + std::to_string(i), voice});
    if (!writeFile(data / "TN_VOICE.AFS", kitbuild::buildAfs(voices)))
        return false;
    // The host layer serves the font module's calls; the disc needs only its file.
    if (!writeFile(data / "libfont.prx", text("sample-disc stand-in module\n")))
        return false;
    // The archive the game mounts as "root_crifs+"; its folders are those the game's data
    // lives in, each with a small marker file of our own.
    std::vector<kitbuild::CpkFile> files = {
        {"data/resource/system", "README.TXT", text("tarn_psp sample archive\n"), false},
        {"data", "VERSION.TXT", text("1\n"), false},
    };
    // The standing game-information packages, small ones of our own.
    for (auto& [name, bytes] : tarnfix::standingGameInfoPackages())
        files.push_back({"data/qz", name, bytes, false});
    // The first mission's package, read when its battle boots.
    // On the briefing disc the mission names its event script; on the scenery disc its battle has
    // the map's stronghold; on the lost-mission disc its turn limit is one turn, on the
    // won-mission disc holding out one turn wins it.
    files.push_back({"data/qz", "mission_001.qze",
                     tarnfix::missionPackage(1, options.briefing ? "event\\mission_001.mscr" : "",
                                             options.scenery, options.lostAfterFirstTurn ? 1 : 0,
                                             options.wonAfterFirstTurn ? 1 : 0),
                     false});
    // Its map database: the user placement points its player's units start from; on the scenery
    // disc the sandbag wall and the stronghold name their entities of the area's ground scene
    // (scene 10), and the player's side (0) holds the stronghold.
    tarnfix::MapDb map = tarnfix::sampleMissionMapDb();
    for (tarnfix::MapDbRecord& r : map.records)
        if (options.scenery && (r.mapObjectId == 2 || r.mapObjectId == 4)) {
            r.entityId = int32_t(r.mapObjectId == 2 ? tarnfix::kSampleMapWallEntity
                                                    : tarnfix::kSampleMapStrongholdEntity);
            r.sceneCode = 10;
            if (r.mapObjectId == 4)
                r.payload[28] = 0;
        }
    files.push_back({"data/resource/map", "mission_001.tpm", tarnfix::mapDatabase(map), false});
    // Its AI grid, and the common unit script of the AI.
    files.push_back(
        {"data/resource/ai/grid", "ai_grid_001.grd", tarnfix::sampleMissionGrid(), false});
    files.push_back({"data/resource/ai", "default.nad", tarnfix::sampleCommonScript(), false});
    // The first mission's event script, the booter of its battle: for each battle event it prints
    // the event's timing with what the battle's commands answer (the mission, the turn and the
    // influence whose phase runs), and boots no further script.
    if (options.briefing)
        files.push_back({"data/resource/event/script", "mission_001.mscr",
                         mscrasm::assembleOrEmpty(R"(
module main
  str "[Event] Timing %d: mission %d, turn %d, phase of influence %d.\n"
  word 0x4000
  word 0x6000
  word 0x6004
  word 0x6005
  int 5
  word 0x4017
  drop
  int 0
  end
)"),
                         false});
    // The unit script the computer's soldier names in its placement's AI block.
    files.push_back(
        {"data/resource/ai/script/unit", "ai_unit_00_001.nad", tarnfix::sampleUnitScript(), false});
    // Files given by their path under the root.
    const auto addByPath = [&files](std::vector<std::pair<std::string, kitbuild::Bytes>> list) {
        for (auto& [path, bytes] : list) {
            const size_t slash = path.rfind('/');
            files.push_back({path.substr(0, slash), path.substr(slash + 1), bytes, false});
        }
    };
    // A test map of static boxes on a height field, with its resources.
    addByPath(tarnfix::staticBoxMapFiles());
    // The battle map's area 0: its ground and scenery packages and their resources.
    addByPath(tarnfix::sampleMapAreaFiles(false, options.scenery));
    // The sample army's soldier's unit files.
    for (auto& [name, bytes] : soldierFiles())
        files.push_back({"data/resource/unit", name, bytes, false});
    // The loading screen's sprite set.
    files.push_back(
        {"data/resource/system", "tnif_loading.mlx", tarnfix::loadingSpriteMlx(), false});
    // The battle sprite model: the scenes the unit body gauges (screen 20) and the button
    // guide (screen 36) are drawn with, its digit strip, and the head-up layouts of the simple
    // status panels (screens 16-18), the aiming display (41) and the influence gauge (15).
    {
        std::string error;
        std::vector<tarnfix::Chunk> layouts = tarnfix::battleHudLayouts(&error);
        if (layouts.empty()) {
            std::fprintf(stderr, "tarndisc: battle layouts: %s\n", error.c_str());
            return false;
        }
        addAimPictures(&layouts);
        // File 1: the digits of the command point gauge's turn and the influence level.
        layouts[1] = tarnfix::battleDigitTexture();
        files.push_back(
            {"data/resource/if/mlx", "if_mlx_slg.mlx", tarnfix::battleSpriteMlx(layouts), false});
    }
    // The mission map's model of map 1.
    files.push_back(
        {"data/resource/if/slg/mi_map", "if_mlx_mi_map01.mlx", tarnfix::missionMapMlx(), false});
    // The scouting server's ribbon texture and the map view's line texture.
    files.push_back({"data/resource/if/slg", "canvas_s00.htx", fadingTexture(true), false});
    files.push_back(
        {"data/resource/if/slg", "tnif_ba_commandline.htx", fadingTexture(false), false});
    // The area selection's map picture of the sample mission's map 1, area 0.
    files.push_back(
        {"data/resource/if/slg/op_map", "tnif_ba_map01_01a.htx", plainTexture(0xFF3A5A3Au), false});
    // The game-over screen's picture: one full-screen node over a dark red texture.
    files.push_back({"data/resource/if/end_battle", "tnif_ba_gameover.hsp",
                     tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_ba_gameover.hsp")),
                     false});
    files.push_back({"data/resource/if/end_battle", "tnif_ba_gameover.htx",
                     tarnfix::menuTextureFile(0xFF200000u), false});
    // The battle result screen's score sheet and its 14 x 20 digits.
    files.push_back({"data/resource/if/end_battle", "tnif_result.hsp",
                     tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_result.hsp")), false});
    files.push_back({"data/resource/if/end_battle", "tnif_result.htx",
                     tarnfix::menuTextureFile(0xFFFFFFFFu), false});
    files.push_back({"data/resource/if/common", "tnif_num_1420.htx",
                     tarnfix::menuTextureFile(0xFF202020u), false});
    // The mission confirmation card's anchors, texture and digits, and the game complete picture.
    for (const char* base : {"tnif_mi_confirmation", "tnif_ba_gamecomp"}) {
        const std::string name = base;
        files.push_back({"data/resource/if/slg", name + ".hsp",
                         tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(name + ".hsp")), false});
        files.push_back(
            {"data/resource/if/slg", name + ".htx", tarnfix::menuTextureFile(0xFFFFFFFFu), false});
    }
    files.push_back({"data/resource/if/common", "tnif_num_1016.htx",
                     tarnfix::menuTextureFile(0xFFFFFFFFu), false});
    for (auto& file : battleCardFiles())
        files.push_back(std::move(file));
    // The soft battle effects' textures and models, and the battle's designed-effect pair, which
    // holds no effect: the battle's effects are all soft ones.
    files.push_back(
        {"data/resource/effect", "soft_effect.mlx", tarnfix::softEffectPackage(), false});
    files.push_back(
        {"data/resource/effect", "slg_battle.frd", tarnfix::buildNativeData({}), false});
    files.push_back(
        {"data/resource/effect", "slg_battle.frr", tarnfix::buildResourceData({}), false});
    // The resident effect sheet.
    files.push_back(
        {"data/resource/sound/se", "tn_se_sheet_0000.psb", tarnfix::seSheet(15), false});
    // The canvas's overlay frame: a 256x128 4-bit texture (a soft border) and 16 palettes.
    {
        tarnfix::GimImage frame;
        frame.format = 4;
        frame.width = 256;
        frame.height = 128;
        frame.palette = true;
        frame.paletteFormat = 3;
        frame.entries.assign(16, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) {
                const int edge = std::min(std::min(x, 255 - x), std::min(y, 127 - y));
                frame.texels.push_back(uint32_t(edge < 15 ? 15 - edge : 0));
            }
        std::vector<tarnfix::Chunk> palettes;
        for (uint32_t p = 0; p < 16; ++p) {
            std::vector<uint32_t> entries;
            for (uint32_t i = 0; i < 16; ++i)
                entries.push_back((i * 17u) << 24 | (p * 16u) << 16 | 0x4080u);
            palettes.push_back(tarnfix::hcsf(tarnfix::gimPalette(3, entries)));
        }
        files.push_back({"data/resource/system", "canvas_f00.htx",
                         tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(frame))})),
                         false});
        files.push_back({"data/resource/system", "canvas_f00_plt.hcl",
                         tarnfix::build(tarnfix::hclt(palettes)), false});
    }
    // The front end: the caution clip, the title and name confirmation layouts and textures,
    // the new game's text pack and the title's effect sheet.
    {
        kitbuild::Bytes title, name, extra;
        if (!layout(kTitleLayout, &title) || !layout(kNameLayout, &name) ||
            !layout(kExtraLayout, &extra))
            return false;
        files.push_back(
            {"data/resource/if/trial", "if_mlx_caution00_tr.mlx", cautionClipMlx(), false});
        files.push_back({"data/resource/if/trial", "tnif_title_tr.hsp", title, false});
        files.push_back(
            {"data/resource/if/trial", "tnif_title_tr.htx", plainTexture(0xFF2070D0u), false});
        files.push_back({"data/resource/if/advertise", "tnif_name_confirmation.hsp", name, false});
        files.push_back({"data/resource/if/advertise", "tnif_name_confirmation.htx",
                         plainTexture(0xFF805030u), false});
        files.push_back({"data/resource/mtpa", "mtpa_advertise.mtp", advertisePack(), false});
        files.push_back({"data/resource/mtpa", "mtpa_slg.mtp", battlePack(), false});
        kitbuild::Bytes windows;
        if (!textWindowModelSet(&windows))
            return false;
        files.push_back({"data/resource/if/mlx", "if_mlx_text.mlx", windows, false});
        files.push_back({"data/resource/if/mlx", "if_mlx_common.mlx", commonModelMlx(), false});
        // The EXTRA menu's layout and texture, and the sprite set it takes with them.
        files.push_back({"data/resource/if/acd", "tnif_ac_main_menu.hsp", extra, false});
        files.push_back(
            {"data/resource/if/acd", "tnif_ac_main_menu.htx", plainTexture(0xFF80C8F0u), false});
        files.push_back({"data/resource/if/mlx", "if_mlx_slg_plural_cannon.mlx",
                         tarnfix::loadingSpriteMlx(), false});
        files.push_back(
            {"data/resource/sound/se", "tn_se_sheet_0100.psb", tarnfix::seSheet(6), false});
        // The common background's sprite sets (the background picture's and the banner's).
        files.push_back({"data/resource/event/data", "tnin_bg.hsp",
                         tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnin_bg.hsp")), false});
        // The briefing's event background of the first mission.
        files.push_back(
            {"data/resource/event/data", "bg03_25.htx", plainTexture(0xFF5A4632u), false});
        files.push_back({"data/resource/if/common", "tnif_nc_position.hsp",
                         tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite("tnif_nc_position.hsp")),
                         false});
        // The trial's operation guide: one panel over the whole screen.
        files.push_back({"data/resource/if/trial", "if_mlx_operation_tr.mlx",
                         tarnfix::spriteMlx(tarnfix::menuSprite(tarnfix::menuLayoutSprite(
                                                "if_mlx_operation_tr.mlx")),
                                            "operation"),
                         false});
        // The briefing model: its sprite sets (1 the placement lists' row, 2 the tab bar and
        // header, 3 the detail page, 4 the conditions page, 5 the picture's plate) and the layouts
        // of the briefing (0) and the placement screen (1).
        if (options.briefing) {
            std::string error;
            std::vector<tarnfix::Chunk> layouts = tarnfix::briefingLayouts(&error);
            if (layouts.empty()) {
                std::fprintf(stderr, "tarndisc: briefing layouts: %s\n", error.c_str());
                return false;
            }
            std::vector<tarnfix::SpriteDesc> sets(
                6, tarnfix::menuSprite(tarnfix::menuLayoutSprite("")));
            sets[2] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_tabs"));
            sets[3] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_detail"));
            sets[4] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("mission_conditions"));
            sets[5] = sets[2];
            sets[1] = tarnfix::menuSprite(tarnfix::menuLayoutSprite("placement_row"));
            files.push_back({"data/resource/if/mlx", "if_mlx_briefing.mlx",
                             tarnfix::spritesMlx(sets, "brf", layouts), false});
        }
        // The mission information's own model for mission 1: its picture, a green plate.
        {
            tarnfix::MenuSpriteDesc picture;
            picture.nodes.push_back({"PICT", 0, 0, 160, 96, 0xFF3A6A3Au});
            files.push_back({"data/resource/if/trial", "if_mlx_ta_mi1_tr.mlx",
                             tarnfix::spriteMlx(tarnfix::menuSprite(picture), "mission"), false});
        }
        // The option screen's sprite set and texture, and the common menu frame's parts and
        // key guide sprite sets.
        for (const auto& [dir, name] :
             {std::pair<const char*, const char*>{"data/resource/if/common", "tnif_option"},
              {"data/resource/if/acd", "tnif_ac_parts"},
              {"data/resource/if/acd", "tnif_ac_key_help"}}) {
            const std::string base = name;
            files.push_back({dir, base + ".hsp",
                             tarnfix::menuSpriteFile(tarnfix::menuLayoutSprite(base + ".hsp")),
                             false});
            files.push_back({dir, base + ".htx", tarnfix::menuTextureFile(0xFFFFFFFFu), false});
        }
    }
    // The resident text packs, loaded from boot.
    for (auto& [name, bytes] : tarnfix::residentTextPacks(cardTexts()))
        files.push_back({"data/resource/mtpa", name, bytes, false});
    // The game's font binary, rendered from the system's gothic font.
    std::string fontError;
    const tarnfont::Bytes font = tarnfont::sampleFontBinary(&fontError);
    if (font.empty())
        std::fprintf(stderr, "tarndisc: tarn_font_16.bf1 not written: %s\n", fontError.c_str());
    else
        files.push_back({"data/resource/font", "tarn_font_16.bf1", font, false});
    // The battle's fixed vehicle, and the vehicle checker's first vehicle.
    files.push_back(
        {"data/resource/qz", kSampleBattleVehicleModel, sampleBattleVehicleModel(), false});
    for (kitbuild::CpkFile& f : sampleVehicleParts())
        files.push_back(std::move(f));
    if (options.beyondSightSoldier && !applyBeyondSightSoldier(files))
        return false;
    return writeFile(data / "TARN.CPK", kitbuild::buildCpk(files));
}
