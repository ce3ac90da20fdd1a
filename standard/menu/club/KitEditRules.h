#pragma once
// The kit designer's reading of a kit record as its 39 words: which word holds each of the
// nine design elements and eleven colour slots, the element's options and pages of ten, and
// the preview's turn by the analog stick. Words from save data are clamped where they are used
// (an element to its options and pages, a colour to the 84-colour palette).
#include <cstdint>

struct KitRecord;

constexpr int32_t kKitWords = 39;
constexpr int32_t kKitElements = 9;
constexpr int32_t kKitColourSlots = 11;

// Word n (0..38) of the record; 0 outside.
int32_t KitWord(const KitRecord& kit, int32_t n);
void SetKitWord(KitRecord& kit, int32_t n, int32_t value);

// The word of element e (0..8) and of colour slot s (0..10); -1 outside.
int32_t KitElementWord(int32_t e);
int32_t KitColourWord(int32_t s);
// Options of element e (60, 25, 20, 60, 7, 4, 3, 20, 2) and its pages of ten; 0 outside.
int32_t KitElementOptions(int32_t e);
int32_t KitElementPages(int32_t e);

// Element e's value clamped to its options, its page (value / 10) and its row on the page.
int32_t KitElementValue(const KitRecord& kit, int32_t e);
int32_t KitElementPage(const KitRecord& kit, int32_t e);
int32_t KitElementRow(const KitRecord& kit, int32_t e);
// Colour slot s clamped to 0..83, and its palette row.
int32_t KitColourValue(const KitRecord& kit, int32_t s);
int32_t KitColourPaletteRow(const KitRecord& kit, int32_t s);

// The preview's turn for the stick's x (-1..1) in a designer state: -50 below -0.5, +50 above
// 0.5, none between and none in state 4 (the colour palette).
int32_t KitPreviewTurn(int32_t state, float analogX);
