#include "tools/tarnfixtures/SpriteBuilder.h"

#include <algorithm>
#include <cstring>

#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"

namespace tarnfix {

namespace {

constexpr uint32_t kHeader = 32;  // the "SSPR" header before its own data

// Own data with the chunk-relative pointer words it holds.
struct Writer {
    Bytes own;
    std::vector<uint32_t> pointers;

    uint32_t reserve(size_t bytes) {
        const auto at = uint32_t(own.size());
        own.resize(own.size() + ((bytes + 3) & ~size_t(3)), 0);
        return at;
    }
    void word(uint32_t at, uint32_t v) { putU32(own, at, v); }
    void pointer(uint32_t at, uint32_t target) {
        putU32(own, at, kHeader + target);
        pointers.push_back(kHeader + at);
    }
    void half(uint32_t at, uint16_t v) {
        own[at] = uint8_t(v);
        own[at + 1] = uint8_t(v >> 8);
    }
};

}  // namespace

uint32_t floatBits(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

SpriteKeyDesc floatKey(uint16_t kind, uint16_t start, uint16_t end, float value, float slope,
                       float in) {
    return {kind, start, end, floatBits(value), floatBits(slope), floatBits(in)};
}

SpriteKeyDesc wordKey(uint16_t kind, uint16_t start, uint16_t end, uint32_t value,
                      uint32_t endValue) {
    return {kind, start, end, value, endValue, 0};
}

Chunk sprite(const SpriteDesc& d) {
    Writer w;
    w.reserve(36);
    w.word(8, uint32_t(d.scenes.size()));
    w.word(16, d.drawFlags);
    w.word(20, d.wrap);
    w.word(24, d.blend);
    w.word(28, d.filter);
    w.word(32, d.dither);
    const uint32_t table = w.reserve(64 * d.scenes.size());
    w.pointer(12, table);
    for (size_t s = 0; s < d.scenes.size(); ++s) {
        const SpriteSceneDesc& sc = d.scenes[s];
        const auto e = uint32_t(table + 64 * s);
        const size_t n = sc.nodes.size();
        w.word(e + 8, uint32_t(n));
        const uint32_t parts = w.reserve(32 * n), values = w.reserve(80 * n),
                       order = w.reserve(2 * n), flags = w.reserve(4 * n);
        w.pointer(e + 32, parts);
        w.pointer(e + 36, values);
        w.pointer(e + 40, order);
        w.pointer(e + 44, flags);
        for (size_t i = 0; i < n; ++i) {
            const SpriteNodeDesc2& nd = sc.nodes[i];
            const auto p = uint32_t(parts + 32 * i);
            w.word(p + 4, __builtin_bswap32(nd.id));
            w.word(p + 8, nd.parent < 0 ? uint32_t(i) : uint32_t(nd.parent));
            w.word(p + 16, uint32_t(nd.cells.size()));
            w.half(p + 20, uint16_t(nd.width));
            w.half(p + 22, uint16_t(nd.height));
            w.half(p + 24, uint16_t(nd.originX));
            w.half(p + 26, uint16_t(nd.originY));
            if (!nd.cells.empty()) {
                const uint32_t cells = w.reserve(8 * nd.cells.size());
                w.pointer(p + 12, cells);
                for (size_t c = 0; c < nd.cells.size(); ++c) {
                    const SpriteCellDesc& cd = nd.cells[c];
                    const uint32_t uv = w.reserve(16);
                    w.word(uint32_t(cells + 8 * c), cd.texture);
                    w.pointer(uint32_t(cells + 8 * c + 4), uv);
                    w.word(uv, floatBits(cd.u0));
                    w.word(uv + 4, floatBits(cd.v0));
                    w.word(uv + 8, floatBits(cd.u1));
                    w.word(uv + 12, floatBits(cd.v1));
                }
            }
            const auto v = uint32_t(values + 80 * i);
            const float fs[5] = {nd.tx, nd.ty, nd.rotation, nd.sx, nd.sy};
            for (int k = 0; k < 5; ++k)
                w.word(v + 4 * uint32_t(k), floatBits(fs[k]));
            w.word(v + 20, nd.colour);
            w.half(v + 28, uint16_t(nd.cell));
            w.half(v + 30, uint16_t(nd.nextCell));
            for (int k = 0; k < 4; ++k)
                w.word(v + 32 + 4 * uint32_t(k), nd.corners[k]);
            for (int k = 0; k < 3; ++k)
                w.word(v + 48 + 4 * uint32_t(k), uint32_t(nd.values[k]));
            w.half(v + 60, uint16_t(nd.hidden));
            w.word(uint32_t(flags + 4 * i), nd.flags);
            w.half(uint32_t(order + 2 * i),
                   uint16_t(i < sc.order.size() ? sc.order[i] : int16_t(i)));
        }
        w.word(e + 56, uint32_t(sc.motions.size()));
        const uint32_t motions = w.reserve(32 * sc.motions.size());
        w.pointer(e + 60, motions);
        for (size_t m = 0; m < sc.motions.size(); ++m) {
            const SpriteMotionDesc& md = sc.motions[m];
            const auto r = uint32_t(motions + 32 * m);
            w.word(r, floatBits(md.start));
            w.word(r + 4, floatBits(md.end));
            w.word(r + 8, uint32_t(md.nodes.size()));
            const uint32_t masks = w.reserve(4 * md.nodes.size());
            w.pointer(r + 24, masks);
            // Tracks of each node in channel order, one run for all nodes.
            std::vector<const SpriteTrackDesc*> run;
            for (size_t i = 0; i < md.nodes.size(); ++i) {
                std::vector<const SpriteTrackDesc*> mine;
                uint32_t mask = md.nodes[i].flagBits & 0xF0u;
                for (const SpriteTrackDesc& t : md.nodes[i].tracks) {
                    mask |= 1u << (31 - t.channel);
                    mine.push_back(&t);
                }
                std::stable_sort(mine.begin(), mine.end(),
                                 [](auto* a, auto* b) { return a->channel < b->channel; });
                run.insert(run.end(), mine.begin(), mine.end());
                w.word(uint32_t(masks + 4 * i), mask);
            }
            const uint32_t tracks = w.reserve(16 * run.size());
            w.pointer(r + 28, tracks);
            for (size_t t = 0; t < run.size(); ++t) {
                const SpriteTrackDesc& td = *run[t];
                const auto k = uint32_t(tracks + 16 * t);
                w.word(k, td.loop ? 0x80000000u : 0u);
                w.word(k + 4, uint32_t(td.keys.size()));
                if (td.keys.empty()) {
                    w.word(k + 12, td.constant);
                    continue;
                }
                const uint32_t ends = w.reserve(2 * td.keys.size());
                const uint32_t keys = w.reserve(16 * td.keys.size());
                w.pointer(k + 8, ends);
                w.pointer(k + 12, keys);
                for (size_t j = 0; j < td.keys.size(); ++j) {
                    const SpriteKeyDesc& kd = td.keys[j];
                    w.half(uint32_t(ends + 2 * j), kd.end);
                    const auto kk = uint32_t(keys + 16 * j);
                    w.half(kk, kd.kind);
                    w.half(kk + 2, kd.start);
                    w.word(kk + 4, kd.a);
                    w.word(kk + 8, kd.b);
                    w.word(kk + 12, kd.c);
                }
            }
        }
    }
    Chunk sspr;
    sspr.tag = "SSPR";
    sspr.own = w.own;
    std::sort(w.pointers.begin(), w.pointers.end());
    sspr.children.push_back(pof0Chunk(w.pointers));
    Chunk c;
    c.tag = "HSPR";
    c.children.push_back(sspr);
    return c;
}

SpriteDesc loadingSprite() {
    constexpr int kDots = 6;
    constexpr uint16_t kLoop = 64, kStep = 8;
    constexpr uint32_t kDim = 0xFF505050u, kBright = 0xFFFFFFFFu;
    SpriteDesc d;
    SpriteSceneDesc sc;
    SpriteMotionDesc m;
    m.start = 0;
    m.end = kLoop;
    for (int i = 0; i < kDots; ++i) {
        SpriteNodeDesc2 n;
        n.id = uint32_t(0x100 + i);
        n.width = n.height = 8;
        n.originX = n.originY = 4;
        n.tx = float(390 + 14 * i);
        n.ty = 252;
        n.colour = kDim;
        n.cells = {SpriteCellDesc{}};
        n.flags = 0x80 | (3u << 16);  // translate; alpha blending
        sc.nodes.push_back(n);
        // Dim until the dot's turn, up over one step, down over the next, dim to the loop's end.
        SpriteTrackDesc colour;
        colour.channel = 5;
        colour.loop = true;
        const auto at = uint16_t(kStep * i);
        if (at > 0)
            colour.keys.push_back(wordKey(1, 0, at, kDim));
        colour.keys.push_back(wordKey(2, at, uint16_t(at + kStep), kDim, kBright));
        colour.keys.push_back(
            wordKey(2, uint16_t(at + kStep), uint16_t(at + 2 * kStep), kBright, kDim));
        if (at + 2 * kStep < kLoop)
            colour.keys.push_back(wordKey(1, uint16_t(at + 2 * kStep), kLoop, kDim));
        SpriteMotionNodeDesc mn;
        mn.tracks = {colour};
        m.nodes.push_back(mn);
    }
    sc.motions = {m};
    d.scenes = {sc};
    return d;
}

namespace {

// The header words of a level-3 sprite set: texture groups, sprites, bindings and images, and
// with files the embedded files.
Chunk spriteSetHeader(bool files) {
    std::vector<int32_t> words(19, -1);
    words[0] = 0;
    words[1] = 0;   // +4 texture groups, section 1
    words[4] = 0;   // +16 texture bindings, section 3
    words[5] = 0;   // +20 texture images, section 4
    words[7] = 3;   // +28 level
    words[18] = 0;  // +72 sprites, section 2
    if (files)
        words[6] = 0;  // +24 embedded files, section 5
    return mlxHeader("MLX0", words);
}

}  // namespace

GimImage whiteImage() {
    GimImage white;
    white.format = 3;
    white.width = white.height = 4;
    white.texels.assign(16, 0xFFFFFFFFu);
    return white;
}

Bytes spritesMlx(const std::vector<SpriteDesc>& descs, const std::string& group,
                 const std::vector<Chunk>& files) {
    std::vector<Chunk> groups;
    std::vector<Chunk> sprites;
    for (const SpriteDesc& d : descs) {
        groups.push_back(mlxTextureGroups({{group, 0}}));
        sprites.push_back(sprite(d));
    }
    std::vector<std::vector<Chunk>> sections = {
        groups, sprites, {mlxTextureBindings(1)}, {htsf(gim(whiteImage()))}};
    if (!files.empty())
        sections.push_back(files);
    return build(mlxArchive(spriteSetHeader(!files.empty()), sections), false);
}

Bytes spriteSheetMlx(const std::vector<SpriteDesc>& descs, const std::vector<SheetImage>& images,
                     const std::vector<uint32_t>& imageOf, const std::vector<Chunk>& files) {
    std::vector<std::vector<std::pair<std::string, uint32_t>>> groups;
    for (uint32_t image : imageOf)
        groups.push_back({{image < images.size() ? images[image].name : "", image}});
    std::vector<Chunk> sprites;
    for (const SpriteDesc& d : descs)
        sprites.push_back(sprite(d));
    std::vector<Chunk> surfaces;
    for (const SheetImage& image : images)
        surfaces.push_back(htsf(gim(image.image)));
    std::vector<std::vector<Chunk>> sections = {{mlxTextureGroupList(groups)},
                                                sprites,
                                                {mlxTextureBindings(uint32_t(images.size()))},
                                                surfaces};
    if (!files.empty())
        sections.push_back(files);
    return build(mlxArchive(spriteSetHeader(!files.empty()), sections), false);
}

Bytes spriteMlx(const SpriteDesc& desc, const std::string& group) {
    return spritesMlx({desc}, group);
}

namespace {

SpriteNodeDesc2 rect(uint32_t id, float x, float y, int16_t w, int16_t h, uint32_t colour) {
    SpriteNodeDesc2 n;
    n.id = id;
    n.width = w;
    n.height = h;
    n.tx = x;
    n.ty = y;
    n.colour = colour;
    n.cells = {SpriteCellDesc{}};
    n.flags = 0x80 | (3u << 16);  // translate; alpha blending
    return n;
}

// A node that only places a child part.
SpriteNodeDesc2 anchor(uint32_t id, float x, float y) {
    SpriteNodeDesc2 n = rect(id, x, y, 0, 0, 0);
    n.hidden = 1;
    return n;
}

// An anchor whose part is drawn: parts at a node take its colour, so it is opaque white.
SpriteNodeDesc2 place(uint32_t id, float x, float y) {
    SpriteNodeDesc2 n = anchor(id, x, y);
    n.colour = 0xFFFFFFFFu;
    return n;
}

SpriteSceneDesc oneMotion(std::vector<SpriteNodeDesc2> nodes, float end) {
    SpriteSceneDesc sc;
    sc.nodes = std::move(nodes);
    SpriteMotionDesc m;
    m.start = 0;
    m.end = end;
    sc.motions = {m};
    return sc;
}

SpriteSceneDesc emptyScene() {
    return oneMotion({anchor(1, 0, 0)}, 1);
}

SpriteDesc gaugeSprite() {
    SpriteDesc d;
    for (int i = 0; i < 9; ++i)
        d.scenes.push_back(emptyScene());
    // Plate 28 x 6 above the unit; the bar's x scale runs 0..1 over frames 0..100.
    SpriteSceneDesc sc = oneMotion(
        {rect(1, -14, -24, 28, 6, 0xC0202020u), rect(2, -13, -23, 26, 4, 0xFF40D040u)}, 100);
    SpriteMotionNodeDesc plate;
    SpriteMotionNodeDesc bar;
    SpriteTrackDesc scale;
    scale.channel = 3;
    scale.keys.push_back(floatKey(2, 0, 100, 0.0f, 0.01f));
    bar.tracks = {scale};
    sc.motions[0].nodes = {plate, bar};
    d.scenes.push_back(sc);
    return d;
}

SpriteDesc guideSprite() {
    SpriteDesc d;
    // Scene 0: the icon, one colour per button (motion).
    SpriteSceneDesc icon = oneMotion({anchor(0x30414141u, 10, -5), rect(2, -1, -5, 9, 9, 0)}, 1);
    icon.motions.clear();
    for (uint32_t m = 0; m < 17; ++m) {
        SpriteMotionDesc motion;
        motion.start = 0;
        motion.end = 1;
        SpriteMotionNodeDesc none;
        SpriteMotionNodeDesc square;
        SpriteTrackDesc colour;
        colour.channel = 5;
        colour.constant = 0xFF000000u | ((m * 0x3Fu + 0x40u) & 0xFFu) |
                          (((m * 0x25u + 0x80u) & 0xFFu) << 8) | (((m * 0x51u) & 0xFFu) << 16);
        square.tracks = {colour};
        motion.nodes = {none, square};
        icon.motions.push_back(motion);
    }
    d.scenes.push_back(icon);
    // Scene 1: the right-hand bar, items 5..9.
    std::vector<SpriteNodeDesc2> right = {rect(1, 240, 254, 240, 18, 0xA0101010u)};
    for (uint32_t k = 0; k < 5; ++k)
        right.push_back(anchor(0x41414141u + k, float(244 + 47 * k), 263));
    d.scenes.push_back(oneMotion(right, 1));
    // Scene 2: the item frame with its opening and closing motions.
    SpriteSceneDesc frame =
        oneMotion({rect(1, 0, -7, 44, 14, 0xFF505870u), anchor(0x41414143u, 3, 0)}, 1);
    for (int k = 0; k < 2; ++k) {
        SpriteMotionDesc m;
        m.start = 0;
        m.end = 8;
        frame.motions.push_back(m);
    }
    d.scenes.push_back(frame);
    d.scenes.push_back(emptyScene());
    // Scene 4: the left-hand bar, items 0..4.
    std::vector<SpriteNodeDesc2> left = {rect(1, 0, 254, 240, 18, 0xA0101010u)};
    for (uint32_t k = 0; k < 5; ++k)
        left.push_back(anchor(0x41414441u + k, float(4 + 47 * k), 263));
    d.scenes.push_back(oneMotion(left, 1));
    return d;
}

// A scene of `nodes` with `motions` motions of `end` frames; motion m colours node `tinted`
// with colours[m] (the last colour for later motions).
SpriteSceneDesc tintedScene(std::vector<SpriteNodeDesc2> nodes, int motions, float end,
                            size_t tinted, const std::vector<uint32_t>& colours) {
    SpriteSceneDesc sc = oneMotion(std::move(nodes), end);
    sc.motions.clear();
    for (int m = 0; m < motions; ++m) {
        SpriteMotionDesc motion;
        motion.start = 0;
        motion.end = end;
        motion.nodes.resize(tinted + 1);
        SpriteTrackDesc colour;
        colour.channel = 5;
        colour.constant = colours[std::min(size_t(m), colours.size() - 1)];
        motion.nodes[tinted].tracks = {colour};
        sc.motions.push_back(motion);
    }
    return sc;
}

// Sprite 4: scene 7, the plate behind the command point gauge (motions 0 opening, 1 rest,
// 8 closing).
SpriteDesc plateSprite() {
    SpriteDesc d;
    for (int i = 0; i < 7; ++i)
        d.scenes.push_back(emptyScene());
    d.scenes.push_back(tintedScene({rect(1, 2, 2, 276, 28, 0xC0101820u)}, 9, 8, 0, {0xC0101820u}));
    return d;
}

// Sprite 12: the command point gauge along the top left: scene 0 the side emblem (motions
// 0-2 the own side's phase, 3-5 the other's), scene 1 the turn plate (node "ABAA" places the
// turn number), scenes 2-4 a cell's three layers (motions 0 fill, 1 rest, 2 consume, 3 close,
// 4 open), scene 5 the gauge plate (nodes "AAAA" + i place cell i).
SpriteDesc commandPointSprite() {
    SpriteDesc d;
    d.scenes.push_back(tintedScene({rect(1, 6, 6, 20, 20, 0xFFE08030u)}, 6, 8, 0,
                                   {0xFFE08030u, 0xFFE08030u, 0xFFE08030u, 0xFF3040E0u}));
    d.scenes.push_back(
        oneMotion({rect(1, 30, 6, 36, 20, 0xFF403830u), place(0x41414241u, 34, 10)}, 8));
    for (int k = 0; k < 2; ++k)
        d.scenes[1].motions.push_back(d.scenes[1].motions[0]);
    const uint32_t cells[3][5] = {
        {0xFF60E060u, 0xFF40C040u, 0xFF306030u, 0xFF204020u, 0xFF80F080u},
        {0xFFA0FFA0u, 0xFF60E060u, 0xFF2020C0u, 0xFF204020u, 0xFF60E060u},
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
    for (int layer = 0; layer < 3; ++layer) {
        const int16_t inset = int16_t(layer == 2 ? 2 : 0);
        d.scenes.push_back(tintedScene({rect(1, float(inset), float(inset), int16_t(8 - 2 * inset),
                                             int16_t(12 - 2 * inset), cells[layer][1])},
                                       5, 6, 0, {cells[layer], cells[layer] + 5}));
    }
    std::vector<SpriteNodeDesc2> plate = {rect(1, 70, 8, 204, 16, 0xFF202020u)};
    for (uint32_t i = 0; i < 20; ++i)
        plate.push_back(place(0x41414141u + i, float(72 + 10 * i), 10));
    d.scenes.push_back(oneMotion(plate, 1));
    return d;
}

// Sprite 5: the radar at the top right. Scene 0's node "AAAA" places the 96-pixel field;
// scene 1 a stronghold (motions 0 and 1 the owners, 2 none), 2 the headquarters mark, 3 the
// acting unit's marker, 4 a unit chip (motion 0 the own side, 1 the other), 5 and 6 the
// area-change points, 7 the plate behind the field (one motion per area).
SpriteDesc radarSprite() {
    constexpr float kX = 376, kY = 8;
    SpriteDesc d;
    // Parts at a node take its colour: the field's node is opaque white so the chips show.
    SpriteNodeDesc2 field = anchor(0x41414141u, kX, kY);
    field.colour = 0xFFFFFFFFu;
    d.scenes.push_back(oneMotion({field}, 1));
    d.scenes.push_back(tintedScene({rect(1, -3, -3, 6, 6, 0xFFE0E0E0u)}, 3, 1, 0,
                                   {0xFFF07030u, 0xFF3040E0u, 0xFFA0A0A0u}));
    d.scenes.push_back(oneMotion({rect(1, -1, -6, 2, 3, 0xFF40E0FFu)}, 1));
    d.scenes.push_back(oneMotion({rect(1, -5, -5, 10, 10, 0x90FFFFFFu)}, 1));
    d.scenes.push_back(
        tintedScene({rect(1, -2, -2, 4, 4, 0xFFFFA040u)}, 2, 1, 0, {0xFFFFA040u, 0xFF4050FFu}));
    d.scenes.push_back(oneMotion({rect(1, -2, -2, 5, 5, 0xFF20C0E0u)}, 1));
    d.scenes.push_back(oneMotion({rect(1, -2, -2, 5, 5, 0xFF70E040u)}, 1));
    d.scenes.push_back(
        tintedScene({rect(1, kX - 2, kY - 2, 100, 100, 0xA0102018u)}, 8, 1, 0, {0xA0102018u}));
    return d;
}

// Sprite 1: the area selection's chips, centred on the chip's place. Scene 0 a unit's body
// (motions 0 own, 1 another side's, 2 no side, 3-7 the operators'), 1 its class mark, 2 and 3
// its down and marked states, 5 a last-seen and 6 a knocked-down enemy, 7 its heading (motions
// 0 own, 1 other), 8 and 9 a stronghold's icon (9 with its flag; the object chip's, drawn over
// the stronghold chip), 10 a stronghold's owner box around it (motions as scene 0's first three)
// and 11 its state in the box's top right corner; the other object icons and markers up to
// scene 52 are empty.
SpriteDesc chipSprite() {
    SpriteDesc d;
    for (int i = 0; i < 53; ++i)
        d.scenes.push_back(emptyScene());
    const std::vector<uint32_t> sides = {0xFFFFA040u, 0xFF4050FFu, 0xFFA0A0A0u, 0xFFFFC060u,
                                         0xFF4060FFu, 0xFF60FFA0u, 0xFFFF60C0u, 0xFF60E0E0u};
    d.scenes[0] = tintedScene({rect(1, -4, -4, 8, 8, sides[0])}, 8, 1, 0, sides);
    d.scenes[1] = tintedScene({rect(1, -1, -1, 2, 2, 0xFFFFFFFFu)}, 8, 1, 0, {0xFFFFFFFFu});
    d.scenes[2] = tintedScene({rect(1, -4, 3, 8, 1, 0xFF202020u)}, 2, 1, 0, {0xFF202020u});
    d.scenes[3] = oneMotion({rect(1, 3, -5, 2, 2, 0xFF40E0FFu)}, 1);
    d.scenes[5] = oneMotion({rect(1, -3, -3, 6, 6, 0x804050FFu)}, 1);
    d.scenes[6] = oneMotion({rect(1, -3, -1, 6, 2, 0xFF202080u)}, 1);
    d.scenes[7] =
        tintedScene({rect(1, -1, -7, 2, 3, 0xFFFFFFFFu)}, 2, 1, 0, {0xFFFFE0A0u, 0xFFA0A0FFu});
    d.scenes[8] = oneMotion({rect(1, -3, -3, 6, 6, 0xFF808080u)}, 1);
    d.scenes[9] = oneMotion({rect(1, -3, -3, 6, 6, 0xFFC0C0C0u)}, 1);
    d.scenes[10] =
        tintedScene({rect(1, -5, -5, 10, 10, sides[2])}, 3, 1, 0, {sides[0], sides[1], sides[2]});
    d.scenes[11] = tintedScene({rect(1, 3, -5, 2, 2, 0xFFFFFFFFu)}, 3, 1, 0,
                               {0xFFFFFFFFu, 0xFF40E0FFu, 0xFF404040u});
    return d;
}

// Sprite 8: the mission map's frame at the right. Scene 0 the plate with node "AAAA", where
// the map is centred; 2 the count's ("AABB") and the marker's ("ABAA") places; 4 an area's
// headquarters mark (motions 0 own, 1 other, 2 both); 5 the current area's cursor around the
// area's box; 6 the road effect (30 frames); 1 and 3 are empty.
SpriteDesc missionFrameSprite() {
    SpriteDesc d;
    for (int i = 0; i < 7; ++i)
        d.scenes.push_back(emptyScene());
    d.scenes[0] =
        oneMotion({rect(1, 380, 112, 92, 72, 0xC0101820u), place(0x41414141u, 414, 138)}, 1);
    d.scenes[2] = oneMotion({place(0x41414242u, -30, 28), place(0x41414241u, -30, -22)}, 1);
    d.scenes[4] = tintedScene({rect(1, 18, 2, 4, 4, 0xFFFFA040u)}, 3, 1, 0,
                              {0xFFFFA040u, 0xFF4050FFu, 0xFFFF40FFu});
    d.scenes[5] =
        oneMotion({rect(1, -2, -2, 28, 2, 0xFFFFFFFFu), rect(2, -2, 24, 28, 2, 0xFFFFFFFFu),
                   rect(3, -2, 0, 2, 24, 0xFFFFFFFFu), rect(4, 24, 0, 2, 24, 0xFFFFFFFFu)},
                  1);
    d.scenes[6] = oneMotion({rect(1, -1, -1, 8, 8, 0x80FFFFFFu)}, 30);
    return d;
}

// The mission map model: scenes 0-4 area a's 24-pixel box at node "AAAA" + a (motions 0 own,
// 1 other, 2 nobody's, 3 both sides' strongholds), scene 8 + 2n stronghold n's icon at node
// "ABAA" + n inside area 0's box (motions 0 own, 1 other, 2 nobody's) and 9 + 2n its change
// effect (motion 0 the 30-frame change, 1 the blink).
SpriteDesc missionMapSprite() {
    SpriteDesc d;
    const std::vector<uint32_t> areas = {0xFFC07030u, 0xFF3040C0u, 0xFF707070u, 0xFFA040A0u};
    for (uint32_t a = 0; a < 5; ++a)
        d.scenes.push_back(tintedScene({rect(0x41414141u + a, float(28 * a), 0, 24, 24, areas[2])},
                                       4, 1, 0, areas));
    for (int i = 5; i < 8; ++i)
        d.scenes.push_back(emptyScene());
    const std::vector<uint32_t> owners = {0xFFFFA040u, 0xFF4050FFu, 0xFFE0E0E0u};
    for (uint32_t n = 0; n < 12; ++n) {
        const float x = float(3 + 5 * (n % 4)), y = float(3 + 5 * (n / 4) + 3);
        d.scenes.push_back(
            tintedScene({rect(0x41414241u + n, x, y, 4, 4, owners[2])}, 3, 1, 0, owners));
        SpriteSceneDesc effect = tintedScene(
            {rect(0x41414241u + n, x - 1, y - 1, 6, 6, 0x80FFFFFFu)}, 2, 30, 0, {0x80FFFFFFu});
        d.scenes.push_back(effect);
    }
    return d;
}

// Sprite 9: scene 0, the aiming display's look mark, a square frame 24 wide around the aim
// point. Motion 0 grey (nothing valid); motions 1-3 blue (an own unit), 4-6 red (another
// side's unit), 7-9 yellow (a map object).
SpriteDesc aimMarkSprite() {
    const uint32_t colours[4] = {0xFFA0A0A0u, 0xFFFFA040u, 0xFF4050FFu, 0xFF40E0FFu};
    SpriteSceneDesc mark =
        oneMotion({rect(1, -12, -12, 24, 2, 0xFFFFFFFFu), rect(2, -12, 10, 24, 2, 0xFFFFFFFFu),
                   rect(3, -12, -10, 2, 20, 0xFFFFFFFFu), rect(4, 10, -10, 2, 20, 0xFFFFFFFFu)},
                  1);
    mark.motions.clear();
    for (int m = 0; m < 10; ++m) {
        SpriteMotionDesc motion;
        motion.start = 0;
        motion.end = 1;
        SpriteTrackDesc colour;
        colour.channel = 5;
        colour.constant = colours[(m + 2) / 3];
        motion.nodes.resize(4);
        for (SpriteMotionNodeDesc& n : motion.nodes)
            n.tracks = {colour};
        mark.motions.push_back(motion);
    }
    SpriteDesc d;
    d.scenes.push_back(mark);
    return d;
}

}  // namespace

Bytes battleSpriteMlx(const std::vector<Chunk>& files) {
    std::vector<SpriteDesc> sprites;
    sprites.push_back(gaugeSprite());
    for (int i = 1; i < 13; ++i) {
        if (i == 1) {
            sprites.push_back(chipSprite());
            continue;
        }
        if (i == 4) {
            sprites.push_back(plateSprite());
            continue;
        }
        if (i == 5) {
            sprites.push_back(radarSprite());
            continue;
        }
        if (i == 8) {
            sprites.push_back(missionFrameSprite());
            continue;
        }
        if (i == 9) {
            sprites.push_back(aimMarkSprite());
            continue;
        }
        if (i == 10) {
            sprites.push_back(guideSprite());
            continue;
        }
        if (i == 12) {
            sprites.push_back(commandPointSprite());
            continue;
        }
        SpriteDesc d;
        d.scenes.push_back(emptyScene());
        sprites.push_back(d);
    }
    // Sprite 13: the phase banner, a band across the middle; scene 0 in the player's colour,
    // scene 1 in the opponent's, each with two 30-frame open motions.
    SpriteDesc banner;
    for (uint32_t colour : {0xE0C06020u, 0xE02030C0u})
        banner.scenes.push_back(
            tintedScene({rect(1, 0, 110, 480, 52, colour)}, 2, 30, 0, {colour, colour}));
    sprites.push_back(banner);
    return spritesMlx(sprites, "if_mlx_slg", files);
}

Bytes missionMapMlx() {
    return spriteMlx(missionMapSprite(), "mi_map");
}

Bytes loadingSpriteMlx() {
    return spriteMlx(loadingSprite(), "tnif_loading_dot");
}

}  // namespace tarnfix
