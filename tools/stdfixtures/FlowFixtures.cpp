/*
 * Builds small layout packs, loading items and plain PNG pictures in memory. flowItem makes each
 * layout item: one tinted root picture with optional anchor parts. systemDialogPack serialises
 * such items, pads them and packs them with white textures and a list naming the layouts, while
 * loadingLayoutItems hands its items back unserialised. solidPng stands apart and writes its own
 * chunks with zlib's compression and checksum.
 */
#include "tools/stdfixtures/FlowFixtures.h"

#include <zlib.h>

namespace stdfix {

namespace {

struct Anchor {
    int32_t id;
    float x, y;
};

// An item whose root (at x, y) carries a picture of w x h tinted `colour`, with the anchor
// parts as its children.
QlvItemDesc flowItem(const std::string& name, int32_t id, float x, float y, int16_t w, int16_t h,
                     uint32_t colour, const std::vector<Anchor>& anchors) {
    // Parts link by index: the root's first field is its first child, and an anchor's second field
    // is its next sibling, 0 ending the chain. Three anchors give root 1, then 2, 3 and 0. An
    // anchor's 0xFFFF, where the root has 0, leaves it without a picture.
    QlvItemDesc item;
    item.name = name;
    item.id = id;
    QlvPartDesc root{static_cast<uint16_t>(anchors.empty() ? 0 : 1), 0, 0, 1000 + id, x, y};
    root.name = "root";
    root.colour = colour;
    item.parts.push_back(root);
    for (size_t i = 0; i < anchors.size(); ++i) {
        QlvPartDesc p{0,
                      static_cast<uint16_t>(i + 1 < anchors.size() ? i + 2 : 0),
                      0xFFFF,
                      anchors[i].id,
                      anchors[i].x,
                      anchors[i].y};
        item.parts.push_back(p);
    }
    QlvPictureDesc picture;
    picture.width = w;
    picture.height = h;
    picture.patterns = {{0, 0, 0, 0, 1, 1}};
    item.pictureList = {picture};
    for (int32_t a = 0x10000; a <= 0x10003; ++a) {
        item.anims.push_back({{}, "", a, kFlowAnimTicks});
    }
    return item;
}

// Grows the data to a multiple of 16 bytes, so 17 bytes become 32; empty data and exact multiples
// stay as they are. Text takes newlines as fill, so that the padding reads as blank lines.
Bytes padded(Bytes b, uint8_t fill) {
    while (b.size() % 16 != 0) {
        b.push_back(fill);
    }
    return b;
}

Bytes whiteTexture() {
    Bytes image = textureImage(16, 16, 3, 0x8000);
    // The first 32 bytes are left as textureImage wrote them; everything after turns white, so
    // that an item's own tint decides the colour seen.
    for (size_t i = 32; i < image.size(); i += 4) {
        putU32(image, i, 0xFFFFFFFFu);
    }
    return image;
}

void putBe32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

// The length counts the data alone, whereas the CRC covers the type and the data, hence the joined
// body. The type must have at least four characters, as four are read.
void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    putBe32(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBe32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

}  // namespace

Bytes systemDialogPack() {
    const std::vector<QlvItemDesc> frame = {flowItem("dialog_frame", 0, 80, 56, 320, 160,
                                                     kDialogFrameColour,
                                                     {{1, 20, 60}, {2, 20, 60}, {3, 20, 100}})};
    std::vector<QlvItemDesc> panels;
    for (int32_t i = 0; i < 3; ++i) {
        panels.push_back(flowItem("dialog_panel_" + std::to_string(2 * i), 2 * i, 0, 0, 280, 40,
                                  kDialogPanelColours[i], {}));
    }
    std::vector<PackEntry> entries;
    std::vector<DataListLine> lines;
    for (const auto& [name, items] :
         {std::pair{std::string("layout"), frame}, std::pair{std::string("parts"), panels}}) {
        entries.push_back({name + ".qlv", padded(qlvLayout(items, {name + "_tex"}), 0)});
        lines.push_back({"QLV", name, name + ".qlv"});
    }
    // These names must equal the "_tex" names given to qlvLayout above, since the layouts refer to
    // their textures by name.
    for (const char* name : {"layout", "parts"}) {
        entries.push_back({std::string(name) + "_tex", padded(whiteTexture(), 0)});
    }
    // The list can only be written once the loop has collected its lines, yet it goes in front:
    // data.list, layout.qlv, parts.qlv, layout_tex, parts_tex.
    entries.insert(entries.begin(),
                   PackEntry{"data.list", padded(bytesOf(dataListText(lines)), '\n')});
    return buildPack(entries, true, 16);
}

std::vector<QlvItemDesc> loadingLayoutItems() {
    std::vector<QlvItemDesc> items;
    for (int32_t id : {0, 6, 12}) {
        // The anchors take the ids just after the item's own, at 4 and 5: item 6 gets 10 and 11.
        const float a = static_cast<float>(id + 4);
        items.push_back(
            flowItem("loading_" + std::to_string(id), id, 336, 232, 128, 24, kLoadingFrameColour,
                     {{static_cast<int32_t>(a), 8, 4}, {static_cast<int32_t>(a) + 1, 120, 20}}));
    }
    return items;
}

Bytes solidPng(int32_t width, int32_t height, uint32_t rgb) {
    // Each row is a filter byte and three bytes per pixel, so a 2 x 1 picture is 7 bytes before
    // compression.
    Bytes rows;
    for (int32_t y = 0; y < height; ++y) {
        rows.push_back(0);  // no filter
        for (int32_t x = 0; x < width; ++x) {
            rows.push_back(static_cast<uint8_t>(rgb >> 16));
            rows.push_back(static_cast<uint8_t>(rgb >> 8));
            rows.push_back(static_cast<uint8_t>(rgb));
        }
    }
    // Holds the buffer's capacity going into compress and the bytes written coming out, so the
    // buffer is cut to it afterwards. A failed compression gives an empty result.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(packedSize);
    if (compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size())) !=
        Z_OK) {
        return {};
    }
    packed.resize(packedSize);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    putBe32(header, static_cast<uint32_t>(width));
    putBe32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", packed);
    pngChunk(out, "IEND", {});
    return out;
}

}  // namespace stdfix
