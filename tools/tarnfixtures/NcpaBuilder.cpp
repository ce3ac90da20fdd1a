#include "tools/tarnfixtures/NcpaBuilder.h"

namespace tarnfix {

namespace {

void align16(Bytes& b) {
    while (b.size() % 16)
        b.push_back(0);
}

}  // namespace

GimImage ncpaPattern(int width, int height) {
    GimImage g;
    g.format = 3;
    g.width = width;
    g.height = height;
    g.texels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            g.texels[size_t(y) * size_t(width) + size_t(x)] =
                0xFF000000u | uint32_t((x * 7) & 0xFF) | uint32_t((y * 5) & 0xFF) << 8 |
                uint32_t(((x + y) * 3) & 0xFF) << 16;
    return g;
}

NcpaPose ncpaPose(const NcpaRect& base, const NcpaRect& blink, const NcpaRect& second, int states) {
    NcpaPose p;
    p.rects = {base, blink, second};
    for (int s = 0; s < states; ++s) {
        NcpaState st;
        for (int k = 0; k < 4; ++k) {
            st.pos[k][0] = 8 * k + s;
            st.pos[k][1] = 4 * k + 2 * s;
        }
        p.states.push_back(st);
    }
    const int w = base.x + base.width > 16 ? base.x + base.width : 16;
    const int h = base.y + base.height > 16 ? base.y + base.height : 16;
    p.texture = ncpaPattern(w, h);
    return p;
}

HslNodeDesc ncpaDocument(const NcpaPose& pose) {
    std::vector<HslNodeDesc> top;
    if (pose.check)
        top.push_back(hslContainer(
            "Check", {{"tag", hslText(pose.checkTag)}, {"version", hslInt(pose.checkVersion)}}));
    if (pose.data) {
        std::vector<HslNodeDesc> data;
        for (const NcpaRect& r : pose.rects)
            data.push_back(hslContainer("Rect", {},
                                        {hslValue(hslInt(r.x)), hslValue(hslInt(r.y)),
                                         hslValue(hslInt(r.width)), hslValue(hslInt(r.height))}));
        for (const NcpaState& s : pose.states) {
            std::vector<HslNodeDesc> positions;
            for (int k = 0; k < pose.stateChildren && k < 8; ++k)
                positions.push_back(hslContainer(
                    "Pos", {},
                    {hslValue(hslInt(s.pos[k % 4][0])), hslValue(hslInt(s.pos[k % 4][1]))}));
            data.push_back(hslContainer("State", {}, positions));
        }
        top.push_back(hslContainer("Data", {}, data));
    }
    return hslContainer("Ncpa", {}, top);
}

Bytes ncpaFile(const NcpaDesc& desc) {
    Bytes out = {'N', 'C', 'P', 'A'};
    appendU32(out, 0);
    const uint32_t table = desc.tableOffset ? desc.tableOffset : 16;
    appendU32(out, table);
    while (out.size() < table)
        out.push_back(0);
    appendU32(out, desc.tableVersion);
    const int32_t n = desc.poseCount >= 0 ? desc.poseCount : int32_t(desc.poses.size());
    appendU32(out, uint32_t(n));
    const size_t entries = out.size();
    for (size_t i = 0; i <= desc.poses.size(); ++i) {
        appendU32(out, 0);
        appendU32(out, 0);
    }
    for (size_t i = 0; i < desc.poses.size(); ++i) {
        const NcpaPose& p = desc.poses[i];
        align16(out);
        putU32(out, entries + 8 * i, uint32_t(out.size()) + desc.documentShift);
        const Bytes doc = build(hslChunk(ncpaDocument(p)), false);
        out.insert(out.end(), doc.begin(), doc.end());
        align16(out);
        if (p.hasTexture) {
            putU32(out, entries + 8 * i + 4, uint32_t(out.size()));
            const Bytes tex = build(htex({htsf(gim(p.texture))}));
            out.insert(out.end(), tex.begin(), tex.end());
        }
    }
    align16(out);
    return out;
}

}  // namespace tarnfix
