/*
 * Turns interface parts into the bytes of a layout, and reads such parts from text. The two
 * directions meet in Layout: parseLayout fills one from lines of key=value pairs, and layoutFile
 * writes one out, with no check of ids or parents. Writing takes two passes over the parts, the
 * first collecting strings and their offsets, the second emitting fixed-size records that hold
 * those offsets. Parsing stops at the first bad line and reports it through the error string, not
 * by an exception.
 */
#include "tools/tarnfixtures/LayoutBuilder.h"

#include <cstdlib>
#include <sstream>

namespace tarnfix {

namespace {

// 0x11223344 becomes 0x44332211; applying it twice gives the input back.
uint32_t reversed(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Base 0 lets the prefix choose the radix: 0x40 is 64, 010 is 8 and 10 is ten. The whole string
// must be consumed, so 12x and an empty string clear `ok`.
int64_t number(const std::string& s, bool* ok) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 0);
    *ok = !s.empty() && end && *end == 0;
    return v;
}

}  // namespace

Bytes layoutFile(const Layout& layout) {
    Bytes strings;
    std::vector<int32_t> offsets;
    for (const LayoutPart& p : layout.parts) {
        // Offsets count from the start of the string area and each text is kept with its zero
        // byte: "Hello" then "Hi" get 0 and 6. Every part pushes one entry, so that offsets[i]
        // stays in step with parts[i]; equal texts are stored twice.
        if (p.text.empty()) {
            offsets.push_back(p.rawTextOffset);
            continue;
        }
        offsets.push_back(int32_t(strings.size()));
        strings.insert(strings.end(), p.text.begin(), p.text.end());
        strings.push_back(0);
    }
    Bytes out;
    // An override changes this word alone; all the records are still written, so the count can
    // then disagree with the data.
    appendU32(out, uint32_t(layout.countOverride >= 0 ? layout.countOverride
                                                      : int32_t(layout.parts.size())));
    appendU32(out, uint32_t(layout.mainId));
    for (size_t i = 0; i < layout.parts.size(); ++i) {
        const LayoutPart& p = layout.parts[i];
        const uint32_t words[28] = {uint32_t(p.kind),
                                    uint32_t(p.id),
                                    uint32_t(p.parent),
                                    uint32_t(p.locator),
                                    uint32_t(p.sprite),
                                    p.flags,
                                    uint32_t(p.x),
                                    uint32_t(p.y),
                                    uint32_t(p.z),
                                    uint32_t(p.scene),
                                    uint32_t(p.a),
                                    uint32_t(p.b),
                                    reversed(p.colour),
                                    uint32_t(p.children),
                                    uint32_t(p.firstCode),
                                    uint32_t(p.track[0]),
                                    uint32_t(p.track[1]),
                                    uint32_t(p.barScene),
                                    uint32_t(p.thumbScene),
                                    uint32_t(p.textId),
                                    uint32_t(p.stateMotion[0]),
                                    uint32_t(p.stateMotion[1]),
                                    uint32_t(p.stateMotion[2]),
                                    uint32_t(p.stateMotion[3]),
                                    uint32_t(p.stateMotion[4]),
                                    uint32_t(p.stateMotion[5]),
                                    uint32_t(p.stateMotion[6]),
                                    uint32_t(offsets[i])};
        for (uint32_t w : words)
            appendU32(out, w);
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

Layout parseLayout(const std::string& text, std::string* error) {
    Layout layout;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    // Returns a copy of what was read so far: the parts of earlier lines stay, the part being read
    // is lost. Callers can tell failure from the error text alone.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return layout;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // Cuts a comment only if no quote comes before the first #, so that text="a#b" keeps its
        // #. With no quote on the line, find gives npos, which is above any position, and the cut
        // is made.
        if (const size_t hash = line.find('#'); hash != std::string::npos && line.find('"') > hash)
            line.erase(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        bool ok = false;
        if (word == "main") {
            std::string v;
            in >> v;
            layout.mainId = int32_t(number(v, &ok));
            if (!ok)
                return fail("bad main id");
            continue;
        }
        if (word != "part")
            return fail("unknown line '" + word + "'");
        LayoutPart p;
        std::string rest;
        std::getline(in, rest);
        size_t at = 0;
        while (at < rest.size()) {
            while (at < rest.size() && rest[at] == ' ')
                ++at;
            if (at >= rest.size())
                break;
            const size_t eq = rest.find('=', at);
            if (eq == std::string::npos)
                return fail("expected key=value");
            const std::string key = rest.substr(at, eq - at);
            std::string value;
            at = eq + 1;
            // A quoted value may hold spaces and = signs, but there is no escape, so it ends at
            // the next quote.
            if (at < rest.size() && rest[at] == '"') {
                const size_t close = rest.find('"', at + 1);
                if (close == std::string::npos)
                    return fail("unclosed text");
                value = rest.substr(at + 1, close - at - 1);
                at = close + 1;
            } else {
                const size_t space = rest.find(' ', at);
                value =
                    rest.substr(at, space == std::string::npos ? std::string::npos : space - at);
                at = space == std::string::npos ? rest.size() : space;
            }
            if (key == "text") {
                p.text = value;
                continue;
            }
            if (key == "state") {
                std::istringstream list(value);
                std::string item;
                // A short list leaves the remaining entries at 0, and items past the seventh are
                // not read.
                for (int k = 0; k < 7 && std::getline(list, item, ','); ++k) {
                    p.stateMotion[k] = int32_t(number(item, &ok));
                    if (!ok)
                        return fail("bad state list");
                }
                continue;
            }
            // Sixty-four bits hold negative ids as well as a colour such as 0xFF0000FF, which is
            // beyond int32_t; the cast to the field's width comes later.
            const int64_t v = number(value, &ok);
            if (!ok)
                return fail("bad number for " + key);
            struct Field {
                const char* key;
                int32_t* field;
            };
            const Field fields[] = {{"kind", &p.kind},
                                    {"id", &p.id},
                                    {"parent", &p.parent},
                                    {"locator", &p.locator},
                                    {"sprite", &p.sprite},
                                    {"x", &p.x},
                                    {"y", &p.y},
                                    {"z", &p.z},
                                    {"scene", &p.scene},
                                    {"a", &p.a},
                                    {"b", &p.b},
                                    {"children", &p.children},
                                    {"first", &p.firstCode},
                                    {"track1", &p.track[0]},
                                    {"track2", &p.track[1]},
                                    {"barscene", &p.barScene},
                                    {"thumb", &p.thumbScene},
                                    {"textid", &p.textId},
                                    {"textoffset", &p.rawTextOffset}};
            bool known = false;
            for (const Field& f : fields)
                if (key == f.key) {
                    *f.field = int32_t(v);
                    known = true;
                }
            // These two fields are unsigned, so they cannot sit in the table of int32_t pointers.
            if (key == "flags") {
                p.flags = uint32_t(v);
                known = true;
            } else if (key == "colour") {
                p.colour = uint32_t(v);
                known = true;
            }
            if (!known)
                return fail("unknown key " + key);
        }
        // Reached only when the whole line was read; a bare `part` adds one with all defaults.
        layout.parts.push_back(p);
    }
    // An empty error string means success, even if the caller passed in one with old text.
    if (error)
        error->clear();
    return layout;
}

}  // namespace tarnfix
