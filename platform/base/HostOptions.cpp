/*
 * Turns the command line into a HostOptions value and keeps one process-wide copy for the rest of
 * the host layer. parseHostOptions fills only the caller's struct; nothing reaches options() or
 * setting() until that struct is passed to setOptions. An argument is taken as a start argument, a
 * flag, or an option with a value, whose text is then checked and stored. Parsing stops at the
 * first bad option, with a message in error.
 */
#include "platform/base/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace host {

namespace {

// options() hands out a reference to this object, so a later setOptions changes what earlier
// callers see; set it before starting threads that read it.
HostOptions g_options;

// Decimal digits only: no sign and no blanks, which strtoull would take (" -1" as 2^64 - 1).
bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number. 18446744073709551616 (2^64) fails here with ERANGE.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return false;
    out = v;
    return true;
}

bool parseList(const std::string& text, std::vector<uint64_t>& out) {
    size_t start = 0;
    // The <= keeps the pass where start equals the size: for "1," that last item is empty and
    // parseCount refuses it, as it does for an empty text.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        uint64_t v = 0;
        if (!parseCount(item, v))
            return false;
        // Appended, so repeated --shot-frames options add up: 1,30 and then 300 gives 1,30,300.
        // Numbers before a bad item stay in out.
        out.push_back(v);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !out.empty();
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& out, std::string& error) {
    // Clears what an earlier parse left. On failure out keeps the options read before the bad one.
    out = HostOptions{};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Past "--" even text such as --window is a start argument.
        if (arg == "--") {
            for (++i; i < argc; ++i)
                out.startArgs.push_back(argv[i]);
            break;
        }
        // rfind at position 0 tests only the prefix. A word such as -x is a start argument, and
        // options may still follow it.
        if (arg.rfind("--", 0) != 0) {
            out.startArgs.push_back(arg);
            continue;
        }
        // Flags without a value.
        if (arg == "--window") {
            out.window = true;
            continue;
        }
        if (arg == "--realtime") {
            out.realtime = true;
            continue;
        }
        if (arg == "--ge-stats") {
            out.geStats = true;
            continue;
        }
        // Options with a value, as "--opt value" or "--opt=value".
        std::string name = arg;
        std::string value;
        // Split at the first '=' only, so --set=lang=en gives the name --set and the value
        // lang=en.
        const size_t eq = arg.find('=');
        if (eq != std::string::npos)
            name = arg.substr(0, eq);
        static const char* const kValueOptions[] = {
            "--disc",  "--ms",          "--host",       "--frames",        "--input",
            "--shots", "--shot-frames", "--shot-every", "--wav",           "--frame-hashes",
            "--scale", "--log-level",   "--set",        "--raster-threads"};
        bool known = false;
        for (const char* option : kValueOptions)
            known = known || name == option;
        // Tested before a value is taken, so an unknown last argument is reported as unknown, not
        // as lacking a value. --window=1 also ends here, since flags match only as whole
        // arguments.
        if (!known) {
            error = "unknown option " + name;
            return false;
        }
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        uint64_t n = 0;
        if (name == "--disc") {
            out.discDir = value;
        } else if (name == "--ms") {
            out.msDir = value;
        } else if (name == "--host") {
            out.hostDir = value;
        } else if (name == "--frames") {
            if (!parseCount(value, n)) {
                error = "--frames needs a number, got '" + value + "'";
                return false;
            }
            out.frames = n;
        } else if (name == "--input") {
            out.inputFile = value;
        } else if (name == "--shots") {
            out.shotsDir = value;
        } else if (name == "--shot-frames") {
            if (!parseList(value, out.shotFrames)) {
                error = "--shot-frames needs a list of frame numbers, got '" + value + "'";
                return false;
            }
        } else if (name == "--shot-every") {
            if (!parseCount(value, n) || n == 0) {
                error = "--shot-every needs a positive number, got '" + value + "'";
                return false;
            }
            out.shotEvery = n;
        } else if (name == "--wav") {
            out.wavFile = value;
        } else if (name == "--frame-hashes") {
            out.frameHashesFile = value;
        } else if (name == "--scale") {
            // The range is tested on the 64-bit number, so the cast to int below cannot lose
            // digits.
            if (!parseCount(value, n) || n == 0 || n > 8) {
                error = "--scale needs a number from 1 to 8, got '" + value + "'";
                return false;
            }
            out.windowScale = static_cast<int>(n);
        } else if (name == "--log-level") {
            if (!parseCount(value, n) || n > 4) {
                error = "--log-level needs a number from 0 to 4, got '" + value + "'";
                return false;
            }
            out.logLevel = static_cast<int>(n);
        } else if (name == "--raster-threads") {
            if (!parseCount(value, n) || n > 64) {
                error = "--raster-threads needs a number from 0 to 64, got '" + value + "'";
                return false;
            }
            out.rasterThreads = static_cast<int>(n);
        } else if (name == "--set") {
            if (value.find('=') == std::string::npos) {
                error = "--set needs key=value, got '" + value + "'";
                return false;
            }
            out.settings.push_back(value);
        } else {
            // Reached by a name that is in kValueOptions but has no branch here; a new option
            // needs both.
            error = "unknown option " + name;
            return false;
        }
    }
    return true;
}

const HostOptions& options() {
    return g_options;
}
void setOptions(const HostOptions& options) {
    g_options = options;
}

std::string setting(const std::string& key, const std::string& fallback) {
    // The last --set of a key wins.
    for (auto it = g_options.settings.rbegin(); it != g_options.settings.rend(); ++it) {
        const size_t eq = it->find('=');
        // The first eq characters must equal the whole key, so "lan" does not find "lang=en".
        // Without '=' eq is npos, which cannot equal key.size(), and the entry is skipped. An
        // entry "lang=" returns an empty string, not the fallback.
        if (it->compare(0, eq, key) == 0 && eq == key.size())
            return it->substr(eq + 1);
    }
    return fallback;
}

const char* hostOptionsUsage() {
    return "options:\n"
           "  --disc DIR          folder of the disc (disc0:)\n"
           "  --ms DIR            folder of the memory stick (ms0:, fatms0:)\n"
           "  --host DIR          folder of host0:\n"
           "  --frames N          stop cleanly after N presented frames\n"
           "  --input FILE        scripted pad input\n"
           "  --shots DIR         write screenshots as PNG files into DIR\n"
           "  --shot-frames LIST  frames to shoot, e.g. 1,30,300\n"
           "  --shot-every N      shoot every N-th frame\n"
           "  --frame-hashes FILE write a hash of every presented frame\n"
           "  --wav FILE          write the mixed audio as 16-bit PCM WAV\n"
           "  --window            show a window (SDL2) with sound and keyboard input\n"
           "  --scale N           window scale factor (1-8)\n"
           "  --realtime          pace vertical blanks to real time\n"
           "  --log-level N       host diagnostics, 0 (quiet) to 4\n"
           "  --raster-threads N  host threads drawing GE pixels (0: every core)\n"
           "  --ge-stats          print the GE's primitives and pixels per frame by path\n"
           "  --set KEY=VALUE     a system parameter or host setting\n"
           "  [--] ARGS           the module's start argument\n";
}

}  // namespace host
