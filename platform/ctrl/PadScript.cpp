/*
 * Turns a pad script into two lists sorted by frame, one of pad states and one of typed texts, and
 * answers lookups by frame number. Parsing tries each line as a text line first and then as a pad
 * event, gathering both kinds in local vectors. The members are filled only once the last line has
 * passed, so a script with an error leaves both lists empty. The lookups depend on the sort done
 * at the end of parsing, and on later lines coming after earlier ones within a frame.
 */
#include "platform/ctrl/PadScript.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace host {

namespace {

struct Name {
    const char* name;
    uint32_t bit;
};

// Names must be upper case, because the lookup raises its input before comparing. No entry may
// have the value 0, which the lookup returns for an unknown name.
constexpr Name kNames[] = {
    {"SELECT", 0x000001}, {"START", 0x000008},    {"UP", 0x000010},       {"RIGHT", 0x000020},
    {"DOWN", 0x000040},   {"LEFT", 0x000080},     {"L", 0x000100},        {"LTRIGGER", 0x000100},
    {"R", 0x000200},      {"RTRIGGER", 0x000200}, {"TRIANGLE", 0x001000}, {"CIRCLE", 0x002000},
    {"CROSS", 0x004000},  {"SQUARE", 0x008000},   {"HOME", 0x010000},     {"HOLD", 0x020000},
    {"SCREEN", 0x400000}, {"NOTE", 0x800000},     {"VOLUP", 0x100000},    {"VOLDOWN", 0x200000},
};

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts decimal digits only, so a sign, a space or an empty string fails, and leaves `out` alone
// on failure. The limit of 19 digits keeps `v` from wrapping before it is compared with `max`:
// 9999999999999999999 still fits in 64 bits.
bool parseNumber(const std::string& s, uint64_t max, uint64_t& out) {
    if (s.empty() || s.size() > 19)
        return false;
    uint64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > max)
        return false;
    out = v;
    return true;
}

// Far below the 64-bit limit, so the `last + 1` that ends a range cannot overflow.
constexpr uint64_t kMaxFrame = 1ull << 40;

// A line "N TEXT "..."": true when the line is one (with `why` set when it is malformed).
bool textLine(const std::string& line, std::vector<std::pair<uint64_t, std::string>>& texts,
              std::string& why) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#')
        return false;
    const size_t frameEnd = line.find_first_of(" \t", i);
    if (frameEnd == std::string::npos)
        return false;
    const size_t kw = line.find_first_not_of(" \t", frameEnd);
    // The character after the keyword must be a blank or a quote, so 5 TEXT"a" counts as a text
    // line, while 5 TEXTS is left to the pad parser, which reports an unknown button.
    if (kw == std::string::npos || upper(line.substr(kw, 4)) != "TEXT" ||
        (kw + 4 < line.size() && line[kw + 4] != ' ' && line[kw + 4] != '\t' &&
         line[kw + 4] != '"'))
        return false;
    const std::string frame = line.substr(i, frameEnd - i);
    uint64_t n = 0;
    if (!parseNumber(frame, kMaxFrame, n)) {
        why = "bad frame number \"" + frame + "\" (a text line takes one frame)";
        return true;
    }
    size_t q = line.find_first_not_of(" \t", kw + 4);
    if (q == std::string::npos || line[q] != '"') {
        why = "TEXT needs a quoted text";
        return true;
    }
    std::string text;
    bool closed = false;
    // Works byte by byte, which suits UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and cannot be mistaken for a quote or a backslash.
    for (++q; q < line.size(); ++q) {
        const char c = line[q];
        if (c == '\\') {
            if (q + 1 >= line.size() || (line[q + 1] != '"' && line[q + 1] != '\\')) {
                why = "bad escape in TEXT (use \\\" or \\\\)";
                return true;
            }
            // Takes the escaped character and steps over it, so \" does not end the text.
            text += line[++q];
        } else if (c == '"') {
            closed = true;
            ++q;
            break;
        } else {
            text += c;
        }
    }
    if (!closed) {
        why = "TEXT without its closing quote";
        return true;
    }
    // A carriage return is let through, so scripts with CRLF line ends work.
    const size_t rest = line.find_first_not_of(" \t\r", q);
    if (rest != std::string::npos && line[rest] != '#') {
        why = "text after the closing quote of TEXT";
        return true;
    }
    texts.emplace_back(n, std::move(text));
    return true;
}

}  // namespace

// The early break needs the sorted list. Of several texts on one frame the last in the script is
// returned. The pointer refers to an element of `texts_`, so it must not be kept across another
// parse.
const PadScript::TextEvent* PadScript::lastTextIn(uint64_t after, uint64_t upTo) const {
    const TextEvent* found = nullptr;
    for (const TextEvent& t : texts_) {
        if (t.frame > upTo)
            break;
        if (t.frame > after)
            found = &t;
    }
    return found;
}

uint32_t PadScript::buttonBit(const std::string& name) {
    const std::string u = upper(name);
    for (const Name& n : kNames) {
        if (u == n.name)
            return n.bit;
    }
    return 0;
}

bool PadScript::parse(const std::string& text, std::string& error) {
    struct Event {
        uint64_t frame;
        bool release;  // the end of a range: any other event on that frame wins
        PadSample sample;
    };
    std::vector<Event> events;
    std::vector<std::pair<uint64_t, std::string>> texts;
    // Cleared before the first line is read, so each early return through `fail` leaves the script
    // empty.
    events_.clear();
    texts_.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Must come before the comment is cut off, since a # inside the quotes belongs to the
        // text.
        if (std::string why; textLine(line, texts, why)) {
            if (!why.empty())
                return fail(why);
            continue;
        }
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        for (char& c : line) {
            if (c == '+' || c == '\t' || c == '\r')
                c = ' ';
        }
        std::istringstream words(line);
        std::string frames;
        if (!(words >> frames))
            continue;
        uint64_t first = 0;
        uint64_t last = 0;
        bool range = false;
        // A leading dash also counts as a range: -5 splits into an empty start and 5, and the
        // empty start is rejected.
        const size_t dash = frames.find('-');
        if (dash == std::string::npos) {
            if (!parseNumber(frames, kMaxFrame, first))
                return fail("bad frame number \"" + frames + "\"");
        } else {
            range = true;
            if (!parseNumber(frames.substr(0, dash), kMaxFrame, first) ||
                !parseNumber(frames.substr(dash + 1), kMaxFrame, last))
                return fail("bad frame range \"" + frames + "\"");
            // Equal ends are allowed; 60-60 covers the single frame 60.
            if (last < first)
                return fail("frame range \"" + frames + "\" ends before it starts");
        }
        PadSample sample;
        bool any = false;
        bool none = false;
        std::string word;
        while (words >> word) {
            any = true;
            if (word == "-") {
                none = true;
                continue;
            }
            const std::string u = upper(word);
            if (u.rfind("LX=", 0) == 0 || u.rfind("LY=", 0) == 0) {
                uint64_t v = 0;
                if (!parseNumber(u.substr(3), 255, v))
                    return fail("bad analog value \"" + word + "\" (0..255)");
                (u[1] == 'X' ? sample.lx : sample.ly) = static_cast<uint8_t>(v);
                continue;
            }
            const uint32_t bit = buttonBit(word);
            if (bit == 0)
                return fail("unknown button \"" + word + "\"");
            sample.buttons |= bit;
        }
        if (!any)
            return fail("no buttons given (use \"-\" for none)");
        if (none && !(sample == PadSample{}))
            return fail("\"-\" together with buttons");
        // Each event holds the complete pad state, not a change to the one before, so anything a
        // line does not name is released or centred.
        events.push_back({first, false, sample});
        if (range)
            events.push_back({last + 1, true, PadSample{}});
    }
    // On one frame the releases sort first and the rest keep script order, because `at` takes the
    // last event of a frame. With 40-42 UP and 43 SQUARE, frame 43 holds the release and then
    // SQUARE, so SQUARE wins.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (a.release && !b.release);
    });
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    events_.clear();
    for (const Event& e : events)
        events_.emplace_back(e.frame, e.sample);
    for (const auto& [frame, t] : texts)
        texts_.push_back({frame, host::HostString(t)});
    return true;
}

// Finds the first event after the frame and steps back one. With events at 30 and 32, frame 31
// finds 32 and returns the state set at 30.
PadSample PadScript::at(uint64_t frame) const {
    auto it = std::upper_bound(
        events_.begin(), events_.end(), frame,
        [](uint64_t f, const std::pair<uint64_t, PadSample>& e) { return f < e.first; });
    if (it == events_.begin())
        return PadSample{};
    return std::prev(it)->second;
}

}  // namespace host
