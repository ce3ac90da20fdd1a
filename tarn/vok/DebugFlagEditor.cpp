/*
 * Shows script flags as a scrolling grid on the debug screen, lets the pad retype one, and keeps a
 * list of watched flags that light up when they change. Each Step looks up the script handle
 * again, clears the text mirror, applies the pad, draws, and then updates the watches. Reads and
 * writes go through GetFlag and SetFlag, which use the handle of the chosen module when there is
 * one and the global flags otherwise. The set, its cursor and the scroll position are shared by
 * input and draw, so input must run first to keep the cursor in view.
 */
#include "tarn/vok/DebugFlagEditor.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "tarn/framework/KdSystem.h"
#include "tarn/script/vm/ScriptHandle.h"
#include "tarn/script/vm/ScriptParamManager.h"
#include "tarn/script/vm/ScriptSystem.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/vok/DebugIntItem.h"
#include "tarn/vok/DebugPad.h"
#include "tarn/vok/DebugSelectItem.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// The first editor constructed; later ones don't replace it, and only its own destructor clears
// it.
DebugFlagEditor* g_editor = nullptr;

constexpr uint32_t kWatchButton = 0x80;
constexpr uint32_t kModifier = 0x400;
constexpr int32_t kGridColumns = 16;
// Both times are in units of frameStep, which is 1.0 per update when there are no settings.
constexpr float kBlink = 15.0f;
constexpr float kHighlightTime = 60.0f;

// The values are column indices into kPalettes in colour.
enum Role { kNormal = 0, kDim = 1, kHighlight = 2, kError = 4 };

struct Layout {
    const char* header;
    const char* integer;
    const char* real;
    const char* placeholder;
    int32_t columns;
    int32_t rows;
};
// Indexed by width_ and then base_. Within an entry, header, values and placeholder print equally
// wide (4, 6 or 11 characters), which keeps the columns aligned; a changed format needs the others
// changed with it.
constexpr Layout kLayouts[3][2] = {
    {{"  +%X", "%4d", "%4f", " ???", 7, 8}, {"  +%X", "  %02X", "  %02X", "  ??", 7, 8}},
    {{"    +%X", "%6d", "%6f", " ?????", 5, 8}, {"    +%X", "  %04X", "  %04X", "  ????", 5, 8}},
    {{"         +%X", "%11d", "%11f", " ??????????", 3, 8},
     {"         +%X", "   %08X", "   %08X", "   ????????", 3, 8}}};

const char* const kSetNames[7] = {"SYSTEM ", "GAME   ", "METRICS", "METRICS DEFAULT",
                                  "WORK   ", "TEMP   ", "RESULT "};
const char* const kShortNames[7] = {"S", "G", "M", "MD", "W", "T", "R"};
const char* const kWidthNames[3] = {"8 BIT", "16 BIT", "32 BIT"};
const char* const kBaseNames[2] = {"DEC", "HEX"};
// Stored in falling order because Up steps backwards: from '1' it reaches '2', and from '0' it
// wraps round to '1' at the end. In the decimal ring, Up from '9' gives '.', then '-', then a
// space.
const char kHexRing[] = "0FEDCBA987654321";
const char kDecRing[] = " -.9876543210";

float frameStep() {
    const KdSettings* s = KdSystemGetSettings();
    return s ? s->GetFloat(kKdSettingTimeStep) : 1.0f;
}

}  // namespace

DebugFlagEditor::DebugFlagEditor(Task* parent) : Task(parent) {
    SetTag(YqMakeTag("AUFE"));
    if (!g_editor)
        g_editor = this;
    ClearFlags(kSkipDerivedA | kSkipDerivedB);
}

DebugFlagEditor::~DebugFlagEditor() {
    if (g_editor == this)
        g_editor = nullptr;
}

DebugFlagEditor* DebugFlagEditor::GetInstance() {
    return g_editor;
}

// The handle is looked up afresh rather than kept, since the process can end between updates. A
// null result switches GetFlag and SetFlag to the global flags.
void DebugFlagEditor::resolveLocal() {
    local_ = nullptr;
    ScriptSystem* system = GetScriptSystem();
    if (ScriptProcess* p = system ? system->FindProcess(moduleId_) : nullptr)
        local_ = system->GetInnermostHandle(p);
}

ScriptValue DebugFlagEditor::GetFlag(int32_t set, int32_t index) {
    if (local_)
        return local_->GetFlag(set, index);
    // Without a handle only sets 0 to 4 can be reached; TEMP and RESULT (5 and 6) need one.
    if (set < 0 || set > 4) {
        YqPrintError("DebugFlagEditor:flag type invalid\n");
        return ScriptValue::Int(0);
    }
    return GetScriptFlag(set, index);
}

void DebugFlagEditor::SetFlag(int32_t set, int32_t index, const ScriptValue& value) {
    if (local_) {
        local_->SetFlag(set, index, value);
        return;
    }
    if (set < 0 || set > 4) {
        YqPrintError("DebugFlagEditor:flag type invalid\n");
        return;
    }
    SetScriptFlag(set, index, value);
}

int32_t DebugFlagEditor::GetFlagCount(int32_t set) const {
    const ScriptParamManager* store = GetScriptParamManager();
    // No store or a negative count reads as an empty set, so callers can use the count as a loop
    // bound.
    return store ? std::max(store->GetFlagCount(set), 0) : 0;
}

int32_t DebugFlagEditor::rowCount() const {
    // Rounds up: 33 flags take 3 rows, the last with a single flag, and 0 flags take none.
    return (GetFlagCount(set_) + 15) / 16;
}

void DebugFlagEditor::DebugUpdateBegin() {
    if (!KdSystemGetDebugSwitch() || !DebugHasFocus("SCRIPT") || !IsVisible())
        return;
    DebugPadState pad;
    DebugReadPad(DebugGetDebugPad(), &pad);
    // The push and pop keep the size set here, and the colours print sets, from reaching other
    // debug text.
    SvPushPrintState();
    SvSetPrintSize(10);
    Step(pad);
    SvPopPrintState();
}

void DebugFlagEditor::DebugDrawBegin() {
    resolveLocal();
}

void DebugFlagEditor::Step(const DebugPadState& pad) {
    resolveLocal();
    column_ = row_ = widest_ = 0;
    std::memset(text_, 0, sizeof text_);
    std::memset(colour_, 0, sizeof colour_);
    input(pad);
    draw();
    // Must follow draw: draw compares each watch with its old value, which this call replaces.
    refreshWatches();
}

// Turns typed text into a value, for both the preview and commit. Leading spaces are skipped, but
// a space after the first other character fails. Decimal text with a dot gives a float and without
// one an integer, whatever the flag held before; floatBits matters only in hex, where the digits
// are then taken as the float's bit pattern. Text with no digits counts as 0.
bool DebugFlagEditor::Parse(const char* text, bool hex, bool floatBits, ScriptValue* out) {
    const int radix = hex ? 16 : 10;
    const size_t n = std::min<size_t>(std::strlen(text), 32);
    size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    uint32_t bits = 0;
    double scale = 1.0;
    bool negative = false, dot = false, digit = false, ok = true;
    for (; i < n; ++i) {
        const char c = text[i];
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        if (v >= 0) {
            // The dot is left out of the number and only shifts scale: "-1.50" collects 150 with
            // scale 0.01 and gives -1.5. Digits wrap at 32 bits, so decimal 4294967296 becomes 0.
            bits = bits * static_cast<uint32_t>(radix) + static_cast<uint32_t>(v);
            digit = true;
            if (dot)
                scale *= 0.1;
        } else if (!hex && c == '-' && !digit && !negative && !dot) {
            negative = true;
        } else if (!hex && c == '.' && !dot) {
            dot = true;
        } else {
            ok = false;
            break;
        }
    }
    if (!ok) {
        *out = ScriptValue::Int(0);
        return false;
    }
    if (hex) {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        *out = floatBits ? ScriptValue::Float(f) : ScriptValue::Int(static_cast<int32_t>(bits));
    } else if (dot) {
        const double v = static_cast<double>(bits) * scale;
        *out = ScriptValue::Float(static_cast<float>(negative ? -v : v));
    } else {
        // Negating as unsigned avoids signed overflow, so -2147483648 can be typed.
        const uint32_t v = negative ? 0u - bits : bits;
        *out = ScriptValue::Int(static_cast<int32_t>(v));
    }
    return true;
}

void DebugFlagEditor::startTyping() {
    const ScriptValue v = GetFlag(set_, cursor_[set_]);
    // String flags can't be edited; typing simply doesn't start.
    if (v.Kind() == ScriptValue::kString)
        return;
    char text[40];
    if (base_ == 1) {
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(v.Bits()));
        length_ = 8;
    } else {
        if (v.Kind() == ScriptValue::kFloat)
            std::snprintf(text, sizeof text, "%11f", static_cast<double>(v.GetFloat()));
        else
            std::snprintf(text, sizeof text, "%11d", static_cast<int>(v.GetInt()));
        length_ = 11;
    }
    // The zero fill ends the text, because the copy below brings no terminator. Only length_
    // characters are kept: -12345.5 formats as "-12345.500000" and is cut to "-12345.5000".
    std::memset(buffer_, 0, sizeof buffer_);
    std::memcpy(buffer_, text, static_cast<size_t>(length_));
    edited_ = v;
    position_ = length_ - 1;
    editing_ = 1;
    // Starts in the blank half of the blink, so the cursor shows at once as an underscore on the
    // last character.
    blinkTimer_ = kBlink;
}

// Input moves neither the set nor the cursor while editing_ is on, so the value goes back to the
// flag it was read from.
void DebugFlagEditor::commit() {
    ScriptValue v;
    Parse(buffer_, base_ == 1, edited_.Kind() == ScriptValue::kFloat, &v);
    SetFlag(set_, cursor_[set_], v);
    editing_ = 0;
}

// The watch list is a ring. watchCount_ counts every add and is not capped, so once the slots are
// full the next add lands on the oldest entry. A flag already listed is not added twice.
void DebugFlagEditor::addWatch() {
    const int32_t index = cursor_[set_];
    const int32_t listed = std::min(watchCount_, kWatchSlots);
    for (int32_t i = 0; i < listed; ++i)
        if (watches_[i].set == set_ && watches_[i].index == index)
            return;
    Watch& w = watches_[watchCount_ % kWatchSlots];
    w.set = set_;
    w.index = index;
    w.last = GetFlag(set_, index);
    w.timer = 0.0f;
    ++watchCount_;
}

void DebugFlagEditor::input(const DebugPadState& pad) {
    const bool modifier = (pad.held & kModifier) != 0;
    // While typing, Back falls through to the commit below instead of hiding the editor.
    if ((pad.pressed & kDebugPadBack) && !editing_) {
        SetStatus(GetStatus() & ~kVisible);
        return;
    }
    // Modifier and Up walk one cycle: hidden, each set in turn, the watch list if it has entries,
    // then hidden again. The return stops the press that opens the grid from also stepping to the
    // next set.
    if (modifier && (pad.pressed & kDebugPadUp) && mode_ != kBrowsing) {
        mode_ = mode_ == kHidden ? kBrowsing : kHidden;
        return;
    }
    if (mode_ == kBrowsing && !editing_) {
        const int32_t count = GetFlagCount(set_);
        // The cursor can stand on an empty cell past the last flag, so it is checked against the
        // count before typing starts.
        if ((pad.pressed & kDebugPadDecide) && cursor_[set_] >= 0 && cursor_[set_] < count) {
            startTyping();
        } else if (modifier && (pad.pressed & kDebugPadUp)) {
            ++set_;
            // Sets 5 and 6 are passed over when there is no script handle.
            if (set_ > 6 || (set_ > 4 && !local_)) {
                set_ = 0;
                mode_ = watchCount_ > 0 ? kWatch : kHidden;
            }
        } else if (modifier && (pad.pressed & kDebugPadLeft)) {
            width_ = (width_ + 1) % 3;
        } else if (modifier && (pad.pressed & kDebugPadRight)) {
            base_ ^= 1;
        }
    } else if (mode_ == kBrowsing && editing_) {
        const char* ring = base_ == 1 ? kHexRing : kDecRing;
        const int32_t ringSize = static_cast<int32_t>(std::strlen(ring));
        if (pad.repeat & (kDebugPadDecide | kDebugPadBack)) {
            commit();
        } else if (pad.repeat & (kDebugPadUp | kDebugPadDown)) {
            const char* at = std::strchr(ring, buffer_[position_]);
            // A character outside the ring, such as a letter from a float printed as "nan",
            // becomes the ring's last character. The *at test is there because strchr also matches
            // the terminating zero.
            int32_t i = at && *at ? static_cast<int32_t>(at - ring) : -1;
            if (i < 0)
                i = ringSize - 1;
            else
                i = (pad.repeat & kDebugPadUp) ? (i + ringSize - 1) % ringSize : (i + 1) % ringSize;
            buffer_[position_] = ring[i];
            // Timer 0 shows the new character straight away, while a cursor move sets kBlink to
            // show the underscore at the new place.
            blinkTimer_ = 0.0f;
        } else if (pad.repeat & (kDebugPadLeft | kDebugPadRight)) {
            position_ += (pad.repeat & kDebugPadRight) ? 1 : -1;
            position_ = std::clamp(position_, 0, length_ - 1);
            blinkTimer_ = kBlink;
        }
    }
    if (mode_ == kBrowsing && !editing_) {
        const Layout& l = kLayouts[width_][base_];
        const int32_t rows = rowCount();
        int32_t& index = cursor_[set_];
        int32_t column = index % kGridColumns, row = index / kGridColumns;
        // With the modifier held the arrows switch set, width or base, so they must not move the
        // cursor too.
        if (!modifier) {
            column +=
                ((pad.repeat & kDebugPadRight) ? 1 : 0) - ((pad.repeat & kDebugPadLeft) ? 1 : 0);
            row += ((pad.repeat & kDebugPadDown) ? 1 : 0) - ((pad.repeat & kDebugPadUp) ? 1 : 0);
        }
        column = std::clamp(column, 0, kGridColumns - 1);
        row = rows > 0 ? std::clamp(row, 0, rows - 1) : 0;
        // Clamped to whole rows, not to the count: with 33 flags, row 2 and column 5 give index
        // 37, which has no flag.
        index = rows > 0 ? row * kGridColumns + column : 0;
        const int32_t visibleColumns = std::min(l.columns, kGridColumns);
        const int32_t visibleRows = std::min(l.rows, rows);
        int32_t& first = firstColumn_[set_];
        // Scrolls just far enough to show the cursor, then stays inside the grid: with 7 columns
        // visible and first at 0, moving to column 9 makes first 3.
        first = std::clamp(first, column - visibleColumns + 1, column);
        first = std::clamp(first, 0, kGridColumns - visibleColumns);
        int32_t& top = firstRow_[set_];
        top = std::clamp(top, row - visibleRows + 1, row);
        top = std::clamp(top, 0, std::max(rows - visibleRows, 0));
        // A held button may repeat this; addWatch turns the repeats away as duplicates.
        if (pad.repeat & kWatchButton)
            addWatch();
    }
    if (mode_ != kHidden) {
        originX_ += pad.rawStickX / 32;
        originY_ -= pad.rawStickY / 32;
    }
}

uint32_t DebugFlagEditor::colour(int role) const {
    static constexpr uint32_t kPalettes[3][5] = {
        {0xff000000u, 0xff3f3f3fu, 0xff7f7f00u, 0xff7f7f00u, 0xffffff30u},
        {0xff7f7f7fu, 0xff404040u, 0xff00007fu, 0xff00007fu, 0xff80804fu},
        {0xffffffffu, 0xffc0c0c0u, 0xff8080ffu, 0xff8080ffu, 0xff0000cfu}};
    const int32_t index = colourEntry_ ? colourEntry_->GetValue().GetInt() : 0;
    // Entry value 1 selects black text and 2 grey; other values, or no colour entry, give white.
    const int palette = index == 1 ? 0 : index == 2 ? 1 : 2;
    return kPalettes[palette][role];
}

void DebugFlagEditor::print(int role, const char* format, ...) {
    // Long enough for the longest line, "STRING " with up to 255 characters of flag text.
    char text[300];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const uint32_t c = colour(role);
    SvSetPrintColor(c);
    // The finished text goes through "%s", so a percent sign inside a string flag is not read as a
    // format.
    SvPrint(static_cast<float>(originX_ + column_ * 10), static_cast<float>(originY_ + row_ * 11),
            "%s", text);
    // Copies the text and its colour into the character grid. This loop is also what advances
    // column_, and so places the next print on the same line.
    if (row_ < kRows)
        for (const char* p = text; *p && column_ < kColumns; ++p, ++column_) {
            text_[row_][column_] = *p;
            colour_[row_][column_] = c;
        }
    widest_ = std::max(widest_, column_);
}

void DebugFlagEditor::newLine() {
    column_ = 0;
    ++row_;
}

void DebugFlagEditor::draw() {
    if (mode_ == kHidden)
        return;
    if (mode_ == kWatch) {
        print(kNormal, "-WATCH-");
        newLine();
        const int32_t listed = std::min(watchCount_, kWatchSlots);
        // Lists oldest first: one add after the ring fills, slot 0 holds the newest entry and the
        // list starts at slot 1.
        const int32_t oldest = watchCount_ > kWatchSlots ? watchCount_ % kWatchSlots : 0;
        for (int32_t i = 0; i < listed; ++i) {
            const Watch& w = watches_[(oldest + i) % kWatchSlots];
            const ScriptValue now = GetFlag(w.set, w.index);
            // The comparison lights a change in the very step it is seen, before refreshWatches
            // has started the timer.
            const bool lit = w.timer > 0.0f || now.GetInt() != w.last.GetInt();
            print(lit ? kHighlight : kNormal, "%s%03X:%d", kShortNames[w.set],
                  static_cast<unsigned>(w.index), static_cast<int>(now.GetInt()));
            newLine();
        }
        return;
    }
    const bool hex = base_ == 1;
    if (editing_) {
        // The phase flips every 15 time units, and the odd phases show the underscore.
        const bool blank = (static_cast<int32_t>(blinkTimer_ / kBlink) & 1) != 0;
        for (int32_t i = 0; i < length_; ++i)
            print(kNormal, "%c", i == position_ && blank ? '_' : buffer_[i]);
        ScriptValue preview;
        // Same arguments as in commit, so the preview shows the value that would be stored.
        if (!Parse(buffer_, hex, edited_.Kind() == ScriptValue::kFloat, &preview))
            print(kError, " (ERROR)");
        else if (preview.Kind() == ScriptValue::kFloat)
            print(kNormal, " > %11f", static_cast<double>(preview.GetFloat()));
        else if (hex)
            print(kNormal, " > 0x%08X", static_cast<unsigned>(preview.Bits()));
        else
            print(kNormal, " > %d", static_cast<int>(preview.GetInt()));
        newLine();
        blinkTimer_ += frameStep();
    }
    print(kNormal, "%s - %s / %s -", kSetNames[set_], kWidthNames[width_], kBaseNames[base_]);
    newLine();

    const Layout& l = kLayouts[width_][base_];
    const int32_t count = GetFlagCount(set_);
    const int32_t rows = rowCount();
    const int32_t index = cursor_[set_];
    const int32_t cursorColumn = index % kGridColumns, cursorRow = index / kGridColumns;
    const int32_t visibleColumns = std::min(l.columns, kGridColumns);
    const int32_t visibleRows = std::min(l.rows, rows);
    const int32_t first = firstColumn_[set_], top = firstRow_[set_];
    // Header row.
    print(kDim, " ");
    print(kNormal, "   ");
    for (int32_t c = first; c < first + visibleColumns; ++c) {
        print(kDim, " ");
        print(c == cursorColumn ? kNormal : kDim, l.header, static_cast<unsigned>(c));
    }
    newLine();
    const int32_t bitsWidth = width_ == 0 ? 8 : width_ == 1 ? 16 : 32;
    for (int32_t r = top; r < top + visibleRows; ++r) {
        const bool cursorLine = r == cursorRow && count > 0;
        print(cursorLine ? kNormal : kDim, cursorLine ? ">" : " ");
        // The row label plus the column header gives the flag's index in hex: row "030" under +5
        // is flag 0x035, or 53.
        print(kNormal, "%02X0", static_cast<unsigned>(r));
        for (int32_t c = first; c < first + visibleColumns; ++c) {
            const int32_t flag = r * kGridColumns + c;
            const bool atCursor = cursorLine && c == cursorColumn;
            print(kDim, atCursor ? "[" : " ");
            int role = kNormal;
            char cell[24];
            std::snprintf(cell, sizeof cell, "%s", l.placeholder);
            if (flag < count) {
                const ScriptValue v = GetFlag(set_, flag);
                if (v.Kind() == ScriptValue::kInt || (v.Kind() == ScriptValue::kFloat && hex)) {
                    const uint32_t raw = v.Kind() == ScriptValue::kInt
                                             ? static_cast<uint32_t>(v.GetInt())
                                             : v.Bits();
                    // A value that doesn't survive the cut to the chosen width is drawn in the
                    // error colour. At 8 bits, 300 shows as 2C or 44 and is marked either way; 200
                    // is marked only in decimal, where it reads -56; -1 is marked only in hex,
                    // where FF differs from FFFFFFFF.
                    uint32_t shown = raw;
                    int32_t signedShown = static_cast<int32_t>(raw);
                    if (bitsWidth == 8) {
                        shown = raw & 0xFFu;
                        signedShown = static_cast<int8_t>(raw);
                    } else if (bitsWidth == 16) {
                        shown = raw & 0xFFFFu;
                        signedShown = static_cast<int16_t>(raw);
                    }
                    if (hex) {
                        std::snprintf(cell, sizeof cell, l.integer, static_cast<unsigned>(shown));
                        if (shown != raw)
                            role = kError;
                    } else {
                        std::snprintf(cell, sizeof cell, l.integer, static_cast<int>(signedShown));
                        if (signedShown != static_cast<int32_t>(raw))
                            role = kError;
                    }
                }
            }
            // The cursor's highlight takes the place of the error colour on its own cell.
            print(atCursor ? kHighlight : role, "%s", cell);
            if (atCursor)
                print(kDim, "]");
        }
        newLine();
    }
    if (index >= 0 && index < count) {
        const ScriptValue v = GetFlag(set_, index);
        const int32_t kind = v.Kind();
        print(kNormal, "%s%03X  ", kShortNames[set_], static_cast<unsigned>(index));
        print(kNormal, "TYPE   ");
        print(kNormal, "%s",
              kind == ScriptValue::kInt     ? " SINT32"
              : kind == ScriptValue::kFloat ? " FLOAT "
                                            : " STRING");
        newLine();
        print(kNormal, "(%03d) ", static_cast<int>(index));
        if (kind == ScriptValue::kString)
            print(kNormal, "STRING %.255s", v.GetText());
        else if (kind == ScriptValue::kFloat)
            print(kNormal, "DEC    %11f", static_cast<double>(v.GetFloat()));
        else
            print(kNormal, "DEC    %11d", static_cast<int>(v.GetInt()));
        newLine();
        // A string has no number to show, so its origin is packed instead, binary in the upper
        // half and index in the lower: binary 2, index 5 prints 0x00020005.
        const uint32_t hexValue =
            kind == ScriptValue::kString
                ? static_cast<uint32_t>(v.OriginBinary() << 16 | (v.OriginIndex() & 0xFFFF))
                : v.Bits();
        print(kNormal, "      HEX     0x%08X", static_cast<unsigned>(hexValue));
        newLine();
    }
}

// A change stores the new value and restarts the highlight, which lasts 60 updates at a step of
// 1.0. It runs in every mode, so highlights also run down while the list isn't on screen.
void DebugFlagEditor::refreshWatches() {
    const float step = frameStep();
    const int32_t listed = std::min(watchCount_, kWatchSlots);
    for (int32_t i = 0; i < listed; ++i) {
        Watch& w = watches_[i];
        const ScriptValue now = GetFlag(w.set, w.index);
        if (now.GetInt() != w.last.GetInt()) {
            w.last = now;
            w.timer = kHighlightTime;
        } else if (w.timer > 0.0f) {
            w.timer = std::max(w.timer - step, 0.0f);
        }
    }
}
