/*
 * Turns plain descriptions into binary scene data: script text into words, and scene images, SCNB
 * files, placement records and row tables into bytes. sceneScript makes word streams of the type a
 * SceneDesc holds, and sceneImage packs such streams with their counts, lengths and nodes behind
 * an offset table that sceneImageRecordOffset reads back. The selection tables stand apart:
 * idTable and numberedTable make blank rows, and sceneSelectionData fills some of them through the
 * Set methods.
 */
#include "tools/stdfixtures/SceneFixtures.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace stdfix {

namespace {

// The maps are built on first use and live until the program ends, so the returned reference stays
// valid. A word's number depends on the kind: END is 3 for Scene and 6 in the other maps, ALPHA is
// 19 for Object and 10 in the last map.
const std::map<std::string, uint32_t>& Names(ScriptKind kind) {
    static const std::map<std::string, uint32_t> scene = {
        {"SCENE", 0}, {"WAIT", 1}, {"LOOP", 2}, {"END", 3}};
    static const std::map<std::string, uint32_t> gameAi = {
        {"LABEL", 0}, {"JUMP", 1}, {"FOR", 2},       {"NEXT", 3},   {"WAIT", 4},  {"LOOP", 5},
        {"END", 6},   {"SET", 7},  {"SETMOTION", 8}, {"MOTION", 9}, {"COLOR", 10}};
    static const std::map<std::string, uint32_t> motion = {
        {"LABEL", 0}, {"JUMP", 1}, {"FOR", 2}, {"NEXT", 3},      {"WAIT", 4},
        {"LOOP", 5},  {"END", 6},  {"SET", 7}, {"SETMOTION", 8}, {"MOTION", 9}};
    // The first ten words match the motion map; from 10 on the numbers are this map's own, and
    // 33..63 have no name.
    static const std::map<std::string, uint32_t> object = {{"LABEL", 0},
                                                           {"JUMP", 1},
                                                           {"FOR", 2},
                                                           {"NEXT", 3},
                                                           {"WAIT", 4},
                                                           {"LOOP", 5},
                                                           {"END", 6},
                                                           {"SET", 7},
                                                           {"SETMOTION", 8},
                                                           {"MOTION", 9},
                                                           {"ID", 10},
                                                           {"UNLOAD", 11},
                                                           {"ANTIALIAS", 12},
                                                           {"FOGSET", 13},
                                                           {"FOG", 14},
                                                           {"VIEWPORT", 15},
                                                           {"SCISSORING", 16},
                                                           {"ROTY", 17},
                                                           {"MODIFIER", 18},
                                                           {"ALPHA", 19},
                                                           {"SETENV", 20},
                                                           {"VIEWPORTSET", 21},
                                                           {"SCISSORINGSET", 22},
                                                           {"HUMANSET", 23},
                                                           {"SETMTNMOTION", 24},
                                                           {"MTNMOTION", 25},
                                                           {"SETMOTIONFORGAME", 26},
                                                           {"TRANS", 27},
                                                           {"REFLECTIONBMR", 28},
                                                           {"SETLOD", 29},
                                                           {"SETHAND", 30},
                                                           {"OFFSETOTZ", 31},
                                                           {"HUMANONOFF", 32},
                                                           {"BALLINIT", 64},
                                                           {"BALLWAITSET", 65},
                                                           {"BALLWAIT", 66},
                                                           {"BALLP2P", 67},
                                                           {"BALLFROMMOTION", 68},
                                                           {"BALLMOVE", 69},
                                                           {"BALLMOVEENDLESS", 70},
                                                           {"PLAYERINIT", 71},
                                                           {"PLAYERMOTION", 72},
                                                           {"WAITPLAYERMOTION", 73},
                                                           {"PLAYERMOTIONBLEND_A", 74},
                                                           {"PLAYERMOTIONBLEND_B", 75},
                                                           {"FRAMEINIT", 76},
                                                           {"FRAMEADD", 77},
                                                           {"BALLLASTTOUCH", 78},
                                                           {"HUMAN_SCALE_LL", 79},
                                                           {"HUMAN_SETOBJECT", 80}};
    // Only LABEL to END keep the motion map's numbers; 7 is SETMATERIAL here and SET there.
    // Numbers without a name, such as 73 and 76, have to be written as plain numbers in a script.
    static const std::map<std::string, uint32_t> human = {{"LABEL", 0},
                                                          {"JUMP", 1},
                                                          {"FOR", 2},
                                                          {"NEXT", 3},
                                                          {"WAIT", 4},
                                                          {"LOOP", 5},
                                                          {"END", 6},
                                                          {"SETMATERIAL", 7},
                                                          {"MATERIAL", 8},
                                                          {"SETALPHA", 9},
                                                          {"ALPHA", 10},
                                                          {"SETHAND", 11},
                                                          {"OFFSETOTZ", 12},
                                                          {"HUMANONOFF", 13},
                                                          {"SETLOD", 14},
                                                          {"GAZEINIT_BALL", 64},
                                                          {"GAZEINIT_PLAYER", 65},
                                                          {"GAZEINIT_POS", 66},
                                                          {"GAZEMOTION", 67},
                                                          {"CAMERAWAITINIT", 68},
                                                          {"CAMERAWAIT", 69},
                                                          {"CAMERAINITINFO_FREE", 70},
                                                          {"CAMERAINITINFO_BALL", 71},
                                                          {"CAMERAINITINFO_PLAYER", 72},
                                                          {"CAMERAINITINFO_CHASEBALL", 74},
                                                          {"CAMERAINITINFO_CHASEPLAYER", 75},
                                                          {"SETCAMERA_FREE", 77},
                                                          {"SETCAMERA_GAZE", 78},
                                                          {"SETCAMERA_CHASEGAZE", 79},
                                                          {"CAMERAEND", 80},
                                                          {"FADEOUT", 81},
                                                          {"FADEIN", 82},
                                                          {"STOP", 83},
                                                          {"SLOW", 84},
                                                          {"PBLUR", 87},
                                                          {"SE", 88},
                                                          {"HIKARI0_A", 89},
                                                          {"HIKARI0_B", 90},
                                                          {"HIKARI1_A", 91},
                                                          {"HIKARI2_B", 94},
                                                          {"STADIUM_FIREFLOWER_ONOFF", 99},
                                                          {"CAMERAINITINFO_ROTBALL", 102},
                                                          {"CAMERAINITINFO_ROTPLAYER", 103},
                                                          {"CAMERAINITINFO_ROTPOINT", 104},
                                                          {"SETCAMERA_ROT", 105},
                                                          {"HIKARI_WAITINIT", 108},
                                                          {"HIKARI_WAIT", 109},
                                                          {"HAND_WAITINIT", 110},
                                                          {"HAND_WAIT", 111},
                                                          {"FACE_WAITINIT", 112},
                                                          {"FACE_WAIT", 113},
                                                          {"GAZE_WAITINIT", 114},
                                                          {"GAZE_WAIT", 115},
                                                          {"SKILL_EFFECT", 117}};
    // A kind without a case of its own gets the human map, so a new kind needs a case here.
    switch (kind) {
        case ScriptKind::Scene:
            return scene;
        case ScriptKind::GameAi:
            return gameAi;
        case ScriptKind::Motion:
            return motion;
        case ScriptKind::Object:
            return object;
        default:
            return human;
    }
}

// Reads the whole token as one 32-bit word and leaves *out untouched on failure. A dot makes it a
// float whose bits are stored: "1.5" gives 0x3FC00000. "1e3" has no dot, so it is tried as an
// integer and refused.
bool Number(const std::string& token, uint32_t* out) {
    char* end = nullptr;
    if (token.find('.') != std::string::npos) {
        const float f = std::strtof(token.c_str(), &end);
        if (end == nullptr || *end != '\0') {
            return false;
        }
        std::memcpy(out, &f, 4);
        return true;
    }
    // Base 0 also takes 0x for hexadecimal and a leading 0 for octal, so "010" is 8. The cut to 32
    // bits below stores "-1" as 0xFFFFFFFF.
    const long long v = std::strtoll(token.c_str(), &end, 0);
    if (end == nullptr || *end != '\0' || token.empty()) {
        return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

// Splits the text at separators and turns each token into a word, trying the kind's names first
// and numbers next. For Scene, "WAIT 30; END" becomes {1, 30, 3}; for Motion it becomes {4, 30,
// 6}. One unreadable token empties the whole result, which then looks like that of an empty text.
Words sceneScript(ScriptKind kind, const std::string& text) {
    const auto& names = Names(kind);
    Words words;
    std::string token;
    bool comment = false;
    auto flush = [&]() -> bool {
        // An empty token counts as success, so runs of separators add no words.
        if (token.empty()) {
            return true;
        }
        uint32_t value = 0;
        const auto it = names.find(token);
        if (it != names.end()) {
            value = it->second;
        } else if (!Number(token, &value)) {
            return false;
        }
        words.push_back(value);
        token.clear();
        return true;
    };
    // The added line end flushes a last token that has no separator after it.
    for (char ch : text + "\n") {
        if (comment) {
            comment = ch != '\n';
            continue;
        }
        // The mark goes on to the separator test too, so in "END#x" the END is still stored.
        if (ch == '#') {
            comment = true;
        }
        // A carriage return is no separator and would join the token, so lines have to end in a
        // line feed alone.
        if (ch == '#' || ch == ' ' || ch == ',' || ch == ';' || ch == '\n' || ch == '\t') {
            if (!flush()) {
                return {};
            }
            continue;
        }
        token.push_back(ch);
    }
    return words;
}

// Header words come first, then one offset per scene, then the records. The header has 5 words
// unversioned and 7 with the version in front and t at its end, which sceneImageRecordOffset
// relies on. With a version and two scenes, the offsets start at byte 28 and the first record at
// byte 36.
Bytes sceneImage(const SceneImageDesc& desc) {
    const bool versioned = desc.version != SceneImageVersion::Unversioned;
    Bytes out;
    if (versioned) {
        const float v = desc.version == SceneImageVersion::V101 ? 1.01f : 1.0f;
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        appendU32(out, bits);
    }
    appendU32(out, static_cast<uint32_t>(desc.scenes.size()));
    appendU32(out, desc.p);
    appendU32(out, desc.q);
    appendU32(out, desc.r);
    appendU32(out, desc.s);
    if (versioned) {
        appendU32(out, desc.t);
    }
    const size_t offsets = out.size();
    for (size_t i = 0; i < desc.scenes.size(); ++i) {
        // A placeholder: a record's offset is known only once the records before it are written,
        // so it is filled in below.
        appendU32(out, 0);
    }
    for (size_t i = 0; i < desc.scenes.size(); ++i) {
        const SceneDesc& scene = desc.scenes[i];
        putU32(out, offsets + 4 * i, static_cast<uint32_t>(out.size()));
        std::vector<Words> object = scene.object;
        // The record stores no count of object streams, only that of the nodes, so there must be
        // one per node: missing streams become empty and surplus ones are dropped.
        object.resize(scene.nodes.size());
        appendU32(out, static_cast<uint32_t>(scene.gameAi.size()));
        appendU32(out, static_cast<uint32_t>(scene.motion.size()));
        appendU32(out, static_cast<uint32_t>(scene.nodes.size()));
        appendU32(out, static_cast<uint32_t>(scene.human.size()));
        // Both stream loops below walk this list, so the lengths and the words keep the same
        // order. The pointers lead to the local object copy too and hold for this pass only.
        const std::vector<const std::vector<Words>*> kinds = {&scene.gameAi, &scene.motion, &object,
                                                              &scene.human};
        for (const auto* streams : kinds) {
            for (const Words& s : *streams) {
                appendU32(out, static_cast<uint32_t>(s.size()));
            }
        }
        for (const SceneNodeDesc& node : scene.nodes) {
            for (int32_t v : node.gameAi) {
                appendU32(out, static_cast<uint32_t>(v));
            }
            appendU32(out, static_cast<uint32_t>(node.motion));
            appendU32(out, static_cast<uint32_t>(node.object));
            // A V101 node carries each value of human; other versions have a single zero word in
            // that place.
            if (desc.version == SceneImageVersion::V101) {
                for (int32_t v : node.human) {
                    appendU32(out, static_cast<uint32_t>(v));
                }
            } else {
                appendU32(out, 0);  // not read
            }
        }
        // The words follow without gaps or markers, so a stream's start comes only from adding up
        // the lengths before it.
        for (const auto* streams : kinds) {
            for (const Words& s : *streams) {
                for (uint32_t w : s) {
                    appendU32(out, w);
                }
            }
        }
    }
    return out;
}

// For a versioned image n = 1 is word 8, at byte 32. The version must be the one the image was
// built with and n below the scene count, or some other word is taken for an offset.
uint32_t sceneImageRecordOffset(const Bytes& image, SceneImageVersion version, uint32_t n) {
    const uint32_t first = version == SceneImageVersion::Unversioned ? 5 : 7;
    return getU32(image, 4 * (first + n));
}

// Nine header words, then 12 bytes per entry and a zero payload: two entries and a payload of 16
// make 76 bytes. The entry count is taken from the list, while the offsets are written as desc
// gives them.
Bytes scnbBinary(const ScnbDesc& desc) {
    Bytes out;
    appendU32(out, 0x424E4353);  // "SCNB"
    appendU32(out, desc.version);
    appendU32(out, desc.word2);
    appendU32(out, static_cast<uint32_t>(desc.entries.size()));
    appendU32(out, kScnbEntryTable);
    appendU32(out, 0);
    appendU32(out, desc.offset6);
    appendU32(out, 0);
    appendU32(out, desc.offset8);
    for (const ScnbEntry& e : desc.entries) {
        appendU32(out, e.word0);
        appendU32(out, e.offsetA);
        appendU32(out, e.offsetB);
    }
    out.resize(out.size() + desc.payload, 0);
    return out;
}

// The result has 48 bytes in either case. An empty record is a first word of all ones with zeros
// after it, and the other fields of desc are ignored.
Bytes placementRecord(const PlacementDesc& desc) {
    Bytes out(48, 0);
    if (desc.empty) {
        putU32(out, 0, 0xFFFFFFFFu);
        return out;
    }
    // Bits 0..10 hold frames, 11..14 valueA and 15 flagB: frames 100, valueA 3 and flagB set give
    // 0x64 + 0x1800 + 0x8000 = 0x9864.
    const uint16_t head = static_cast<uint16_t>(
        (desc.frames & 0x7FF) | ((desc.valueA & 0xF) << 11) | (desc.flagB ? 0x8000 : 0));
    putU16(out, 0, head);
    out[2] = desc.c;
    out[3] = desc.d;
    out[4] = static_cast<uint8_t>((desc.kind & 0x7F) | (desc.noAB ? 0x80 : 0));
    size_t at = 5;
    for (const auto* side : {&desc.side0, &desc.side1}) {
        for (const auto& e : *side) {
            uint32_t bits = 0;
            for (int32_t v : e) {
                // Stored as v + 32 in 6 bits, so -32..31 become 0..63: -5 becomes 27, and 32 would
                // wrap to 0. Four values fill the three bytes, the first in the highest bits.
                bits = (bits << 6) | static_cast<uint32_t>((v + 32) & 0x3F);
            }
            // The packed word begins at byte 44, so 13 entries of both sides together fit in bytes
            // 5..43 and later ones are dropped.
            if (at + 3 <= 44) {
                out[at] = static_cast<uint8_t>(bits >> 16);
                out[at + 1] = static_cast<uint8_t>(bits >> 8);
                out[at + 2] = static_cast<uint8_t>(bits);
            }
            at += 3;
        }
    }
    // A count of zero or more replaces the list's size, so a record can state a number its entries
    // do not match; a negative one takes the size.
    const uint32_t count0 = desc.count0 >= 0 ? static_cast<uint32_t>(desc.count0)
                                             : static_cast<uint32_t>(desc.side0.size());
    const uint32_t count1 = desc.count1 >= 0 ? static_cast<uint32_t>(desc.count1)
                                             : static_cast<uint32_t>(desc.side1.size());
    const uint32_t fields[8] = {count0,  count1,  desc.width, desc.height,
                                desc.x0, desc.y0, desc.x1,    desc.y1};
    uint32_t packed = 0;
    for (int i = 0; i < 8; ++i) {
        // Four bits each, count0 lowest: counts 4 and 2 with width 3 and zeros after them give
        // 0x324. A value of 16 or more keeps only its low four bits.
        packed |= (fields[i] & 0xF) << (4 * i);
    }
    putU32(out, 44, packed);
    return out;
}

// No header comes first and empty records take their full size, so record n starts at byte 48 * n.
Bytes placementTable(const std::vector<PlacementDesc>& records) {
    Bytes out;
    for (const PlacementDesc& r : records) {
        const Bytes one = placementRecord(r);
        out.insert(out.end(), one.begin(), one.end());
    }
    return out;
}

Bytes sceneRowTable(const std::vector<SceneRowDesc>& rows, uint32_t word1) {
    Bytes out;
    appendU32(out, static_cast<uint32_t>(rows.size()));
    appendU32(out, word1);
    for (const SceneRowDesc& r : rows) {
        // Row n starts at byte 8 + 8 * n, behind the row count and word1.
        const size_t at = out.size();
        out.resize(at + 8, 0);
        putU16(out, at, r.count);
        putU16(out, at + 2, r.first);
        putU32(out, at + 4, r.extra);
    }
    return out;
}

namespace {

// Each row has width + 1 words: its own number, then width ids that start as 0.
SceneIdTableData idTable(int32_t rows, int32_t width) {
    SceneIdTableData t;
    t.rows = rows;
    t.width = width;
    t.words.assign(static_cast<size_t>(rows) * (width + 1), 0);
    for (int32_t r = 0; r < rows; ++r) {
        t.words[static_cast<size_t>(r) * (width + 1)] = static_cast<int16_t>(r);
    }
    return t;
}

// Rows of 12 bytes: the number, the candidate count and five 16-bit ids, here a count of 1 with id
// 0. The number is a single byte, so at most 256 rows stay distinct.
Bytes numberedTable(int32_t rows) {
    Bytes t(12 * static_cast<size_t>(rows), 0);
    for (int32_t r = 0; r < rows; ++r) {
        t[12 * r] = static_cast<uint8_t>(r);
        t[12 * r + 1] = 1;
    }
    return t;
}

}  // namespace

// The 1 steps over the row number: with width 18, row 1, column 2 is word 19 + 1 + 2 = 22. at()
// throws only past the whole table, so column must stay below width or the write lands in the next
// row.
void SceneIdTableData::Set(int32_t row, int32_t column, int16_t id) {
    words.at(static_cast<size_t>(row) * (width + 1) + 1 + column) = id;
}

// Fills from column 0 and leaves the columns after ids as they were. ids may be no longer than the
// table's width.
void SceneIdTableData::SetRow(int32_t row, const std::vector<int16_t>& ids) {
    for (size_t c = 0; c < ids.size(); ++c) {
        Set(row, static_cast<int32_t>(c), ids[c]);
    }
}

// Five ids fill bytes 2..11, so the loop stops there to spare the next row. The count byte takes
// the full size of ids, so pass at most five.
void SceneSelectionData::SetCandidates(Bytes& table, int32_t row, const std::vector<int16_t>& ids) {
    const size_t at = 12 * static_cast<size_t>(row);
    table.at(at + 1) = static_cast<uint8_t>(ids.size());
    for (size_t i = 0; i < ids.size() && i < 5; ++i) {
        putU16(table, at + 2 + 2 * i, static_cast<uint16_t>(ids[i]));
    }
}

// The row has its id in bytes 0..1, acting in 2..6 and other in 7..10; byte 11 is left alone. The
// catalogue must be filled before, as at() throws on an empty one.
void SceneSelectionData::SetRoles(int32_t id, const std::array<uint8_t, 5>& acting,
                                  const std::array<uint8_t, 4>& other) {
    const size_t at = 12 * static_cast<size_t>(id);
    for (size_t i = 0; i < 5; ++i) {
        catalogue.at(at + 2 + i) = acting[i];
    }
    for (size_t j = 0; j < 4; ++j) {
        catalogue.at(at + 7 + j) = other[j];
    }
}

SceneSelectionData sceneSelectionData() {
    SceneSelectionData d;
    d.plainRows = numberedTable(54);
    d.plainIds = idTable(165, 18);
    d.tableI = idTable(252, 35);
    d.tableII = idTable(324, 40);
    for (SceneIdTableData& t : d.kind1) {
        t = idTable(20, 5);
    }
    for (SceneIdTableData& t : d.kind2) {
        t = idTable(49, 8);
    }
    d.kind4 = idTable(25, 6);
    d.kind15Rows = numberedTable(66);
    d.kind15Ids = idTable(404, 3);
    // Each byte starts as 8 and the loop then writes the id and the last byte, which leaves the
    // nine role bytes at 8. SetRoles has to come later, or this would overwrite its values.
    d.catalogue.assign(12 * 4470, 8);
    for (int32_t id = 0; id < 4470; ++id) {
        putU16(d.catalogue, 12 * static_cast<size_t>(id), static_cast<uint16_t>(id));
        d.catalogue[12 * static_cast<size_t>(id) + 11] = 0;
    }
    // The sample rows: plainRows row 0 gets a count of 2 with ids 8 and 21, and plainIds row 0 has
    // 4 of its 18 columns set while the rest stay 0.
    SceneSelectionData::SetCandidates(d.plainRows, 0, {8, 21});
    d.plainIds.SetRow(0, {2816, 2673, 2655, 2636});
    d.tableI.SetRow(0, {1212, 1220, 1220, 1221, 1221});
    d.tableII.SetRow(0, {1583, 1583, 1579, 1580});
    d.kind1[0].SetRow(0, {4079, 4083, 4077, 4076, 4078});
    d.kind4.SetRow(15, {4213, 4211, 4218, 4214, 4212, 4210});
    d.SetRoles(4000, {0, 8, 8, 8, 8}, {0, 7, 8, 8});
    return d;
}

}  // namespace stdfix
