/*
 * Runs the keyboard dialog on a guest parameter block, with its text taken from a pad script.
 * Starting it checks the block and the first field, reads the initial text and only then replaces
 * the one static Keyboard. Each update looks for a new TEXT line, filters it through the field's
 * character sets, reads the buttons and draws the overlay. Progress lives in the shared utility
 * status under Kind::Osk, and the Keyboard keeps bare pointers into guest memory, so the block and
 * the field must stay in place while the dialog runs.
 */
#include "platform/utility/Osk.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/base/HostOptions.h"
#include "platform/base/Log.h"
#include "platform/ctrl/Ctrl.h"
#include "platform/ctrl/PadScript.h"
#include "platform/io/Io.h"
#include "platform/utility/DialogOverlay.h"
#include "platform/utility/UtilityFrame.h"

using host::utility::Kind;

namespace {

constexpr size_t kMaxUnits = 4096;  // longest text read from guest memory

using HostU16 =
    std::basic_string<char16_t, std::char_traits<char16_t>, host::HostAllocator<char16_t>>;

// The initial text is kept apart from the edited text so that cancelling can write it back
// untouched. lastFrame is the pad frame up to which TEXT lines have been looked for.
struct Keyboard {
    SceUtilityOskParams* params = nullptr;
    SceUtilityOskData* field = nullptr;
    HostU16 initial;
    HostU16 text;
    host::HostString description;
    bool changed = false;
    uint64_t lastFrame = 0;
};

Keyboard& keyboard() {
    static Keyboard k;
    return k;
}

struct Script {
    bool loaded = false;
    host::PadScript script;
};

Script& script() {
    static Script s;
    return s;
}

// The TEXT lines of --input (read once; the pad itself reports a bad script).
const host::PadScript& typedText() {
    Script& s = script();
    if (!s.loaded) {
        // Set before the read, so a missing or bad file is tried once and not on each update.
        s.loaded = true;
        const std::string& file = host::options().inputFile;
        std::string text, error;
        if (!file.empty() && host::readHostFile(file, text, error))
            s.script.parse(text, error);
    }
    return s.script;
}

// A zero-terminated UTF-16 text in guest memory, unit by unit within the arena.
bool readText(const guest::GuestPtr<uint16_t>& p, std::u16string& out) {
    out.clear();
    // A null pointer counts as an empty text, so a field without a description or an initial text
    // is accepted.
    if (!p)
        return true;
    for (size_t i = 0; i < kMaxUnits; ++i) {
        // The length is unknown until the zero is found, so each unit's address is checked before
        // it is read.
        const uint32_t addr = p.address() + static_cast<uint32_t>(i * 2);
        if (!host::utility::validGuest(addr, 2))
            return false;
        const uint16_t u = *guest::toHost<uint16_t>(addr);
        if (u == 0)
            return true;
        out.push_back(static_cast<char16_t>(u));
    }
    // No zero among the first 4096 units: the text is refused, not cut. The longest accepted text
    // has 4095 units.
    return false;
}

std::u16string toUtf16(const std::vector<uint32_t>& codes) {
    std::u16string out;
    for (uint32_t c : codes) {
        if (c >= 0x10000) {
            // A character above 0xFFFF becomes two units: 0x1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // Joins such a pair again; the ++i inside the sum steps over the second unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // 0xE9 becomes the two bytes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The character sets a character belongs to.
uint32_t setsOf(uint32_t c) {
    // The bits are those of the field's inputtype. An ASCII digit is in the Latin and the Japanese
    // digit sets, so a field that asks for either one takes it.
    if (c >= '0' && c <= '9')
        return 0x0001 | 0x0100;
    if (c >= 'a' && c <= 'z')
        return 0x0004 | 0x0400;
    if (c >= 'A' && c <= 'Z')
        return 0x0008 | 0x0800;
    // Digits and letters have returned by now, so what is left of printable ASCII counts as
    // symbols.
    if (c >= 0x20 && c < 0x7F)
        return 0x0002 | 0x0200;
    // The full-width digits and letters must be tested before the wider 0xFF01 to 0xFF5E range, or
    // they would count as symbols.
    if (c >= 0xFF10 && c <= 0xFF19)
        return 0x0100;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return 0x0400;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return 0x0800;
    if ((c >= 0xFF01 && c <= 0xFF5E) || (c >= 0x3000 && c <= 0x303F))
        return 0x0200;
    if (c >= 0x3040 && c <= 0x309F)
        return 0x1000;
    if (c >= 0x30A0 && c <= 0x30FF)
        return 0x4000;
    if (c >= 0xFF61 && c <= 0xFF9F)
        return 0x2000;
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF))
        return 0x8000;
    if (c >= 0xC0 && c <= 0x24F)
        return 0x0004 | 0x0008;  // accented Latin letters
    return 0x0002 | 0x0200;
}

// Characters of `typed` the field accepts, up to its limit.
std::u16string accept(const SceUtilityOskData& f, const std::string& typed) {
    const uint32_t mask = static_cast<uint32_t>(f.inputtype);
    // A limit of zero or less sets no bound of its own; the buffer, less one unit for the zero,
    // still does. With outtextlength 16, a limit of 0 gives 15 and a limit of 8 gives 8.
    int limit = f.outtextlimit > 0 ? f.outtextlimit : 0x7FFFFFFF;
    limit = std::min(limit, std::max(0, f.outtextlength - 1));
    std::vector<uint32_t> kept;
    bool dropped = false;
    for (uint32_t c : host::utility::decodeUtf8(typed)) {
        // Control characters are dropped even when the mask is 0 and all sets are accepted.
        if (c < 0x20 || (mask != 0 && (setsOf(c) & mask) == 0)) {
            dropped = true;
            continue;
        }
        if (static_cast<int>(kept.size()) >= limit) {
            dropped = true;
            break;
        }
        kept.push_back(c);
    }
    std::u16string out = toUtf16(kept);
    // The limit counts characters but the buffer counts units. With outtextlength 5, four
    // characters above 0xFFFF make eight units, cut here to four.
    if (static_cast<int>(out.size()) > std::max(0, f.outtextlength - 1))
        out.resize(static_cast<size_t>(std::max(0, f.outtextlength - 1)));
    if (dropped)
        host::utility::logOnce(
            "[host] keyboard: typed characters outside the field's sets or limit are dropped");
    return out;
}

// Relies on outtextlength being at least 1, as checked at the start: with 5, at most four units
// are copied and the zero lands at index 4 or before.
void writeOut(SceUtilityOskData& f, const HostU16& text, int result) {
    uint16_t* out = f.outtext.get();
    const size_t n = std::min(text.size(), static_cast<size_t>(std::max(0, f.outtextlength - 1)));
    for (size_t i = 0; i < n; ++i)
        out[i] = text[i];
    out[n] = 0;
    f.result = result;
}

}  // namespace

int sceUtilityOskInitStart(SceUtilityOskParams* params) {
    if (const int r = host::utility::checkBlock(params, sizeof(SceUtilityOskParams)))
        return r;
    if (params->datacount < 1 ||
        !host::utility::validGuest(params->data, sizeof(SceUtilityOskData)))
        return kErrorUtilityInvalidAddress;
    SceUtilityOskData& f = *params->data;
    if (f.outtextlength < 1 ||
        !host::utility::validGuest(f.outtext, static_cast<uint32_t>(f.outtextlength) * 2u))
        return kErrorUtilityInvalidAddress;
    // Filled as a local, so a refusal below leaves the static state as it was.
    Keyboard k;
    std::u16string initial, desc;
    if (!readText(f.intext, initial) || !readText(f.desc, desc))
        return kErrorUtilityInvalidAddress;
    k.initial.assign(initial.begin(), initial.end());
    if (params->datacount > 1)
        host::utility::logOnce("[host] keyboard: only the first input field is typed into");
    // Comes after the field checks and before the first write to the guest block, so a refused
    // start changes nothing there.
    if (const int r = host::utility::begin(Kind::Osk))
        return r;
    k.params = params;
    k.field = &f;
    k.text = k.initial;
    k.description = toUtf8(desc);
    // Updates search from this frame on, so lines from before the dialog opened are not typed.
    k.lastFrame = host::utility::padFrame();
    keyboard() = std::move(k);
    params->base.result = 0;
    params->state = PSP_UTILITY_DIALOG_INIT;
    f.result = PSP_UTILITY_OSK_RESULT_UNCHANGED;
    return 0;
}

int sceUtilityOskGetStatus() {
    const int s = host::utility::readStatus(Kind::Osk);
    // With no dialog running the block is left alone, since its memory may serve something else by
    // then.
    if (Keyboard& k = keyboard(); k.params != nullptr && s != PSP_UTILITY_DIALOG_NONE)
        k.params->state = s;
    return s;
}

int sceUtilityOskUpdate(int /*frames*/) {
    // An update outside the running phase does nothing; it is an error only when no dialog exists
    // at all.
    if (!host::utility::stepping(Kind::Osk))
        return host::utility::status(Kind::Osk) == PSP_UTILITY_DIALOG_NONE
                   ? kErrorUtilityInvalidStatus
                   : 0;
    Keyboard& k = keyboard();
    const uint64_t now = host::utility::padFrame();
    if (const auto* t = typedText().lastTextIn(k.lastFrame, now)) {
        const std::u16string typed = accept(*k.field, t->text);
        // The typed line replaces the whole text. It counts as a change even if it equals the
        // initial text.
        k.text.assign(typed.begin(), typed.end());
        k.changed = true;
    }
    k.lastFrame = now;
    const host::utility::Pad pad = host::utility::readPad();
    // The typed text is already in place, so a line and a button in the same frame enter the new
    // text. Entering wins if the back button is pressed too.
    if (pad.pressed & (PSP_CTRL_START | host::utility::confirmButton())) {
        writeOut(*k.field, k.text,
                 k.changed ? PSP_UTILITY_OSK_RESULT_CHANGED : PSP_UTILITY_OSK_RESULT_UNCHANGED);
        host::utility::setStatus(Kind::Osk, PSP_UTILITY_DIALOG_QUIT);
    } else if (pad.pressed & host::utility::backButton()) {
        writeOut(*k.field, k.initial, PSP_UTILITY_OSK_RESULT_CANCELLED);
        host::utility::setStatus(Kind::Osk, PSP_UTILITY_DIALOG_QUIT);
    }
    host::utility::OverlayContent c;
    c.title = k.description;
    std::string shown = "[";
    shown += toUtf8(std::u16string(k.text.begin(), k.text.end()));
    shown += ']';
    c.lines = {shown};
    c.buttons = {"Enter (START)", "Back"};
    host::utility::drawOverlay(c);
    return 0;
}

int sceUtilityOskShutdownStart() {
    const int r = host::utility::shutdown(Kind::Osk);
    // The overlay is released only if the shutdown was accepted.
    if (r == 0)
        host::utility::releaseOverlay();
    return r;
}

namespace host {

void setKeyboardScript(const PadScript& s) {
    // Marks the script as loaded, so typedText() does not read the --input file over it.
    script().loaded = true;
    script().script = s;
}

void resetKeyboard() {
    // The cleared flag makes the next typedText() read the --input file again.
    script() = Script{};
    keyboard() = Keyboard{};
}

}  // namespace host
