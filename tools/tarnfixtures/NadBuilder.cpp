#include "tools/tarnfixtures/NadBuilder.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>

namespace tarnfix {

namespace {

const std::map<std::string, uint32_t>& codes() {
    static const std::map<std::string, uint32_t> table = {
        {"ThinkEnd", 0xFFFFFFFFu},
        {"If", 0x00010001},
        {"SubModule", 0x00020001},
        {"SubModuleEnd", 0x00020002},
        {"CalcRandom", 0x00030001},
        {"CalcSet", 0x00030002},
        {"CalcAdd", 0x00030003},
        {"CalcSub", 0x00030004},
        {"CalcMul", 0x00030005},
        {"CalcDiv", 0x00030006},
        {"CalcMod", 0x00030007},
        {"GetFlag", 0x00040001},
        {"SetFlag", 0x00040002},
        {"EndRequest", 0x01010001},
        {"Attack", 0x01020002},
        {"Move", 0x01020003},
        {"Turn", 0x01020005},
        {"Repair", 0x01020006},
        {"Crouch", 0x01030007},
        {"StandUp", 0x01030008},
        {"Occupy", 0x01030009},
        {"Retreat", 0x0103000A},
        {"Katyusha", 0x01090001},
        {"NoAction", 0x01090002},
        {"ScoreAdd", 0x04010001},
        {"ScoreSub", 0x04010002},
        {"SetForceMode", 0x08010001},
        {"SetForceActionCount", 0x08020001},
        {"ApplyForceActionCount", 0x08020002},
        {"SetForceScoreThreshold", 0x08020003},
    };
    return table;
}

Bytes command(const std::string& line) {
    std::istringstream in(line);
    std::string name;
    in >> name;
    uint16_t flags = 0;
    if (!name.empty() && name.back() == '!') {
        flags = 1;
        name.pop_back();
    }
    uint32_t code;
    if (auto it = codes().find(name); it != codes().end())
        code = it->second;
    else if (name.rfind("0x", 0) == 0)
        code = uint32_t(std::strtoul(name.c_str(), nullptr, 16));
    else
        throw std::invalid_argument("unknown AI command: " + name);
    std::vector<std::pair<int32_t, int32_t>> ops;
    for (std::string t; in >> t;) {
        if (t == "-")
            ops.push_back({-1, 0});
        else if (t.size() > 1 && (t[0] == 'v' || t[0] == 'a' || t[0] == 'q'))
            ops.push_back({t[0] == 'v' ? 4 : t[0] == 'a' ? 3 : 1, std::atoi(t.c_str() + 1)});
        else if (auto colon = t.find(':'); colon != std::string::npos)
            ops.push_back(
                {std::atoi(t.substr(0, colon).c_str()), std::atoi(t.c_str() + colon + 1)});
        else
            ops.push_back({0, int32_t(std::strtol(t.c_str(), nullptr, 0))});
    }
    Bytes b(8 + 8 * ops.size(), 0);
    putU32(b, 0, code);
    b[4] = uint8_t(flags);
    b[6] = uint8_t(ops.size());
    b[7] = uint8_t(ops.size() >> 8);
    for (size_t i = 0; i < ops.size(); ++i) {
        putU32(b, 8 + 8 * i, uint32_t(ops[i].first));
        putU32(b, 12 + 8 * i, uint32_t(ops[i].second));
    }
    return b;
}

Bytes table(const std::vector<std::string>& lines) {
    std::vector<Bytes> cmds;
    for (const std::string& l : lines)
        cmds.push_back(command(l));
    Bytes t(4 + 4 * cmds.size(), 0);
    putU32(t, 0, uint32_t(cmds.size()));
    for (size_t i = 0; i < cmds.size(); ++i) {
        putU32(t, 4 + 4 * i, uint32_t(t.size()));
        t.insert(t.end(), cmds[i].begin(), cmds[i].end());
    }
    return t;
}

}  // namespace

Bytes nadScript(const std::vector<std::string>& main, const std::vector<std::string>& score) {
    const Bytes m = table(main), s = table(score);
    Bytes data(12, 0);
    putU32(data, 4, 12);
    putU32(data, 8, uint32_t(12 + m.size()));
    data.insert(data.end(), m.begin(), m.end());
    data.insert(data.end(), s.begin(), s.end());
    Bytes out(16, 0);
    std::memcpy(out.data(), "AIND", 4);
    putU32(out, 4, uint32_t(data.size()));
    putU32(out, 8, 16);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes sampleCommonScript() {
    return nadScript({"NoAction", "ThinkEnd"}, {"ScoreAdd 1"});
}

Bytes sampleUnitScript() {
    return nadScript({"Move 2 - - 100 100", "Attack", "ThinkEnd"}, {"ScoreAdd 1", "ThinkEnd"});
}

uint32_t nadMainCommand(const Bytes& image, uint32_t index) {
    const uint32_t t = 16 + getU32(image, 16 + 4);
    return t + getU32(image, t + 4 + 4 * index);
}

}  // namespace tarnfix
