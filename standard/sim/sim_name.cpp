/*
 * Shortens a UTF-16 name to at most four units. A name of up to four units is kept as it is, and a
 * longer one without separators is cut to its head. Otherwise the name is split into words, which
 * are taken from the front if a space ended the split and from the back if there were only dots.
 * Only the first 18 units are looked at.
 */
#include "standard/sim/sim_name.h"

#include <cstring>

namespace {

constexpr int kWindow = 18;  // units of a name that take part in the cutting
constexpr int kShort = 4;

bool isSpace(uint16_t u) {
    return u == 0x3000 || u == 0x0020;
}

bool isDot(uint16_t u) {
    return u == 0x002e || u == 0x30fb || u == 0xff1d;
}

bool isSeparator(uint16_t u) {
    return isSpace(u) || isDot(u);
}

int length(const uint16_t* s, int limit) {
    int n = 0;
    while (n < limit && s[n] != 0) {
        ++n;
    }
    return n;
}

// Units past the eighteenth are dropped, and the spare zero unit keeps the word terminated.
struct Word {
    uint16_t units[kWindow + 1] = {};
    int len = 0;
    void add(uint16_t u) {
        if (len < kWindow) {
            units[len++] = u;
        }
    }
    void cutToHead() {
        if (len > kShort) {
            // Has the full window size because sim_name_head clears 18 units whatever the name's
            // length.
            uint16_t head[kWindow] = {};
            sim_name_head(head, units);
            std::memset(units, 0, sizeof units);
            std::memcpy(units, head, kShort * sizeof(uint16_t));
            len = length(units, kShort);
        }
    }
};

}  // namespace

uint16_t* sim_name_head(uint16_t* out, const uint16_t* name) {
    if (out == nullptr) {
        return out;
    }
    std::memset(out, 0, kWindow * sizeof(uint16_t));
    if (name == nullptr) {
        return out;
    }
    const int n = length(name, kShort);
    const int copy = n >= 3 ? kShort : (n >= 1 ? 2 : 0);
    // The test against n stops at the name's end: three units ask for four but copy three.
    for (int i = 0; i < copy && i < n; ++i) {
        out[i] = name[i];
    }
    return out;
}

void sim_short_name(uint16_t* out, const uint16_t* name) {
    if (out == nullptr) {
        return;
    }
    uint16_t result[kWindow * kShort + 1] = {};
    int resultLen = 0;
    // A null name reads the zeroed result buffer and so yields an empty short name.
    const uint16_t* src = name != nullptr ? name : result;
    // Counting to five is enough to tell a name that fits from a longer one.
    const int fullLen = length(src, kShort + 1);
    const int windowLen = length(src, kWindow);
    bool anySeparator = false;
    for (int i = 0; i < windowLen; ++i) {
        anySeparator = anySeparator || isSeparator(src[i]);
    }
    if (fullLen <= kShort) {
        resultLen = fullLen;
        std::memcpy(result, src, static_cast<size_t>(fullLen) * sizeof(uint16_t));
    } else if (!anySeparator) {
        uint16_t head[kWindow];
        sim_name_head(head, src);
        resultLen = length(head, kShort);
        std::memcpy(result, head, static_cast<size_t>(resultLen) * sizeof(uint16_t));
    } else {
        Word words[kWindow];
        int w = 0;
        int i = 0;
        // Leading separators join the first word, so a space at the very start does not end the
        // split.
        while (i < kWindow && isSeparator(src[i])) {
            words[0].add(src[i++]);
        }
        bool spaced = false;
        for (; i < kWindow; ++i) {
            const uint16_t u = src[i];
            if (u == 0) {
                words[w].cutToHead();
                break;
            }
            if (!isSeparator(u)) {
                words[w].add(u);
                continue;
            }
            spaced = spaced || isSpace(u);
            // The first space ends the split, so nothing behind it reaches the short name: "AB
            // CDEFG" gives "AB".
            if (spaced) {
                words[w].cutToHead();
                break;
            }
            // A dot stays at the end of the word it closes and counts towards that word's length.
            words[w].add(u);
            if (w + 1 < kWindow) {
                ++w;
            }
        }
        const int count = w + 1;
        int first = 0;
        int last = 0;  // chosen words [first, last)
        if (spaced) {
            int total = 0;
            while (last < count && words[last].len > 0) {
                total += words[last].len;
                ++last;
                if (total >= kShort) {
                    break;
                }
            }
        } else {
            last = count;
            first = count - 1;
            int total = words[first].len;
            // Words are added backwards while the total stays within four: "A.B.C" splits into
            // "A.", "B." and "C", and 1 + 2 fits but another 2 does not, giving "B.C".
            while (first > 0 && total + words[first - 1].len <= kShort) {
                total += words[first - 1].len;
                --first;
            }
        }
        for (int k = first; k < last; ++k) {
            const int take = words[k].len < kShort ? words[k].len : kShort;
            std::memcpy(result + resultLen, words[k].units,
                        static_cast<size_t>(take) * sizeof(uint16_t));
            resultLen += take;
        }
    }
    // Writes five units in all, with zeros behind a shorter name.
    for (int k = 0; k < kShort; ++k) {
        out[k] = k < resultLen ? result[k] : 0;
    }
    out[kShort] = 0;
}
