#pragma once
// The screens' small text formatters: numbers, counts, money and round names written into a
// UTF-16 buffer with the unit words of system message table 4 and the other system tables.
// Every formatter takes the buffer's capacity in units, cuts what does not fit and always
// terminates (nothing is written for a capacity of 0). Beside them: the 84-entry colour table
// and the common text lookup.
// Module of the screen framework; it uses the message texts of the system services.
#include <cstddef>
#include <cstdint>

void FormatInt(char16_t* out, size_t capacity, int32_t a);
void FormatPrefixedCount6(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit6(char16_t* out, size_t capacity, int32_t a);
// Money in units of ten thousand: 0 gives word 32 alone, else FormatMoney.
void FormatMoneyOrNone(char16_t* out, size_t capacity, int32_t amount);
// Currency units: q = a / 10000 and r = a % 10000 with the words 4 and 3.
void FormatCurrency(char16_t* out, size_t capacity, int32_t amount);
// Units of ten thousand: q with word 5, |r| as four digits with word 4, then word 3; q = 0
// gives r with words 4 and 3.
void FormatMoney(char16_t* out, size_t capacity, int32_t amount);
void FormatCountUnit11(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit7(char16_t* out, size_t capacity, int32_t a);
void FormatCounts7And8(char16_t* out, size_t capacity, int32_t a, int32_t b);
void FormatCounts7To9(char16_t* out, size_t capacity, int32_t a, int32_t b, int32_t c);
void FormatRangeUnit7(char16_t* out, size_t capacity, int32_t a, int32_t b);
void FormatCountUnit12(char16_t* out, size_t capacity, int32_t a);
void FormatLargeCount12(char16_t* out, size_t capacity, uint32_t a);
// "+" before a positive count, the number's own sign before a negative one, none for 0.
void FormatSignedCount12(char16_t* out, size_t capacity, int32_t a);
void FormatSignedLargeCount12(char16_t* out, size_t capacity, int32_t a);
void FormatTable11Count(char16_t* out, size_t capacity, int32_t a, int32_t b);
void FormatCountUnit13(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit10(char16_t* out, size_t capacity, int32_t a);
void FormatPrefixedCount10OrNone(char16_t* out, size_t capacity, int32_t a);
void FormatPrefixedCount9OrNone(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit14(char16_t* out, size_t capacity, int32_t a);
void FormatRoundName(char16_t* out, size_t capacity, int32_t kind, int32_t round, int32_t count);
void FormatStageName(char16_t* out, size_t capacity, int32_t kind, int32_t stage, int32_t count);
// "%s %s": the competition's name (table 12) and its round name by the competition's kind.
void FormatCompetitionRound(char16_t* out, size_t capacity, int32_t competition, int32_t round,
                            int32_t count);
// The competition's name and, for kinds 2..4, its stage name (kind 4 with a variant other than
// 2 adds the variant's word of table 33).
void FormatCompetitionStage(char16_t* out, size_t capacity, int32_t competition, int32_t kind,
                            int32_t stage, int32_t count, int32_t variant);
// A placing: the number with unit word 13.
void FormatRank(char16_t* out, size_t capacity, int32_t placing);
// The stage or result of a competition by its kind (1 league, 3 and 4 with an extra value).
void FormatStage(char16_t* out, size_t capacity, int32_t kind, int32_t stage, int32_t extra);
void FormatCountUnit22(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit23(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit25(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit19(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit33(char16_t* out, size_t capacity, int32_t a);
void FormatUnitWord31(char16_t* out, size_t capacity);
void FormatOneDecimal(char16_t* out, size_t capacity, float x);
void FormatThreeDecimals(char16_t* out, size_t capacity, float x);
void FormatCountUnit0(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit1(char16_t* out, size_t capacity, int32_t a);
void FormatCounts35And36(char16_t* out, size_t capacity, int32_t a, int32_t b);
void FormatCounts26To28(char16_t* out, size_t capacity, int32_t a, int32_t b, int32_t c);
void FormatRatioUnits1And2(char16_t* out, size_t capacity, int32_t a, int32_t b);
void FormatTable5Prefixed(char16_t* out, size_t capacity, int32_t a);
void FormatCountUnit29(char16_t* out, size_t capacity, int32_t a);
void FormatPrefixedCount12(char16_t* out, size_t capacity, int32_t a);
void FormatTable22Joined(char16_t* out, size_t capacity, int32_t a, const char16_t* text);
void FormatCountUnit30(char16_t* out, size_t capacity, int32_t a);

// Colour n of the 84-entry table (0xRRGGBBAA) as four floats 0..255; any other index (taken
// as unsigned) reads colour 83.
void GetPaletteColor(float* out4, int32_t index);
uint32_t PaletteColorWord(int32_t index);
// Text n of system message table 3.
const char16_t* GetCommonText(int32_t n);
