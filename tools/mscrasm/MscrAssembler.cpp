/*
 * Turns script text into a binary chunk in two stages. The first reads the text line by line,
 * splits each line into tokens and appends 16-bit words to the module opened last, while strings
 * and labels get their indexes at first mention. The second runs once the whole text is read: it
 * checks that each label has a position, sorts the modules by name and lays out the data with
 * offsets in place of pointers. The string table is shared by all modules, whereas labels belong
 * to one module. The first fault ends the work with its line number and no bytes.
 */
#include "tools/mscrasm/MscrAssembler.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace mscrasm {

namespace {

constexpr uint32_t kVersionKey = 2005020401u;

// One module as it is read. Names and positions of labels are kept apart because a label may be
// used before it is defined: the use gives it an index, the definition adds its position later.
struct Module {
    std::string name;
    std::vector<uint16_t> code;
    std::vector<std::string> labelNames;                    // index order
    std::map<std::string, int64_t> labelPos;                // defined positions
    std::vector<std::pair<size_t, std::string>> labelUses;  // (code index of the int, name)
    int line = 0;
};

// Instruction names and their code words, built at the first call and matched with exact case.
// These instructions take no operand in the text; their values are pushed by the statements before
// them.
const std::map<std::string, uint16_t>& ops() {
    static const std::map<std::string, uint16_t> table = {
        {"nop", 0x0000},
        {"drop", 0x0001},
        {"end", 0x0002},
        {"switch", 0x0003},
        {"get.s", 0x0015},
        {"get.g", 0x0016},
        {"get.w", 0x0017},
        {"get.t", 0x0018},
        {"get.r", 0x0019},
        {"get.m", 0x001A},
        {"get.md", 0x001B},
        {"set.s", 0x001D},
        {"set.g", 0x001E},
        {"set.w", 0x001F},
        {"set.t", 0x0020},
        {"set.r", 0x0021},
        {"set.m", 0x0022},
        {"set.md", 0x0023},
        {"jump", 0x0040},
        {"if", 0x0041},
        {"call", 0x0043},
        {"return", 0x0044},
        {"module", 0x0045},
        {"Synch", 0x0046},
        {"labelv", 0x0047},
        {"labeljump", 0x0048},
        {"labelcall", 0x0049},
        {"Thread", 0x004A},
        {"Process", 0x004B},
        {"StopReqThread", 0x004C},
        {"CheckStopReqThread", 0x004D},
        {"CheckExistThread", 0x004E},
        {"DeleteThread", 0x004F},
        {"WaitThread", 0x0050},
        {"==", 0x0060},
        {"!=", 0x0061},
        {">", 0x0062},
        {"<", 0x0063},
        {">=", 0x0064},
        {"<=", 0x0065},
        {"+", 0x0066},
        {"-", 0x0067},
        {"*", 0x0068},
        {"/", 0x0069},
        {"%", 0x006A},
        {"&", 0x006B},
        {"|", 0x006C},
        {">?", 0x006D},
        {"<?", 0x006E},
        {"Random", 0x006F},
        {"Abs", 0x0070},
        {"Not", 0x0071},
        {"And", 0x0072},
        {"Or", 0x0073},
        {"Xor", 0x0074},
        {"Sin", 0x0075},
        {"Cos", 0x0076},
        {"Sqrt", 0x0077},
        {"traceon", 0x0080},
        {"traceoff", 0x0081},
        {"InitMetrics", 0x0090},
        {"GetArgNum", 0x0091},
        {"InitMetricsOne", 0x0092},
    };
    return table;
}

// Succeeds only if the whole token is a number, so "12x" is refused. Base 0 lets the prefix choose
// the base: "0x10" is 16, and a leading zero means octal, so "010" is 8.
bool parseNumber(const std::string& s, int64_t* out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 0);
    if (*end != 0)
        return false;
    *out = v;
    return true;
}

// Splits a line into tokens; a double-quoted token keeps its spaces (with \n, \" and \\).
bool tokenize(const std::string& line, std::vector<std::string>* tokens, std::string* err) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A comment starts only where a token could start. In "end#x" the '#' is part of the word,
        // and inside quotes it is plain text.
        if (c == '#')
            break;
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '"') {
            // The opening quote stays in the token as a mark, so that the parser can tell the text
            // "4" from the number 4; its users remove it with substr(1). An empty text thus still
            // gives a token of one character.
            std::string t = "\"";
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    const char e = line[++i];
                    // Besides \n and \t, an escaped character stands for itself, which covers \"
                    // and \\.
                    t += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    t += line[i];
                }
                ++i;
            }
            // The line ended before a closing quote; a string cannot run on to the next line.
            if (i >= line.size()) {
                *err = "unterminated string";
                return false;
            }
            ++i;
            tokens->push_back(t);
            continue;
        }
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        tokens->push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

// Stores v low byte first whatever the host's byte order. The four bytes must already exist, so
// callers grow the vector before they call.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

Result assemble(const std::string& text) {
    Result r;
    uint32_t stamp = 0, marks = 0;
    std::vector<std::string> strings;
    // Returns the index of s, adding it if it is new. Equal texts share one entry and an index
    // never changes once given, so code words can hold it at once.
    auto stringIndex = [&](const std::string& s) {
        for (size_t i = 0; i < strings.size(); ++i)
            if (strings[i] == s)
                return uint32_t(i);
        strings.push_back(s);
        return uint32_t(strings.size() - 1);
    };
    std::vector<Module> modules;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Reads lineNo at the time of the call, which lets the label check at the end point it at
    // another line first. Any partial output is dropped.
    auto fail = [&](const std::string& why) {
        r.ok = false;
        r.error = "line " + std::to_string(lineNo) + ": " + why;
        r.bytes.clear();
        return r;
    };
    // Labels are numbered by first mention, whether use or definition: with "label b" ahead of
    // "a:", b gets 0 and a gets 1.
    auto labelIndex = [](Module& m, const std::string& name) {
        for (size_t i = 0; i < m.labelNames.size(); ++i)
            if (m.labelNames[i] == name)
                return uint32_t(i);
        m.labelNames.push_back(name);
        return uint32_t(m.labelNames.size() - 1);
    };
    // Values 0..4095 fit in one word: 5 becomes 0x8005. Larger and negative ones take three, low
    // half first: 4096 gives 0x0010 0x1000 0x0000 and -1 gives 0x0010 0xFFFF 0xFFFF. Inline words
    // end at 0x8FFF, just below the range used for strings.
    auto pushInt = [](Module& m, int64_t v) {
        if (v >= 0 && v <= 0xFFF) {
            m.code.push_back(uint16_t(0x8000 | v));
        } else {
            m.code.push_back(0x0010);
            m.code.push_back(uint16_t(uint32_t(v) & 0xFFFF));
            m.code.push_back(uint16_t(uint32_t(v) >> 16));
        }
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::vector<std::string> t;
        std::string err;
        if (!tokenize(line, &t, &err))
            return fail(err);
        if (t.empty())
            continue;
        const std::string& op = t[0];
        int64_t n = 0;
        auto needArgs = [&](size_t count) { return t.size() == count + 1; };
        // Both statements are accepted anywhere in the text, also inside a module, and a repeat
        // replaces the earlier value.
        if (op == "stamp" || op == "marks") {
            if (!needArgs(1) || !parseNumber(t[1], &n))
                return fail(op + " needs a number");
            (op == "stamp" ? stamp : marks) = uint32_t(n);
            continue;
        }
        if (op == "string") {
            if (!needArgs(1) || t[1][0] != '"')
                return fail("string needs a quoted text");
            stringIndex(t[1].substr(1));
            continue;
        }
        // With a name this opens a module; a lone "module" falls through to the instruction table
        // as the call instruction.
        if (op == "module" && t.size() > 1) {
            if (!needArgs(1))
                return fail("module needs one name");
            for (const Module& m : modules)
                if (m.name == t[1])
                    return fail("module " + t[1] + " twice");
            Module m;
            m.name = t[1];
            m.line = lineNo;
            // The name enters the string table now, in reading order, so the table is complete
            // before its layout begins.
            stringIndex(m.name);
            modules.push_back(m);
            continue;
        }
        if (modules.empty())
            return fail("instruction outside a module");
        Module& m = modules.back();
        // The size test keeps a lone ":" from counting as a label with an empty name.
        if (op.size() > 1 && op.back() == ':' && t.size() == 1) {
            const std::string name = op.substr(0, op.size() - 1);
            if (m.labelPos.count(name))
                return fail("label " + name + " twice");
            labelIndex(m, name);
            // Positions count 16-bit words from the start of the module's code, not statements or
            // bytes: after "int 70000" the next label is at 3.
            m.labelPos[name] = int64_t(m.code.size());
            continue;
        }
        if (op == "int") {
            if (!needArgs(1) || !parseNumber(t[1], &n))
                return fail("int needs a number");
            pushInt(m, n);
        } else if (op == "float") {
            char* end = nullptr;
            if (!needArgs(1))
                return fail("float needs a number");
            // strtof must use up the whole token. The bits are then stored low half first: 1.0 is
            // 0x3F800000 and gives 0x0012 0x0000 0x3F80.
            const float f = std::strtof(t[1].c_str(), &end);
            if (*end != 0)
                return fail("float needs a number");
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            m.code.push_back(0x0012);
            m.code.push_back(uint16_t(bits & 0xFFFF));
            m.code.push_back(uint16_t(bits >> 16));
        } else if (op == "str") {
            if (!needArgs(1) || t[1][0] != '"')
                return fail("str needs a quoted text");
            const uint32_t idx = stringIndex(t[1].substr(1));
            // Indexes up to 4095 go inline, so string 1 is 0x9001; higher ones need the three-word
            // form.
            if (idx <= 0xFFF) {
                m.code.push_back(uint16_t(0x9000 | idx));
            } else {
                m.code.push_back(0x0011);
                m.code.push_back(uint16_t(idx & 0xFFFF));
                m.code.push_back(uint16_t(idx >> 16));
            }
        } else if (op == "label") {
            if (!needArgs(1))
                return fail("label needs a name");
            const uint32_t idx = labelIndex(m, t[1]);
            m.labelUses.emplace_back(m.code.size(), t[1]);
            // The code holds the label's index, not its position, so a forward reference needs no
            // patching once the label is defined.
            pushInt(m, idx);
        } else if (op == "word") {
            if (t.size() < 2)
                return fail("word needs numbers");
            for (size_t i = 1; i < t.size(); ++i) {
                if (!parseNumber(t[i], &n) || n < 0 || n > 0xFFFF)
                    return fail("bad word " + t[i]);
                m.code.push_back(uint16_t(n));
            }
        } else if (op == "imm") {
            if (!needArgs(1) || !parseNumber(t[1], &n))
                return fail("imm needs a number");
            // No instruction word comes first, unlike "int": -2 gives just 0xFFFE 0xFFFF.
            m.code.push_back(uint16_t(uint32_t(n) & 0xFFFF));
            m.code.push_back(uint16_t(uint32_t(n) >> 16));
        } else if (ops().count(op) && t.size() == 1) {
            m.code.push_back(ops().at(op));
        } else {
            return fail("unknown statement " + op);
        }
    }
    for (Module& m : modules) {
        // This waits for the end of the text because a definition may follow its use. The line
        // reported is that of the module statement, as the place of use is not looked up.
        for (const std::string& name : m.labelNames) {
            if (!m.labelPos.count(name)) {
                lineNo = m.line;
                return fail("label " + name + " of module " + m.name + " not defined");
            }
        }
    }
    // Sorting waits until here because the loop above adds code to modules.back(). Names are
    // unique, so the order is fully determined.
    std::sort(modules.begin(), modules.end(),
              [](const Module& a, const Module& b) { return a.name < b.name; });

    // Data: seven words, the string offset table, the strings, the module table, then each
    // module's label table and code.
    std::vector<uint8_t> d(28, 0);
    const uint32_t stringTable = uint32_t(d.size());
    d.resize(d.size() + 4 * strings.size());
    for (size_t i = 0; i < strings.size(); ++i) {
        // Offsets count from the start of the table, not of the data. With three strings the table
        // takes 12 bytes, so the first offset is 12.
        put32(d, stringTable + 4 * i, uint32_t(d.size() - stringTable));
        d.insert(d.end(), strings[i].begin(), strings[i].end());
        d.push_back(0);
    }
    // Zero bytes bring the module table to a multiple of four after strings of any length.
    while (d.size() % 4)
        d.push_back(0);
    const uint32_t moduleTable = uint32_t(d.size());
    // All 16-byte entries are reserved before any module body is added, so they stay side by side.
    // The vector may move as it grows, which is why entries are addressed by offset.
    d.resize(d.size() + 16 * modules.size());
    for (size_t i = 0; i < modules.size(); ++i) {
        const Module& m = modules[i];
        const uint32_t entry = moduleTable + uint32_t(16 * i);
        // The name was added when the module was read, so this only looks it up; a new string here
        // would miss the table already written.
        put32(d, entry, stringIndex(m.name));
        // The offsets to the label table and the code count from this entry's own start, so a
        // reader must add them to the entry's address.
        put32(d, entry + 4, uint32_t(d.size()) - entry);
        put32(d, entry + 8, uint32_t(m.labelNames.size()));
        for (const std::string& name : m.labelNames) {
            const size_t at = d.size();
            d.resize(at + 4);
            put32(d, at, uint32_t(m.labelPos.at(name)));
        }
        put32(d, entry + 12, uint32_t(d.size()) - entry);
        for (uint16_t w : m.code) {
            d.push_back(uint8_t(w));
            d.push_back(uint8_t(w >> 8));
        }
        // An odd number of code words gets two zero bytes, so the next module's label table starts
        // on a multiple of four.
        while (d.size() % 4)
            d.push_back(0);
    }
    // These seven words fill the 28 bytes reserved at the start, now that the offsets and counts
    // are known.
    put32(d, 0, kVersionKey);
    put32(d, 4, stamp);
    put32(d, 8, stringTable);
    put32(d, 12, uint32_t(strings.size()));
    put32(d, 16, moduleTable);
    put32(d, 20, uint32_t(modules.size()));
    put32(d, 24, marks);

    // The header leaves its unnamed bytes zero. It holds the data size twice, at 4 and 20, and its
    // own length of 32 at 8; neither size counts the header.
    r.bytes.assign(32, 0);
    std::memcpy(r.bytes.data(), "MSCR", 4);
    put32(r.bytes, 4, uint32_t(d.size()));
    put32(r.bytes, 8, 32);
    put32(r.bytes, 12, 0x10000000u);
    put32(r.bytes, 20, uint32_t(d.size()));
    r.bytes.insert(r.bytes.end(), d.begin(), d.end());
    r.ok = true;
    return r;
}

// An empty result can only mean failure, because even an empty text assembles to 60 bytes: the
// 32-byte header and seven words.
std::vector<uint8_t> assembleOrEmpty(const std::string& text) {
    Result r = assemble(text);
    if (!r.ok) {
        std::fprintf(stderr, "mscrasm: %s\n", r.error.c_str());
        return {};
    }
    return r.bytes;
}

}  // namespace mscrasm
