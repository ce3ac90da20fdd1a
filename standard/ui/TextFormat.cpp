/*
 * Builds short UTF-16 strings by chaining numbers, ASCII separators and entries of the system
 * message tables, and looks up colours in a fixed palette. A local bounded writer does the
 * copying: it starts at the front of the buffer, cuts at the capacity and terminates the text
 * after each unit. The simple formatters share one helper for a number followed by a unit word,
 * while money and large counts are split at 10000 first. Round and stage names choose their table
 * entries by kind.
 */
#include "standard/ui/TextFormat.h"

#include <cstdio>
#include <cstdlib>

#include "standard/sim/sim_records.h"
#include "standard/sim/sim_types.h"
#include "standard/sys/MessageTexts.h"

namespace {

// Appends to a bounded UTF-16 buffer; the text is always terminated and cut at the capacity.
class Out {
  public:
    // A null buffer or a capacity of 0 turns the later appends into no-ops. Each new Out starts at
    // unit 0, so a second one on the same buffer replaces the earlier text; FormatRoundName relies
    // on this.
    Out(char16_t* out, size_t capacity) : out_(out), capacity_(capacity) {
        if (out_ != nullptr && capacity_ > 0) {
            out_[0] = 0;
        }
    }
    Out& Text(const char16_t* s) {
        for (; s != nullptr && *s != 0; ++s) {
            Unit(*s);
        }
        return *this;
    }
    Out& Ascii(const char* s) {
        for (; *s != 0; ++s) {
            // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended
            // into 0xFFxx.
            Unit(static_cast<char16_t>(static_cast<unsigned char>(*s)));
        }
        return *this;
    }
    // The width pads with leading zeros, so 5 with width 4 gives "0005", and width 0 pads nothing.
    // A minus sign would take one of the places, so callers that pad pass a magnitude.
    Out& Int(int64_t v, int width = 0) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%0*lld", width, static_cast<long long>(v));
        return Ascii(digits);
    }
    Out& Word(int32_t n) { return Text(SysMsgTable4Text(n)); }

  private:
    void Unit(char16_t c) {
        // One unit stays reserved for the terminator: a capacity of 10 holds nine units of text. A
        // capacity of 0 also stops here.
        if (out_ == nullptr || used_ + 1 >= capacity_) {
            return;
        }
        out_[used_++] = c;
        out_[used_] = 0;
    }
    char16_t* out_;
    size_t capacity_;
    size_t used_ = 0;
};

void CountUnit(char16_t* out, size_t capacity, int64_t a, int32_t word) {
    Out(out, capacity).Int(a).Word(word);
}

// Entry 0, 0xffbfbfff, is red 255, green 191, blue 191 and alpha 255. PaletteColorWord repeats the
// length as 84 and 83, so they must change together.
constexpr uint32_t kPaletteColours[84] = {
    0xffbfbfff, 0xff8080ff, 0xff4040ff, 0xff0000ff, 0xbf0000ff, 0x7f0000ff, 0x3f0000ff, 0xffdebfff,
    0xffaf60ff, 0xff7f00ff, 0xff6000ff, 0xff4000ff, 0xb63000ff, 0x6d2000ff, 0xffffbfff, 0xffff80ff,
    0xffff40ff, 0xffff00ff, 0xbfbf00ff, 0x7f7f00ff, 0x3f3f00ff, 0xdeffbfff, 0xbeff80ff, 0x9fff40ff,
    0x7fff00ff, 0x5fbf00ff, 0x3f7f00ff, 0x1f3f00ff, 0xbfffbfff, 0x7fff7fff, 0x3fff3fff, 0x00df00ff,
    0x00bf00ff, 0x007f00ff, 0x003f00ff, 0xbfffeeff, 0x7fffdfff, 0x3fffcfff, 0x00ffbfff, 0x00bf8fff,
    0x007f5fff, 0x003f2fff, 0xbfdeffff, 0x7fbeffff, 0x3f9fffff, 0x007fffff, 0x005fbfff, 0x003f7fff,
    0x001f3fff, 0xbfbfffff, 0x7f7fffff, 0x3f3fffff, 0x1f1fdfff, 0x0000bfff, 0x00007fff, 0x00003fff,
    0xdebfffff, 0xbe7fffff, 0x9f3fffff, 0x7f00ffff, 0x5f00bfff, 0x3f007fff, 0x1f003fff, 0xffbfffff,
    0xff7fffff, 0xff3fffff, 0xff00ffff, 0xbf00bfff, 0x7f007fff, 0x3f003fff, 0xffbfdeff, 0xff7fbeff,
    0xff3f9fff, 0xff007fff, 0xbf005aff, 0x7f0036ff, 0x3f0010ff, 0xffffffff, 0xd5d5d5ff, 0xaaaaaaff,
    0x7f7f7fff, 0x555555ff, 0x2b2b2bff, 0x000000ff,
};

}  // namespace

void FormatInt(char16_t* out, size_t capacity, int32_t a) {
    Out(out, capacity).Int(a);
}
void FormatPrefixedCount6(char16_t* out, size_t capacity, int32_t a) {
    Out(out, capacity).Word(49).Int(a).Word(6);
}
void FormatCountUnit6(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 6);
}

void FormatMoneyOrNone(char16_t* out, size_t capacity, int32_t amount) {
    if (amount == 0) {
        Out(out, capacity).Word(32);
        return;
    }
    FormatMoney(out, capacity, amount);
}

// The remainder has the sign of the amount, so it is dropped once q carries it: -12345 gives "-1",
// word 4, "2345", word 3. When q is 0 the remainder is the only number and keeps its sign, as in
// "-500" with word 3.
void FormatCurrency(char16_t* out, size_t capacity, int32_t amount) {
    const int32_t q = amount / 10000;
    const int32_t r = amount % 10000;
    if (q != 0) {
        Out(out, capacity).Int(q).Word(4).Int(std::abs(r), 4).Word(3);
    } else {
        Out(out, capacity).Int(r).Word(3);
    }
}

// 120034 gives q = 12 and r = 34, written "12", word 5, "0034", word 4, word 3. Without the
// padding the 34 would lose its place value.
void FormatMoney(char16_t* out, size_t capacity, int32_t amount) {
    const int32_t q = amount / 10000;
    const int32_t r = amount % 10000;
    if (q != 0) {
        Out(out, capacity).Int(q).Word(5).Int(std::abs(r), 4).Word(4).Word(3);
    } else {
        Out(out, capacity).Int(r).Word(4).Word(3);
    }
}

void FormatCountUnit11(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 11);
}
void FormatCountUnit7(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 7);
}
void FormatCounts7And8(char16_t* out, size_t capacity, int32_t a, int32_t b) {
    Out(out, capacity).Int(a).Word(7).Ascii(" ").Int(b).Word(8);
}
void FormatCounts7To9(char16_t* out, size_t capacity, int32_t a, int32_t b, int32_t c) {
    Out(out, capacity).Int(a).Word(7).Ascii(" ").Int(b).Word(8).Ascii(" ").Int(c).Word(9);
}
void FormatRangeUnit7(char16_t* out, size_t capacity, int32_t a, int32_t b) {
    Out(out, capacity).Int(a).Ascii("~").Int(b).Word(7);
}
void FormatCountUnit12(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 12);
}

// The split form starts at 10000, written "1", word 4, "0000", word 12. The writer takes 64-bit
// values, so counts above the signed 32-bit range still print as positive numbers.
void FormatLargeCount12(char16_t* out, size_t capacity, uint32_t a) {
    if (a < 10000) {
        CountUnit(out, capacity, a, 12);
        return;
    }
    Out(out, capacity).Int(a / 10000).Word(4).Int(a % 10000, 4).Word(12);
}

void FormatSignedCount12(char16_t* out, size_t capacity, int32_t a) {
    // The count goes through a 10-unit work buffer, as the screens' fields are sized for it.
    char16_t work[10] = {};
    // Number and unit word share nine units here: 12345 leaves four for the word, and a longer
    // word is cut before the sign is added.
    FormatCountUnit12(work, 10, a);
    Out o(out, capacity);
    if (a > 0) {
        o.Ascii("+");
    }
    o.Text(work);
}

// Values from -9999 to 9999 are left to FormatSignedCount12. Beyond them the sign is written by
// itself and the magnitude is split: -12345 becomes "-", "1", word 4, "2345", word 12.
void FormatSignedLargeCount12(char16_t* out, size_t capacity, int32_t a) {
    if (a > 9999 || a < -9999) {
        // Widening first matters for the lowest int32_t, whose positive counterpart does not fit
        // in 32 bits.
        const int64_t m = std::llabs(static_cast<int64_t>(a));
        Out(out, capacity)
            .Ascii(a < 0 ? "-" : "+")
            .Int(m / 10000)
            .Word(4)
            .Int(m % 10000, 4)
            .Word(12);
        return;
    }
    FormatSignedCount12(out, capacity, a);
}

void FormatTable11Count(char16_t* out, size_t capacity, int32_t a, int32_t b) {
    Out(out, capacity).Text(SysMsgTable11Text(a)).Ascii(" ").Int(b).Word(13);
}
void FormatCountUnit13(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 13);
}
void FormatCountUnit10(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 10);
}
void FormatPrefixedCount10OrNone(char16_t* out, size_t capacity, int32_t a) {
    if (a == 0) {
        Out(out, capacity).Word(75);
        return;
    }
    Out(out, capacity).Word(49).Ascii(" ").Int(a).Word(10);
}
void FormatPrefixedCount9OrNone(char16_t* out, size_t capacity, int32_t a) {
    if (a == 0) {
        Out(out, capacity).Word(31);
        return;
    }
    Out(out, capacity).Word(49).Ascii(" ").Int(a).Word(9);
}
void FormatCountUnit14(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 14);
}

// The number with word 13 is written first as a fallback, and the switch overwrites it where the
// kind has a special name. It survives for kind 3 below round 3 and for the default kinds outside
// rounds 1 and 2.
void FormatRoundName(char16_t* out, size_t capacity, int32_t kind, int32_t round, int32_t count) {
    FormatCountUnit13(out, capacity, round);
    switch (kind) {
        case 1:
            Out(out, capacity).Text(SysMsgTable18Text(round == 1 ? 12 : 11));
            break;
        case 3:
            if (round >= 3) {
                Out(out, capacity).Text(SysMsgTable18Text(1)).Text(SysMsgTable16Text(73));
            }
            break;
        case 4:
            if (count == 1) {
                Out(out, capacity).Int(1).Text(SysMsgTable18Text(5)).Text(SysMsgTable16Text(73));
            } else if (round == 1 || round == 2) {
                Out(out, capacity).Text(SysMsgTable18Text(round == 1 ? 10 : 9));
            } else {
                // The round is raised to the next bracket: 3 and 4 give 4, 5 to 8 give 8, and 9 or
                // more give 16.
                Out(out, capacity).Word(42).Int(round <= 4 ? 4 : (round <= 8 ? 8 : 16));
            }
            break;
        default:
            if (round == 1 || round == 2) {
                Out(out, capacity).Text(SysMsgTable18Text(round == 1 ? 4 : 3));
            }
            break;
    }
}

// Kind 4 names its last two stages: with count 5, stage 5 takes entry 8, stage 4 entry 7, and
// stage 3 is a number with word 21. In the kinds after it, stage 1 is tested before the last
// stage, so a count of 1 gives entry 100.
void FormatStageName(char16_t* out, size_t capacity, int32_t kind, int32_t stage, int32_t count) {
    if (kind == 3) {
        Out(out, capacity).Word(16).Int(stage).Word(17);
    } else if (kind == 4) {
        if (stage == count || count - stage == 1) {
            Out(out, capacity).Text(SysMsgTable18Text(stage == count ? 8 : 7));
        } else {
            Out(out, capacity).Int(stage).Word(21);
        }
    } else if (stage == 1) {
        Out(out, capacity).Text(SysMsgTable16Text(100));
    } else if (stage == count) {
        Out(out, capacity).Text(SysMsgTable16Text(101));
    } else {
        Out(out, capacity).Word(16).Int(stage).Word(17);
    }
}

void FormatCompetitionRound(char16_t* out, size_t capacity, int32_t competition, int32_t round,
                            int32_t count) {
    // The round name goes through a buffer of the same capacity before it is joined.
    char16_t name[64];
    // The record is dereferenced at once, so competition must be an id that has one. The round
    // name is limited to 63 units.
    FormatRoundName(name, 64, sim_competition_master(competition)->category, round, count);
    Out(out, capacity).Text(SysMsgTable12Text(competition)).Ascii(" ").Text(name);
}

void FormatCompetitionStage(char16_t* out, size_t capacity, int32_t competition, int32_t kind,
                            int32_t stage, int32_t count, int32_t variant) {
    // Starts empty because kinds outside 2 to 4 skip FormatStageName; the result is then the
    // competition's name followed by the separating space.
    char16_t name[64] = {};
    if (kind >= 2 && kind <= 4) {
        FormatStageName(name, 64, kind, stage, count);
    }
    Out o(out, capacity);
    o.Text(SysMsgTable12Text(competition)).Ascii(" ").Text(name);
    if (kind == 4 && variant != 2) {
        o.Text(SysMsgTable33Text(variant));
    }
}

void FormatRank(char16_t* out, size_t capacity, int32_t placing) {
    CountUnit(out, capacity, placing, 13);
}

// Takes the same table entries as FormatRoundName, with extra in the role of count, but each
// branch writes the buffer once instead of replacing a fallback. An entry changed in one usually
// concerns the other.
void FormatStage(char16_t* out, size_t capacity, int32_t kind, int32_t stage, int32_t extra) {
    switch (kind) {
        case 1:
            Out(out, capacity).Text(SysMsgTable18Text(stage == 1 ? 12 : 11));
            return;
        case 3:
            if (stage >= 3) {
                Out(out, capacity).Text(SysMsgTable18Text(1)).Text(SysMsgTable16Text(73));
            } else {
                FormatRank(out, capacity, stage);
            }
            return;
        case 4:
            if (extra == 1) {
                Out(out, capacity)
                    .Int(extra)
                    .Text(SysMsgTable18Text(5))
                    .Text(SysMsgTable16Text(73));
            } else if (stage == 1 || stage == 2) {
                Out(out, capacity).Text(SysMsgTable18Text(stage == 1 ? 10 : 9));
            } else {
                Out(out, capacity).Word(42).Int(stage <= 4 ? 4 : stage <= 8 ? 8 : 16);
            }
            return;
        default:
            if (stage == 1 || stage == 2) {
                Out(out, capacity).Text(SysMsgTable18Text(stage == 1 ? 4 : 3));
            } else {
                FormatRank(out, capacity, stage);
            }
            return;
    }
}

void FormatCountUnit22(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 22);
}
void FormatCountUnit23(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 23);
}
void FormatCountUnit25(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 25);
}
void FormatCountUnit19(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 19);
}
void FormatCountUnit33(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 33);
}
void FormatUnitWord31(char16_t* out, size_t capacity) {
    Out(out, capacity).Word(31);
}

void FormatOneDecimal(char16_t* out, size_t capacity, float x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(x));
    Out(out, capacity).Ascii(text);
}

void FormatThreeDecimals(char16_t* out, size_t capacity, float x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(x));
    Out(out, capacity).Ascii(text);
}

void FormatCountUnit0(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 0);
}
void FormatCountUnit1(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 1);
}
void FormatCounts35And36(char16_t* out, size_t capacity, int32_t a, int32_t b) {
    Out(out, capacity).Int(a).Word(35).Int(b).Word(36);
}
void FormatCounts26To28(char16_t* out, size_t capacity, int32_t a, int32_t b, int32_t c) {
    Out(out, capacity).Int(a).Word(26).Int(b).Word(27).Int(c).Word(28);
}
void FormatRatioUnits1And2(char16_t* out, size_t capacity, int32_t a, int32_t b) {
    Out(out, capacity).Int(a).Word(1).Ascii("/").Int(b).Word(2);
}
void FormatTable5Prefixed(char16_t* out, size_t capacity, int32_t a) {
    Out(out, capacity).Word(38).Text(SysMsgTable5Text(a));
}
void FormatCountUnit29(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 29);
}
void FormatPrefixedCount12(char16_t* out, size_t capacity, int32_t a) {
    Out(out, capacity).Word(39).Int(a).Word(12);
}
void FormatTable22Joined(char16_t* out, size_t capacity, int32_t a, const char16_t* text) {
    Out(out, capacity)
        .Text(a == 0 ? SysMsgTable4Text(41) : SysMsgTable22Text(a))
        .Word(40)
        .Text(text);
}
void FormatCountUnit30(char16_t* out, size_t capacity, int32_t a) {
    CountUnit(out, capacity, a, 30);
}

// The unsigned cast covers both range checks: -1 becomes 4294967295, which is not below 84 and so
// falls to entry 83, 0x000000ff.
uint32_t PaletteColorWord(int32_t index) {
    const uint32_t i = static_cast<uint32_t>(index);
    return kPaletteColours[i < 84 ? i : 83];
}

// out4 must have room for four floats, scaled 0 to 255 and not 0 to 1: entry 1, 0xff8080ff, gives
// 255, 128, 128, 255.
void GetPaletteColor(float* out4, int32_t index) {
    const uint32_t c = PaletteColorWord(index);
    out4[0] = static_cast<float>(c >> 24);
    out4[1] = static_cast<float>(c >> 16 & 0xFF);
    out4[2] = static_cast<float>(c >> 8 & 0xFF);
    out4[3] = static_cast<float>(c & 0xFF);
}

const char16_t* GetCommonText(int32_t n) {
    return SysMsgTable3Text(n);
}
