/*
 * Keeps text as a grid of character cells and turns it into textured sprites, one font slot at a
 * time. Print walks Shift-JIS text with inline format codes, writes cells at the pen (line,
 * column) and gives each glyph an index to a style record interned in the shared VokText. That
 * index is a reference, so code that wipes cells has to release it first. Draw has BuildVertices
 * lay out the grid for each slot that has a font, and the same walk ages the cells for typing and
 * effects. When the cells have run their time and kKeepBuffers is set, the sprites are cached and
 * reused until the text, grid or modulation changes. Without a grid from SetBufferSize, printing,
 * measuring and drawing return early.
 */
#include "tarn/vok/VokTextBox.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/sv/texture/SvFont.h"
#include "tarn/vok/VokGlyphScratch.h"
#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokParts.h"
#include "tarn/vok/VokText.h"
#include "tarn/vok/VokTextEffect.h"
#include "tarn/vok/VokTextPart.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

// Frees a block of the game heap (null: nothing).
void freeBlock(void* p) {
    if (p)
        YqFree(p);
}

}  // namespace

namespace {

// Fields are time, code, an unnamed zero here, and style. Code 0 ends the whole text, code 10 ends
// one line, and style -1 means that no style reference is held.
constexpr VokTextCell kEmpty = {0.0f, 0, 0, -1};
constexpr VokTextCell kLineEnd = {0.0f, 10, 0, -1};

// Sprites per glyph and the decoration offsets ((i - 1, j - 1) of the 3 x 3 mask) by type.
struct Decoration {
    // Must equal count + 1, the decorations plus the glyph itself. Printing sizes the vertex
    // buffer from sprites while BuildVertices loops over count, so a mismatch would overflow or
    // waste the buffer. Type 2, for example, has 8 offsets and 9 sprites.
    int sprites;
    int count;
    int8_t offsets[8][2];
};
// Indexed by decoration type. The offsets are unit steps that BuildVertices multiplies by the
// style's decorationOffset, so {1, 1} with an offset of 2 puts a copy 2 right and 2 down.
constexpr Decoration kDecorations[6] = {
    {1, 0, {}},
    {2, 1, {{1, 1}}},
    {9, 8, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
    {5, 4, {{0, -1}, {-1, 0}, {1, 0}, {0, 1}}},
    {2, 1, {{0, 1}}},
    {5, 4, {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
};

// Types outside 0 to 5 count as type 0, a plain glyph. Printing and drawing both look types up
// here, which keeps their sprite counts in step.
const Decoration& decorationOf(int type) {
    return kDecorations[type >= 0 && type < 6 ? type : 0];
}

// First byte of a two-byte Shift-JIS character. Bytes 0xA0 to 0xDF match neither this test nor
// isSingle, so Print skips them.
bool isLead(uint8_t c) {
    return (c >= 0x81 && c <= 0x9F) || c >= 0xE0;
}

// Printable ASCII, space included. Codes 0, 9 and 10 lie outside this range, which leaves them
// free as markers inside cells.
bool isSingle(uint8_t c) {
    return c >= 0x20 && c <= 0x7E;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// Steps over one optional ":" that closes a format code. It lets a digit follow a number as text:
// "@FS20:5" sets size 20 and prints "5", while "@FS205" sets size 205.
const char* colon(const char* p) {
    return *p == ':' ? p + 1 : p;
}

// A decimal number with an optional "-" and ".": at least one digit.
bool parseNumber(const char*& p, float* out) {
    // Work goes on in a copy, and p moves only on success, so a caller can still print the
    // characters of a malformed number.
    const char* q = p;
    bool negative = false;
    if (*q == '-') {
        negative = true;
        ++q;
    }
    double v = 0.0;
    int digits = 0;
    while (*q >= '0' && *q <= '9') {
        v = v * 10.0 + (*q - '0');
        ++q;
        ++digits;
    }
    // Digits on either side of the point are enough: ".5" and "5." both parse, a lone "." or "-"
    // does not. "-1.5" gathers 1, then adds 5 * 0.1, and the sign is applied last.
    if (*q == '.') {
        ++q;
        double scale = 0.1;
        while (*q >= '0' && *q <= '9') {
            v += (*q - '0') * scale;
            scale *= 0.1;
            ++q;
            ++digits;
        }
    }
    if (!digits)
        return false;
    *out = float(negative ? -v : v);
    p = q;
    return true;
}

// n numbers separated by commas.
bool parseNumbers(const char*& p, int n, float* out) {
    // All n numbers must parse or p stays where it was. The entries of out before the failing one
    // have been overwritten by then, so callers must ignore out on failure.
    const char* q = p;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            if (*q != ',')
                return false;
            ++q;
        }
        if (!parseNumber(q, &out[i]))
            return false;
    }
    p = q;
    return true;
}

// Hexadecimal, 1 to 8 digits.
bool parseColour(const char*& p, uint32_t* out) {
    // Digits are shifted in from the right, so a shorter number leaves the top bits zero: "336699"
    // has alpha 0. A ninth hex digit is not consumed and stays in the text.
    const char* q = p;
    uint32_t v = 0;
    int digits = 0;
    while (digits < 8) {
        const char c = *q;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        v = v << 4 | uint32_t(d);
        ++q;
        ++digits;
    }
    if (!digits)
        return false;
    *out = v;
    p = q;
    return true;
}

// 0xAARRGGBB as written to 0xAABBGGRR as stored.
uint32_t swapRedBlue(uint32_t c) {
    // Alpha and green stay in place while the outer two bytes trade places: 0xFF336699 becomes
    // 0xFF996633.
    return (c & 0xff00ff00u) | (c & 0xffu) << 16 | (c >> 16 & 0xffu);
}

// Replaces the alpha instead of scaling it, so a colour's own alpha has no effect during a reveal.
// Progress 0.2 gives 51, or 0x33.
uint32_t withAlpha(uint32_t c, float progress) {
    return (c & 0x00ffffffu) | uint32_t(VokTruncToInt(progress * 255.0f) & 0xff) << 24;
}

}  // namespace

// A failed allocation leaves a box without a grid, but it is still linked to VokText.
VokTextBox::VokTextBox(int cols, int rows) {
    SetBufferSize(cols, rows);
    if (VokText* t = VokText::GetInstance())
        t->LinkBox(this);
    // Four raw bytes without a terminating zero; the destructor overwrites them with "DEAD".
    std::memcpy(tag, "TEXT", 4);
}

// Styles are released before the cell block is freed, because the references are stored in the
// cells. The box then takes itself out of VokText and its part, so neither keeps a pointer to it.
VokTextBox::~VokTextBox() {
    releaseCells();
    freeBlock(cells);
    freeBlock(lineRecords);
    cells = nullptr;
    lineRecords = nullptr;
    if (VokText* t = VokText::GetInstance())
        t->UnlinkBox(this);
    if (part)
        part->RemoveBox(this);
    DestroyBuffers();
    SetEndList(nullptr);
    std::memcpy(tag, "DEAD", 4);
}

// Gives back the style references of the whole grid. It walks the block flat rather than through
// lineRecords, since scrolling changes which line owns which run of cells.
void VokTextBox::releaseCells() {
    VokText* t = VokText::GetInstance();
    if (!cells)
        return;
    const int n = lines * (columns + 1);
    for (int i = 0; i < n; ++i) {
        if (t && cells[i].style >= 0)
            t->ReleaseStyle(cells[i].style);
        // Marks the reference as given back, so a second call releases nothing twice.
        cells[i].style = -1;
    }
}

// Replaces the grid and loses its text. Returns 1 on success; on 0 the box has no grid and its
// counts are zero.
int VokTextBox::SetBufferSize(int cols, int rows) {
    // Must run while columns and lines still describe the old grid, as they set how many cells are
    // visited.
    releaseCells();
    freeBlock(cells);
    freeBlock(lineRecords);
    cells = nullptr;
    lineRecords = nullptr;
    columns = lines = 0;
    line = column = 0;
    singleTotal = doubleTotal = 0;
    DestroyBuffers();
    // Counts are 16-bit: a line holds at most 0x7FFF cells.
    if (cols < 1 || rows < 1 || cols > 0x7FFF || rows > 0x7FFF)
        return 0;
    // Each line has one cell more than its columns, kept for a line end: 20 columns by 3 lines
    // take 63 cells. The product is formed in 64 bits because the allocator takes a 32-bit size.
    const uint64_t cellBytes = uint64_t(rows) * uint64_t(cols + 1) * sizeof(VokTextCell);
    const uint64_t lineBytes = uint64_t(rows) * sizeof(VokTextLine);
    if (cellBytes <= 0xFFFFFFF0u && lineBytes <= 0xFFFFFFF0u) {
        cells = static_cast<VokTextCell*>(YqAllocAlign(uint32_t(cellBytes), 16));
        lineRecords = static_cast<VokTextLine*>(YqAllocAlign(uint32_t(lineBytes), 16));
    }
    // Either allocation may have failed alone, so both are freed and cleared together. The rest of
    // the class relies on cells and lineRecords being both set or both null.
    if (!cells || !lineRecords) {
        freeBlock(cells);
        freeBlock(lineRecords);
        cells = nullptr;
        lineRecords = nullptr;
        ErrorDialogPrintf(8300, "VokText: heap alloc failed.");
        return 0;
    }
    // The counts are set only once both blocks exist, so loops over lines do nothing on a box
    // without a grid.
    columns = cols;
    lines = rows;
    for (int l = 0; l < rows; ++l) {
        VokTextLine& r = lineRecords[l];
        // Each line starts out with its own run of cols + 1 cells. newLine later passes these
        // pointers around, so a cell must be reached through its line record and not by computing
        // line * (columns + 1).
        r.cells = cells + size_t(l) * size_t(cols + 1);
        for (int c = 0; c < cols; ++c)
            r.cells[c] = kEmpty;
        r.cells[cols] = kLineEnd;
        r.spacing = lineSpacing;
        r.height = lineHeight;
        r.align = lineAlign;
        r.doubleCount = r.singleCount = r.doubleQuads = r.singleQuads = 0;
    }
    return 1;
}

// Empties the text and moves the pen home, but keeps the grid and the current size, colour,
// spacing and effect settings. Text printed afterwards continues in the same style.
void VokTextBox::Clear() {
    // Has to come before the cells are overwritten, or their style indices would be lost without
    // being released.
    releaseCells();
    for (int l = 0; l < lines; ++l) {
        VokTextLine& r = lineRecords[l];
        for (int c = 0; c < columns; ++c)
            r.cells[c] = kEmpty;
        r.cells[columns] = kLineEnd;
        r.doubleCount = r.singleCount = r.doubleQuads = r.singleQuads = 0;
    }
    line = column = 0;
    singleTotal = doubleTotal = 0;
    typingClock = 0.0f;
    textTime = 0.0f;
    DestroyBuffers();
    flags &= ~kSettled;
}

void VokTextBox::DestroyBuffers() {
    ReleaseCachedGlyphs();
}

// Column index columns is accepted too; it is the extra line-end cell. Other positions outside the
// grid, or a box without one, give null.
const VokTextCell* VokTextBox::Cell(int l, int c) const {
    if (!cells || l < 0 || l >= lines || c < 0 || c > columns)
        return nullptr;
    return &lineRecords[l].cells[c];
}

// Sets both the default for lines started later and the line under the pen. Lines already finished
// keep their own height; spacing and alignment work the same way.
void VokTextBox::SetLineHeight(float v) {
    lineHeight = v;
    if (lineRecords)
        lineRecords[line].height = v;
}

void VokTextBox::SetLineSpacing(float v) {
    lineSpacing = v;
    if (lineRecords)
        lineRecords[line].spacing = v;
}

void VokTextBox::SetLineAlign(int v) {
    lineAlign = int16_t(v);
    if (lineRecords)
        lineRecords[line].align = int16_t(v);
}

// The box holds one counted reference to the list. Word 2 of the block is the count, and the
// holder that brings it to zero frees the block with YqFree.
void VokTextBox::SetEndList(uint32_t* list) {
    if (endList) {
        auto* old = const_cast<uint32_t*>(endList);
        if (--old[2] == 0)
            freeBlock(old);
    }
    endList = list;
    if (list)
        ++list[2];
}

// Copies the box's line settings to the line under the pen. Print runs it at every step, so a new
// line picks them up even when it is a scrolled one that still carries the first line's values.
void VokTextBox::syncLine() {
    VokTextLine& r = lineRecords[line];
    r.align = lineAlign;
    r.spacing = lineSpacing;
    r.height = lineHeight;
}

// Packs the current settings into a style record, interns it and returns its index. The caller
// stores the index in a cell, which then owns the reference. Without a VokText the result is -1.
int VokTextBox::styleNow(uint32_t code, float sizeNow) {
    VokText* t = VokText::GetInstance();
    if (!t)
        return -1;
    VokTextStyle s;
    // Clears padding bytes as well, so that equal settings start from identical bytes.
    std::memset(&s, 0, sizeof s);
    s.size = sizeNow;
    s.spacing = spacing;
    s.colour = colour;
    s.verticalAlign = uint8_t(verticalAlign);
    s.decorationType = uint8_t(decorationType);
    s.fontSlot = uint8_t(fontSlot);
    s.effectKind = uint8_t(effectKind);
    std::memcpy(s.effectParams, effectParams, sizeof effectParams);
    s.effectTime = effectTime;
    s.decorationOffset = decorationOffset;
    s.decorationColour = decorationColour;
    // Comes last because GlyphAdvance is handed the record with the other settings already filled
    // in. The advance depends on the character, so two glyphs of the same settings may still need
    // different records.
    s.advance = t->GlyphAdvance(&s, code, fontSlot, sizeNow);
    return t->InternStyle(s);
}

// Moves the pen one cell on and marks the new position as end of text. The cell under the pen thus
// holds no style reference, and newLine can overwrite it freely.
void VokTextBox::stepColumn() {
    ++column;
    // The extra cell at the column count keeps its line end.
    if (column < columns)
        lineRecords[line].cells[column] = kEmpty;
}

// Ends the line at the pen and goes to the next one. "AB" in a box of 4 columns leaves the codes
// A, B, 10, 0, 10.
void VokTextBox::newLine() {
    VokTextLine* r = &lineRecords[line];
    if (column <= columns)
        r->cells[column] = kLineEnd;
    column = 0;
    ++line;
    if (line < lines)
        return;
    // The grid scrolls by one line: the first line's cells become the new last line.
    line = lines - 1;
    // A copy is needed because the memmove below overwrites record 0. It keeps the pointer to the
    // first line's cells, which are reused for the last line without moving any cell data.
    VokTextLine first = lineRecords[0];
    // The line's sprites leave the totals, or GetCapacity would grow with text that has scrolled
    // away.
    singleTotal = uint16_t(singleTotal - first.singleQuads);
    doubleTotal = uint16_t(doubleTotal - first.doubleQuads);
    VokText* t = VokText::GetInstance();
    // Includes the extra cell at index columns; cells without a style hold -1 and are passed over.
    for (int c = 0; c <= columns; ++c)
        if (t && first.cells[c].style >= 0)
            t->ReleaseStyle(first.cells[c].style);
    std::memmove(static_cast<void*>(&lineRecords[0]), &lineRecords[1],
                 sizeof(VokTextLine) * size_t(lines - 1));
    for (int c = 0; c < columns; ++c)
        first.cells[c] = kEmpty;
    first.cells[columns] = kLineEnd;
    first.doubleCount = first.singleCount = first.doubleQuads = first.singleQuads = 0;
    lineRecords[lines - 1] = first;
}

// Expects column < columns, which Print ensures before it reaches any printing or format code.
void VokTextBox::putChar(uint8_t code) {
    VokTextLine& r = lineRecords[line];
    const int sprites = decorationOf(decorationType).sprites;
    r.cells[column] = {typingClock, code, 0, int16_t(styleNow(code, size))};
    // Each glyph starts its clock one interval further back, which produces the typing delay. With
    // an interval of 0.1 three glyphs start at 0, -0.1 and -0.2, and drawing adds frame time until
    // each passes zero.
    typingClock -= typingInterval;
    ++r.singleCount;
    // Counts sprites, not glyphs: one glyph with decoration type 2 adds 9. The totals must cover
    // whatever BuildVertices writes.
    r.singleQuads = uint16_t(r.singleQuads + sprites);
    singleTotal = uint16_t(singleTotal + sprites);
    stepColumn();
}

// Needs two free columns on the line. The lead cell holds the style reference; the trail cell
// keeps -1, so the pair is released once.
void VokTextBox::putDouble(uint8_t lead, uint8_t trail) {
    VokTextLine& r = lineRecords[line];
    const uint32_t code = uint32_t(lead) << 8 | trail;
    // 0x829F to 0x8396 spans the Shift-JIS hiragana and katakana, which may have a size of their
    // own once a "K" code has set kKanaSize.
    const float sizeNow = (flags & kKanaSize) && code >= 0x829F && code <= 0x8396 ? kanaSize : size;
    const int sprites = decorationOf(decorationType).sprites;
    r.cells[column] = {typingClock, lead, 0, int16_t(styleNow(code, sizeNow))};
    ++column;
    r.cells[column] = {typingClock, trail, 0, -1};
    typingClock -= typingInterval;
    ++r.doubleCount;
    r.doubleQuads = uint16_t(r.doubleQuads + sprites);
    doubleTotal = uint16_t(doubleTotal + sprites);
    stepColumn();
}

// Appends at the pen; a later call goes on where this one stopped. Each turn of the loop handles
// one character or code, or wraps the line and looks at the same character again.
void VokTextBox::Print(const char* text) {
    if (!cells || !text)
        return;
    // Kept sprites no longer show the text.
    flags &= ~kSettled;
    DestroyBuffers();
    if (part)
        part->DropCache();
    const char* p = text;
    static bool s_unsupportedLogged = false;
    while (true) {
        if (VokText* t = VokText::GetInstance())
            t->MarkDirty();
        syncLine();
        const auto c = uint8_t(*p);
        // Wraps before looking at the character, so the code below can rely on a free cell. A "\n"
        // is exempt, because it ends the full line itself and would otherwise leave a blank one.
        // The terminating zero is not exempt: "abc" in 3 columns ends with the pen at the start of
        // the next line.
        if (column >= columns && c != '\n') {
            newLine();
            continue;
        }
        if (c == 0) {
            lineRecords[line].cells[column] = kEmpty;
            return;
        }
        if (c == '\r') {
            // "\r\n" counts as one break, made by the "\n"; a lone "\r" breaks the line itself.
            if (p[1] != '\n')
                newLine();
            ++p;
            continue;
        }
        if (c == '\n') {
            newLine();
            ++p;
            continue;
        }
        // With kRaw set, "//", "@" and "\" are printed as ordinary characters.
        if (!(flags & kRaw)) {
            if (c == '/' && p[1] == '/') {
                newLine();
                p += 2;
                continue;
            }
            if (c == '@' || c == '\\') {
                p = formatCode(p + 1);
                continue;
            }
        }
        if (isSingle(c)) {
            putChar(c);
            ++p;
            continue;
        }
        if (isLead(c)) {
            // A lead byte just before the end has no trail: it is dropped.
            if (p[1] == 0) {
                // Only the lead is skipped, so that the next turn still sees the terminating zero.
                ++p;
                continue;
            }
            // Must be tested before the wrap below, which would repeat forever in a box where two
            // free columns can't occur.
            if (columns < 2) {
                ++p;  // a box one column wide cannot hold it
                if (*p)
                    ++p;
                continue;
            }
            // A double that doesn't fit goes whole to the next line, and the spare column gets the
            // line end.
            if (columns - column < 2) {
                newLine();
                continue;
            }
            putDouble(c, uint8_t(p[1]));
            p += 2;
            continue;
        }
        // Reported once per run of the program, since the flag is static and shared by all boxes.
        if (!s_unsupportedLogged) {
            YqPrintf("[VokText] byte %02X is not printed\n", c);
            s_unsupportedLogged = true;
        }
        ++p;
    }
}

// p points after the "@" or "\"; answers where printing goes on.
const char* VokTextBox::formatCode(const char* p) {
    // Codes ignore case. If the text ends right after the "@", c0 is 0 and the default case
    // returns p, so Print meets the terminating zero.
    const char c0 = upper(p[0]);
    // A doubled "@@" or "\\", or "@/", prints the second character itself.
    if (p[0] == '@' || p[0] == '/' || p[0] == '\\') {
        putChar(uint8_t(p[0]));
        return p + 1;
    }
    float v[3] = {};
    uint32_t col = 0;
    // Logs the error and goes on right behind the code's letters, so a malformed argument shows up
    // as printed text.
    auto bad = [](const char* after) {
        YqPrintf("[ERR] Text Format\n");
        return after;
    };
    // Reads n parameters and makes the effect current for the glyphs that follow; cells already
    // printed keep their style. Settings change only when all numbers parse, and unused parameters
    // become 0.
    auto effect = [&](int kind, int n, const char* args) {
        const char* q = args;
        if (!parseNumbers(q, n, v))
            return bad(args);
        effectKind = kind;
        for (int i = 0; i < 3; ++i)
            effectParams[i] = i < n ? v[i] : 0.0f;
        effectTime = 0.0f;
        noEffects = 0;
        flags |= kEffects | kEffects2;
        return colon(q);
    };
    // A code of one number: `set` takes it.
    auto number = [&](const char* args, auto set) {
        const char* q = args;
        if (!parseNumber(q, &v[0]))
            return bad(args);
        set(v[0]);
        return colon(q);
    };
    switch (c0) {
        case 'N':
            newLine();
            return colon(p + 1);
        case 'X':
            Clear();
            return colon(p + 1);
        // Stores a tab as a cell with code 9, whose style carries the target position in its
        // advance field. The rest of that style is zero.
        case 'T': {
            const char* q = p + 1;
            if (!parseNumber(q, &v[0]))
                return bad(p + 1);
            VokTextLine& r = lineRecords[line];
            int16_t style = -1;
            if (VokText* t = VokText::GetInstance()) {
                VokTextStyle s;
                std::memset(&s, 0, sizeof s);
                s.advance = v[0];
                style = int16_t(t->InternStyle(s));
            }
            r.cells[column] = {typingClock, 9, 0, style};
            stepColumn();
            return colon(q);
        }
        case 'F': {
            const char* a = p + 2;
            switch (upper(p[1])) {
                case 'S':
                    if (upper(*a) == 'I') {
                        size = 12.0f;
                        return colon(a + 1);
                    }
                    return number(a, [&](float x) { size = x; });
                case 'K':
                    return number(a, [&](float x) {
                        kanaSize = x;
                        flags |= kKanaSize;
                    });
                case 'C':
                    // "I" is not a hex digit, so "@FCI" can't be mistaken for a colour; it resets
                    // to opaque white.
                    if (upper(*a) == 'I') {
                        colour = 0xffffffffu;
                        return colon(a + 1);
                    }
                    if (!parseColour(a, &col))
                        return bad(p + 2);
                    colour = swapRedBlue(col);
                    return colon(a);
                case 'A':
                    return number(a, [&](float x) { verticalAlign = uint8_t(VokTruncToInt(x)); });
                case 'F':
                    return number(a, [&](float x) { fontSlot = uint8_t(VokTruncToInt(x)); });
                case 'M':
                    return number(a, [&](float x) { spacing = x; });
                default:
                    // An unknown second letter is left in the text: "@FZ" prints "Z".
                    return p + 1;
            }
        }
        case 'D': {
            const char* a = p + 2;
            switch (upper(p[1])) {
                case 'B':
                    return number(a, [&](float x) { decorationOffset = x; });
                case 'C':
                    if (!parseColour(a, &col))
                        return bad(p + 2);
                    decorationColour = swapRedBlue(col);
                    return colon(a);
                case 'T':
                    return number(a, [&](float x) { decorationType = uint8_t(VokTruncToInt(x)); });
                default:
                    return p + 1;
            }
        }
        case 'L': {
            const char* a = p + 2;
            switch (upper(p[1])) {
                case 'L':
                    return number(a, [&](float x) { SetLineHeight(x); });
                case 'M':
                    return number(a, [&](float x) { SetLineSpacing(x); });
                case 'T':
                    return number(a, [&](float x) { SetLineAlign(int16_t(VokTruncToInt(x))); });
                default:
                    return p + 1;
            }
        }
        case 'A': {
            switch (upper(p[1])) {
                case 'R':
                    return effect(1, 3, p + 2);
                case 'V':
                    return effect(2, 1, p + 2);
                case 'S':
                    switch (upper(p[2])) {
                        case 'C':
                            return effect(3, 2, p + 3);
                        case 'T':
                            return effect(4, 2, p + 3);
                        case 'P':
                            return effect(5, 3, p + 3);
                        default:
                            return p + 2;
                    }
                case 'T':
                    switch (upper(p[2])) {
                        case 'N':
                            return effect(6, 1, p + 3);
                        case 'F':
                            return effect(7, 1, p + 3);
                        default:
                            return p + 2;
                    }
                default:
                    // An unknown letter after "@A" is dropped (the end of the text is not).
                    return p[1] ? p + 2 : p + 1;
            }
        }
        default:
            return p;
    }
}

// Sums advance and spacing over the line's glyphs without the spacing after the last. Three glyphs
// of advance 10 and spacing 2 give 36 - 2 = 34. Tab cells add nothing.
float VokTextBox::GetLineWidth(int l) const {
    VokText* t = VokText::GetInstance();
    if (!t || !cells || l < 0 || l >= lines)
        return 0.0f;
    const VokTextLine& r = lineRecords[l];
    const bool vertical = (flags & kVertical) != 0;
    float w = 0.0f, lastSpacing = 0.0f, lastAdvance = 0.0f, spacingBefore = 0.0f;
    int lastAt = -1;
    int glyphs = 0;
    for (int c = 0; c < columns; ++c) {
        const uint8_t code = r.cells[c].code;
        if (code == 0 || code == 10)
            break;
        // The trail byte may look like a printable character, so pairs are recognised at the lead
        // and skipped as a unit.
        const bool dbl = isLead(code) && c + 1 < columns;
        if (!dbl && !isSingle(code))
            continue;
        const VokTextStyle& s = t->GetStyle(r.cells[c].style);
        spacingBefore = lastSpacing;
        // Vertical text advances by glyph size, just as BuildVertices does; the two must agree or
        // aligned lines would shift.
        lastAdvance = vertical ? s.size : s.advance;
        lastSpacing = s.spacing;
        w += lastAdvance + lastSpacing;
        lastAt = c;
        ++glyphs;
        if (dbl)
            ++c;
    }
    if (!glyphs)
        return 0.0f;
    w -= lastSpacing;
    // A last glyph found in the end list doesn't count towards the width, so it hangs over when
    // the line is aligned. The line of 34 above loses 10 + 2 and measures 22; a line of that one
    // glyph measures 0.
    if ((flags & kTrimEnd) && endList) {
        const uint8_t a = r.cells[lastAt].code;
        const uint8_t b = isLead(a) ? r.cells[lastAt + 1].code : 0;
        // The characters start after the three header words and end with a zero byte.
        const auto* list = reinterpret_cast<const uint8_t*>(endList + 3);
        for (const uint8_t* q = list; *q;) {
            const bool two = isLead(*q) && q[1];
            const bool match = two ? (q[0] == a && q[1] == b) : (!isLead(a) && q[0] == a);
            if (match) {
                w -= lastAdvance + (glyphs > 1 ? spacingBefore : 0.0f);
                break;
            }
            // Steps by whole characters, so a trail byte in the list isn't compared as a single
            // one.
            q += two ? 2 : 1;
        }
    }
    return w;
}

float VokTextBox::GetWidth() const {
    float w = 0.0f;
    for (int l = 0; l < lines; ++l) {
        const float lw = GetLineWidth(l);
        if (lw > w)
            w = lw;
    }
    return w;
}

// Measures up to the pen, without spacing after the last used line. With height 20 and spacing 4,
// two full lines and the pen at the start of the third give 48 - 4 = 44; one glyph on the third
// gives 68.
float VokTextBox::GetHeight() const {
    if (!cells)
        return 0.0f;
    float h = 0.0f;
    for (int l = 0; l < line; ++l)
        h += lineRecords[l].height + lineRecords[l].spacing;
    if (column != 0)
        return h + lineRecords[line].height;
    return line > 0 ? h - lineRecords[line - 1].spacing : 0.0f;
}

// In vertices, two per sprite. One capacity limits both the single and the double array, so the
// larger total decides: 10 and 27 sprites give 54.
int VokTextBox::GetCapacity() const {
    return 2 * (singleTotal > doubleTotal ? singleTotal : doubleTotal);
}

// The first effect parameter acts as the time a cell must reach. With 0.5 and a start of -0.1, a
// cell needs 0.6 of frame time; with no effect it still has to climb to 0.
bool VokTextBox::IsFinished() const {
    if (!cells || noEffects)
        return true;
    VokText* t = VokText::GetInstance();
    if (!t)
        return true;
    const int n = lines * (columns + 1);
    for (int i = 0; i < n; ++i)
        if (cells[i].style >= 0 && cells[i].time < t->GetStyle(cells[i].style).effectParams[0])
            return false;
    return true;
}

void VokTextBox::SetColour(uint32_t m) {
    modulation = m;
    // Kept sprites carry the old modulation: they are built again at the next draw.
    if (m != appliedModulation && (flags & kSettled)) {
        DestroyBuffers();
        if (part)
            part->DropCache();
    }
}

// Lays out the whole grid but writes only the glyphs of one font slot. Returns 0 when it gives up
// early; sprites written up to then stay in out.
int VokTextBox::BuildVertices(int slot, VokGlyphArrays* out, float frameTime) {
    VokText* t = VokText::GetInstance();
    SvFont* font = t ? t->GetFont(slot) : nullptr;
    if (!font || !cells)
        return 1;
    if (IsFinished())
        flags |= kSettled;
    const bool vertical = (flags & kVertical) != 0;
    const float extent = vertical ? height : width;
    float lineTop = 0.0f, lineEnd = 0.0f;
    int glyphIndex = 0;
    for (int l = 0; l < lines; ++l) {
        if (revealActive && l > revealLine)
            break;
        VokTextLine& r = lineRecords[l];
        float pen;
        switch (r.align) {
            case 0:
                pen = 0.0f;
                break;
            case 1:
                pen = (extent - GetLineWidth(l)) * 0.5f;
                break;
            case 2:
                pen = extent - GetLineWidth(l);
                break;
            default:
                pen = r.align > 2 ? lineEnd : 0.0f;
                break;
        }
        const bool revealing = revealActive && l == revealLine;
        for (int c = 0; c < columns;) {
            VokTextCell& cell = r.cells[c];
            // End of the text, so the later lines aren't visited. The reveal is advanced here as
            // well, because the code after the loop is skipped.
            if (cell.code == 0) {
                if (revealActive) {
                    revealProgress += revealSpeed;
                    if (revealProgress >= 1.0f) {
                        revealProgress = 0.0f;
                        ++revealLine;
                        revealActive = 0;
                    }
                }
                return 1;
            }
            if (cell.code == 10)
                break;
            if (cell.code == 9) {
                // An absolute position along the line: it replaces the pen, including any offset
                // from alignment.
                pen = t->GetStyle(cell.style).advance;
                ++c;
                continue;
            }
            const bool dbl = isLead(cell.code) && c + 1 < columns;
            if (!dbl && !isSingle(cell.code)) {
                ++c;
                continue;
            }
            if (cell.style < 0) {
                YqPrintf("[VokText] Can't Get Info!\n");
                break;
            }
            const VokTextStyle& s = t->GetStyle(cell.style);
            const float advance = vertical ? s.size : s.advance;
            const int step = dbl ? 2 : 1;
            // Glyphs of other slots still move the pen, so every pass arrives at the same
            // positions.
            if (s.fontSlot != slot) {
                pen += advance + s.spacing;
                c += step;
                continue;
            }
            SvGlyphRect rect{};
            SvTextureSurface* tex;
            if (dbl) {
                const uint32_t code = uint32_t(cell.code) << 8 | r.cells[c + 1].code;
                tex = font->GetSjisGlyph(&rect, code);
                if (!tex) {
                    ErrorDialogPrintf(8202, "%X can't disp.", code);
                    cell.code = 0x81;
                    r.cells[c + 1].code = 0x7E;
                    tex = font->GetSjisGlyph(&rect, 0x817E);
                    if (!tex) {
                        t->MarkDirty();
                        return 0;
                    }
                }
            } else {
                tex = font->GetAsciiGlyph(&rect, cell.code);
                if (!tex) {
                    ErrorDialogPrintf(8202, "%X can't disp.", cell.code);
                    cell.code = 'X';
                    tex = font->GetAsciiGlyph(&rect, 'X');
                }
                if (!tex) {
                    pen += advance + s.spacing;
                    c += step;
                    continue;
                }
            }
            // The first glyph of each kind fixes its texture for this pass, since an array is
            // drawn with a single surface. A glyph from any other surface ends the pass.
            SvTextureSurface*& fixed = dbl ? out->doubleTexture : out->singleTexture;
            if (!fixed)
                fixed = tex;
            if (tex != out->singleTexture && tex != out->doubleTexture) {
                YqPrintf("[ERR] Font Texture Surface Error\n");
                return 0;
            }
            // In a line of height 24 a glyph of size 16 is moved by 4 when centred and by 8 at the
            // far edge.
            const float vOffset = s.verticalAlign == 1   ? (r.height - s.size) * 0.5f
                                  : s.verticalAlign == 2 ? r.height - s.size
                                                         : 0.0f;
            uint32_t tc = s.colour, dc = s.decorationColour;
            VokTextEffect* fx = t->GetEffect(s.effectKind);
            if ((flags & kEffects) && fx)
                fx->Colour(glyphIndex, s.effectParams, &tc, &dc, textTime, cell.time);
            if (revealing) {
                tc = withAlpha(tc, revealProgress);
                dc = withAlpha(dc, revealProgress);
            }
            const Decoration& deco = decorationOf(s.decorationType);
            SvTexturedVertex* array = dbl ? out->dbl : out->single;
            int& count = dbl ? out->doubleCount : out->singleCount;
            // Decorations come first and the glyph last, so that it is drawn over them.
            for (int k = 0; k <= deco.count; ++k) {
                if (out->capacity - count < 2) {
                    YqPrintf(dbl ? "[ERR] VokText : Buffer Overflow(Sjis)!\n"
                                 : "[ERR] VokText : Buffer Overflow(Ascii)!\n");
                    return 0;
                }
                const bool glyph = k == deco.count;
                const float ox = glyph ? 0.0f : deco.offsets[k][0] * s.decorationOffset;
                const float oy = glyph ? 0.0f : deco.offsets[k][1] * s.decorationOffset;
                float x, y;
                if (vertical) {
                    // Vertical lines run from the right edge to the left. The advance is
                    // subtracted because x is the sprite's left side: width 100 and advance 16 put
                    // the first line's glyphs at 84.
                    x = originX + width - lineTop - vOffset - s.advance + ox;
                    y = originY + pen + oy;
                } else {
                    x = originX + pen + ox;
                    y = originY + lineTop + vOffset + oy;
                }
                float w = s.advance, h = s.size;
                if (fx &&
                    !fx->Geometry(glyphIndex, s.effectParams, &x, &y, &w, &h, textTime, cell.time))
                    continue;
                uint32_t colourNow = glyph ? tc : dc;
                if (modulation != 0xffffffffu)
                    colourNow = VokParts::Modulate(modulation, colourNow);
                float u0 = rect.left, v0 = rect.top, u1 = rect.right, v1 = rect.bottom;
                if (flags & kClip) {
                    // Scrolling moves the text while the view rectangle stays at the origin.
                    // Sprites fully outside or without area are dropped first, which also rules
                    // out a division by zero below.
                    x -= scrollX;
                    y -= scrollY;
                    const float l0 = originX, t0 = originY;
                    const float r0 = originX + viewWidth, b0 = originY + viewHeight;
                    if (x >= r0 || y >= b0 || x + w <= l0 || y + h <= t0 || w <= 0.0f || h <= 0.0f)
                        continue;
                    if (x < l0) {
                        // Texture edges are cut in proportion, using w before it shrinks. A sprite
                        // 16 wide that starts 4 left of the view loses a quarter of its texture
                        // width and becomes 12 wide.
                        u0 += (u1 - u0) * (l0 - x) / w;
                        w -= l0 - x;
                        x = l0;
                    }
                    if (y < t0) {
                        v0 += (v1 - v0) * (t0 - y) / h;
                        h -= t0 - y;
                        y = t0;
                    }
                    if (x + w > r0) {
                        u1 -= (u1 - u0) * (x + w - r0) / w;
                        w = r0 - x;
                    }
                    if (y + h > b0) {
                        v1 -= (v1 - v0) * (y + h - b0) / h;
                        h = b0 - y;
                    }
                }
                // A sprite is two opposite corners, left-top and right-bottom, matching the two
                // free vertices checked above.
                array[count++] = {u0, v0, colourNow, x, y, 0.0f};
                array[count++] = {u1, v1, colourNow, x + w, y + h, 0.0f};
            }
            if (fx)
                fx->newGlyph = 1;
            // Runs only in the pass of the glyph's own slot, so a cell ages by one frame per draw,
            // not once per font.
            cell.time += frameTime;
            pen += advance + s.spacing;
            c += step;
            ++glyphIndex;
        }
        lineEnd = pen;
        lineTop += r.height + r.spacing;
        if (revealing) {
            // A line fades in over several calls: a speed of 0.25 takes four before the next line
            // starts.
            revealProgress += revealSpeed;
            if (revealProgress >= 1.0f) {
                revealProgress = 0.0f;
                ++revealLine;
            }
            if (revealLine >= lines)
                revealActive = 0;
        }
    }
    return 1;
}

void VokTextBox::drawArrays(const VokGlyphArrays& a, bool runs, const SvMatrix* m) {
    // Runs hold 1024 vertices, or 512 sprites. The number must stay even, or a run would split the
    // two corners of a sprite.
    const int step = runs ? 1024 : 0x7FFFFFFF;
    struct Kind {
        SvTexturedVertex* v;
        int n;
        SvTextureSurface* tex;
    } kinds[2] = {{a.single, a.singleCount, a.singleTexture},
                  {a.dbl, a.doubleCount, a.doubleTexture}};
    for (const Kind& k : kinds)
        for (int at = 0; at < k.n; at += step) {
            const int n = k.n - at < step ? k.n - at : step;
            VokGfxSelectSurface(k.tex);
            VokGfxAddVertices(k.v + at, n, 2, m);
        }
}

void VokTextBox::Draw(int noBatch) {
    flags &= ~kDrawn;
    VokText* t = VokText::GetInstance();
    const float frameTime = VokFrameTime();
    // A box with zero modulation alpha isn't drawn and doesn't age either: typing and effects
    // stand still until it is visible again.
    if ((modulation >> 24) == 0 || !t || !cells)
        return;
    if (!noBatch)
        VokGfxBatchBegin(2);
    VokGfxSetKind(21);
    // A batch of the box's own takes the environment's matrix with its draw entry, so the
    // sprites go in untransformed; in a batch opened before, they carry the current matrix.
    const SvMatrix* m = noBatch ? VokGfxGetMatrix() : nullptr;
    const bool cached = HasCachedGlyphs();
    // The cached path skips BuildVertices, so cell times stop, while textTime below keeps running.
    if ((flags & kKeepBuffers) && (flags & kSettled) && cached) {
        DrawCachedGlyphs(m);
    } else {
        const VokGlyphScratch scratch(GetCapacity());
        if (scratch.IsReady()) {
            for (int s = 0; s < 8; ++s) {
                if (!t->GetFont(s))
                    continue;
                // Each slot gets its own descriptor, because BuildVertices records counts and
                // textures in it and these belong to one font.
                VokGlyphArrays a = scratch.Arrays();
                BuildVertices(s, &a, frameTime);
                if ((flags & kKeepBuffers) && (flags & kSettled)) {
                    CacheGlyphs(s, a);
                    // Remembered so that SetColour can tell whether the kept sprites still match.
                    appliedModulation = modulation;
                }
                drawArrays(a, true, m);
            }
        }
    }
    if (!noBatch)
        VokGfxBatchEnd();
    textTime += frameTime;
}
