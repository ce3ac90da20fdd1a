/*
 * Turns a game's frame buffer into a PNG on the memory stick, driven by an init, update, shutdown
 * sequence. InitStart checks the caller's block and keeps a pointer to it in gParams; the first
 * Update that is allowed to step passes that block to capture, which encodes and writes everything
 * in one call. The outcome lands in the block's base.result, while the status kept by
 * host::utility decides which call may do what.
 */
#include "platform/utility/Screenshot.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/io/Io.h"
#include "platform/mem/GuestMemory.h"
#include "platform/utility/PngEncode.h"
#include "platform/utility/SaveFolder.h"
#include "platform/utility/UtilityFrame.h"

using host::utility::Kind;

namespace {

// The caller's own block, not a copy: set once InitStart succeeds and read by Update, so it must
// stay in place until the capture is done.
SceUtilityScreenshotParams* gParams = nullptr;

int bytesPerPixel(int format) {
    return format == 3 ? 4 : 2;
}

int writeFile(const std::string& path, const host::HostVector<uint8_t>& bytes) {
    const SceUID fd = sceIoOpen(path.c_str(), PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777);
    if (fd < 0)
        return fd;
    const int n =
        bytes.empty() ? 0 : sceIoWrite(fd, bytes.data(), static_cast<SceSize>(bytes.size()));
    // Closed before the results are looked at, so that the descriptor is also released after a
    // failed or short write. A write error wins over a close error.
    const int c = sceIoClose(fd);
    if (n < 0)
        return n;
    if (static_cast<size_t>(n) != bytes.size())
        return kErrorIoNoSpace;
    return c;
}

// Copies a picture the block names (a path of any device) into the folder.
void copyPicture(const char* field, size_t n, const std::string& to) {
    const std::string from = host::utility::fieldString(field, n);
    if (from.empty())
        return;
    const SceUID fd = sceIoOpen(from.c_str(), PSP_O_RDONLY, 0);
    if (fd < 0) {
        // A picture that cannot be read is logged and no more: nothing is returned, so a bad icon
        // path does not fail the screenshot.
        host::utility::logOnce("[host] screenshot: cannot read " + from);
        return;
    }
    host::HostVector<uint8_t> bytes;
    uint8_t chunk[16384];
    int got = 0;
    while ((got = sceIoRead(fd, chunk, sizeof chunk)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    sceIoClose(fd);
    // got holds the last read's result: 0 at the end of the file, negative on an error. After an
    // error the part already read is dropped, not written as a cut-off picture.
    if (got < 0 || bytes.empty()) {
        host::utility::logOnce("[host] screenshot: cannot read " + from);
        return;
    }
    writeFile(to, bytes);
}

bool exists(const std::string& path) {
    SceIoStat st{};
    return sceIoGetstat(path.c_str(), &st) == 0;
}

int ensureDir(const std::string& path) {
    if (exists(path))
        return 0;
    return sceIoMkdir(path.c_str(), 0777);
}

// Relies on InitStart for the checks of sizes, format, frame address and names. Returns 0 or the
// error that Update stores in the block.
int capture(SceUtilityScreenshotParams& p) {
    const int w = p.displayWidth, h = p.displayHeight;
    const int stride = p.frameBufWidth;
    // Row by row, so that only the picture itself is large, and it is in host memory.
    host::HostVector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    const auto* frame = static_cast<const uint8_t*>(guest::toHost(p.imageFrameBufAddr));
    // Rows lie stride pixels apart, not w: with a stride of 512 in format 3 a row takes 2048
    // bytes, so row 10 starts at byte 20480 even when 480 pixels are shown.
    const size_t rowBytes = static_cast<size_t>(stride) * bytesPerPixel(p.pixelFormat);
    for (int y = 0; y < h; ++y) {
        const std::vector<uint8_t> rgba = host::frameToRgba(host::FrameView{
            frame + static_cast<size_t>(y) * rowBytes, w, 1, stride, p.pixelFormat});
        uint8_t* out = rgb.data() + static_cast<size_t>(y) * w * 3;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4, out += 3) {
            out[0] = rgba[i];
            out[1] = rgba[i + 1];
            out[2] = rgba[i + 2];
        }
    }
    std::vector<std::pair<std::string, std::string>> texts;
    const std::string title = host::utility::fieldString(p.title, sizeof p.title);
    if (!title.empty())
        texts.emplace_back("Title", title);
    if (p.commentFlag != 0) {
        // The length is held to the field: 300 becomes 256, 40 stays 40, and zero or less takes
        // the whole field.
        const size_t len = p.commentSize > 0 ? std::min<size_t>(p.commentSize, sizeof p.comment)
                                             : sizeof p.comment;
        const std::string comment = host::utility::fieldString(p.comment, len);
        if (!comment.empty())
            texts.emplace_back("Comment", comment);
    }
    const host::HostVector<uint8_t> png = host::utility::encodePng(rgb.data(), w, h, texts);
    // Encoding comes before any folder is made, so a failure here leaves the stick untouched.
    if (png.empty())
        return kErrorUtilityInvalidAddress;

    const std::string dir =
        "ms0:/PICTURE/" + host::utility::fieldString(p.directoryName, sizeof p.directoryName);
    // The second folder lies inside the first, so the order matters.
    for (const std::string& d : {std::string("ms0:/PICTURE"), dir}) {
        if (const int r = ensureDir(d))
            return r;
    }
    const std::string name = host::utility::fieldString(p.fileName, sizeof p.fileName);
    std::string path = dir + "/" + name + ".PNG";
    // With shot_0000.PNG and shot_0001.PNG present the picture becomes shot_0002.PNG. Under any
    // other rule the plain name is used and an existing file is overwritten.
    if (p.nameRule == 1) {
        // The first free number after the name.
        for (int n = 0; n < 10000; ++n) {
            char num[8];
            std::snprintf(num, sizeof num, "_%04d", n);
            path = dir + "/" + name + num + ".PNG";
            if (!exists(path))
                break;
        }
    }
    if (const int r = writeFile(path, png))
        return r;
    // Both side pictures are written only when absent, so later screenshots in the same folder
    // keep the first ones.
    if (!exists(dir + "/ICON0.PNG"))
        copyPicture(p.iconPath, sizeof p.iconPath, dir + "/ICON0.PNG");
    if (!exists(dir + "/PIC1.PNG"))
        copyPicture(p.backgroundPath, sizeof p.backgroundPath, dir + "/PIC1.PNG");
    return 0;
}

}  // namespace

int sceUtilityScreenshotInitStart(SceUtilityScreenshotParams* params) {
    if (const int r = host::utility::checkBlock(params, sizeof(SceUtilityScreenshotParams)))
        return r;
    SceUtilityScreenshotParams& p = *params;
    if (p.pixelFormat < 0 || p.pixelFormat > 3 || p.displayWidth <= 0 || p.displayHeight <= 0 ||
        p.displayWidth > 512 || p.displayHeight > 512 || p.frameBufWidth < p.displayWidth ||
        p.frameBufWidth > 1024)
        return kErrorUtilityWrongType;
    // The range checks above bound this product: at most 1024 * 512 * 4 = 2097152 bytes, which
    // fits the 32-bit length below.
    const uint64_t bytes = uint64_t(p.frameBufWidth) * uint64_t(p.displayHeight) *
                           uint64_t(bytesPerPixel(p.pixelFormat));
    if (!host::utility::validGuest(p.imageFrameBufAddr, static_cast<uint32_t>(bytes)))
        return kErrorUtilityInvalidAddress;
    const std::string dir = host::utility::fieldString(p.directoryName, sizeof p.directoryName);
    const std::string name = host::utility::fieldString(p.fileName, sizeof p.fileName);
    // Both names become parts of a path, so neither may hold a separator or be "..".
    if (!host::savedata::validFolderName(dir) || !host::savedata::validFolderName(name) ||
        name.size() > 180)
        return kErrorUtilityWrongType;
    // Comes after all the checks, so that a refused block neither starts the utility nor replaces
    // gParams.
    if (const int r = host::utility::begin(Kind::Screenshot))
        return r;
    gParams = params;
    p.base.result = 0;
    return 0;
}

int sceUtilityScreenshotGetStatus() {
    return host::utility::readStatus(Kind::Screenshot);
}

int sceUtilityScreenshotUpdate(int /*frames*/) {
    if (!host::utility::stepping(Kind::Screenshot))
        return host::utility::status(Kind::Screenshot) == PSP_UTILITY_DIALOG_NONE
                   ? kErrorUtilityInvalidStatus
                   : 0;
    // A failed capture is reported through the block, not by the return value; the status moves on
    // to QUIT either way.
    gParams->base.result = capture(*gParams);
    host::utility::setStatus(Kind::Screenshot, PSP_UTILITY_DIALOG_QUIT);
    return 0;
}

int sceUtilityScreenshotShutdownStart() {
    return host::utility::shutdown(Kind::Screenshot);
}
