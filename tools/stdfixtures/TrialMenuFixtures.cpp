#include "tools/stdfixtures/TrialMenuFixtures.h"

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

struct PartSpec {
    int32_t id;
    float x, y;
    int16_t w = 0, h = 0;  // a quad of its own when w > 0
    uint32_t colour = 0xFFFFFFFFu;
    const char* name = "";
};

struct ItemSpec {
    int32_t id;
    int16_t w, h;  // the root's quad
    uint32_t colour;
    std::vector<PartSpec> parts;
    float x = 0, y = 0;
};

// The root carries the item's quad; the parts follow it as its children, each with its own quad
// when it has a size. Animations: the cursor states 0x10001..0x10010, "L_move" and "R_move".
QlvItemDesc quadItem(const ItemSpec& spec) {
    QlvItemDesc item;
    item.name = "item" + std::to_string(spec.id);
    item.id = spec.id;
    QlvPictureDesc root;
    root.width = spec.w;
    root.height = spec.h;
    root.patterns = {{0, 0, 0, 0, 1, 1}};
    item.pictureList.push_back(root);
    QlvPartDesc r{
        static_cast<uint16_t>(spec.parts.empty() ? 0 : 1), 0, 0, 1000 + spec.id, spec.x, spec.y};
    r.name = "root";
    r.colour = spec.colour;
    item.parts.push_back(r);
    for (size_t i = 0; i < spec.parts.size(); ++i) {
        const PartSpec& s = spec.parts[i];
        uint16_t picture = 0xFFFF;
        if (s.w > 0) {
            QlvPictureDesc p;
            p.width = s.w;
            p.height = s.h;
            // Ten entries, so that a part whose picture is driven (the progress item) still
            // finds one.
            for (uint32_t n = 0; n < 10; ++n) {
                p.patterns.push_back({n, 0, 0, 0, 1, 1});
            }
            picture = static_cast<uint16_t>(item.pictureList.size());
            item.pictureList.push_back(p);
        }
        QlvPartDesc p{0,       static_cast<uint16_t>(i + 1 < spec.parts.size() ? i + 2 : 0),
                      picture, s.id,
                      s.x,     s.y};
        p.name = s.name;
        p.colour = s.colour;
        item.parts.push_back(p);
    }
    for (int32_t n = 1; n <= 16; ++n) {
        item.anims.push_back({{}, "", 0x10000 + n, kTrialMenuAnimTicks});
    }
    item.anims.push_back({{}, "L_move", 0x20001, kTrialMenuAnimTicks});
    item.anims.push_back({{}, "R_move", 0x20002, kTrialMenuAnimTicks});
    return item;
}

// Items 0..n-1 of a layout: those given, the others small grey quads.
std::vector<QlvItemDesc> itemList(int32_t n, const std::vector<ItemSpec>& given) {
    std::vector<QlvItemDesc> items;
    for (int32_t id = 0; id < n; ++id) {
        ItemSpec spec{id, 8, 8, 0xFF808080u, {}};
        for (const ItemSpec& g : given) {
            if (g.id == id) {
                spec = g;
            }
        }
        items.push_back(quadItem(spec));
    }
    return items;
}

Bytes padded(Bytes b, uint8_t fill) {
    while (b.size() % 16 != 0) {
        b.push_back(fill);
    }
    return b;
}

Bytes packOf(const std::vector<std::pair<std::string, std::vector<QlvItemDesc>>>& layouts) {
    std::vector<PackEntry> entries;
    std::vector<DataListLine> lines;
    std::vector<PackEntry> textures;
    for (const auto& [name, items] : layouts) {
        const std::string texture = name + "_tex";
        entries.push_back({name + ".qlv", padded(qlvLayout(items, {texture}), 0)});
        lines.push_back({"QLV", name, name + ".qlv"});
        Bytes image = textureImage(16, 16, 3, 0x8000);
        for (size_t i = 32; i < image.size(); i += 4) {
            putU32(image, i, 0xFFFFFFFFu);
        }
        textures.push_back({texture, padded(image, 0)});
    }
    entries.insert(entries.end(), textures.begin(), textures.end());
    entries.insert(entries.begin(),
                   PackEntry{"data.list", padded(bytesOf(dataListText(lines)), '\n')});
    return buildPack(entries, true, 16);
}

// Two buttons side by side on a 200 x 64 panel.
ItemSpec buttonPanel(int32_t id, int32_t first, int32_t second, uint32_t colour) {
    return {id,
            200,
            64,
            colour,
            {{first, 20, 20, 70, 28, 0xFF20C020u}, {second, 110, 20, 70, 28, 0xFFC02020u}},
            0,
            0};
}

Bytes pack137() {
    // Items 0 and 2: the in-game dialog's two message panels.
    const std::vector<ItemSpec> parts = {{0, 280, 40, 0xFFE0E0F0u, {}, 100, 116},
                                         {2, 280, 40, 0xFFF0D070u, {}, 100, 116},
                                         buttonPanel(4, 6, 7, 0xFF303080u),
                                         buttonPanel(8, 10, 11, 0xFF803030u)};
    const std::vector<ItemSpec> layout = {
        {0, 480, 272, 0x00000000u, {{3, 140, 104}, {4, 140, 150}}}};
    return packOf({{"layout", itemList(1, layout)}, {"parts", itemList(12, parts)}});
}

Bytes pack139() {
    std::vector<ItemSpec> parts = {buttonPanel(0, 2, 3, 0xFF2060A0u),
                                   buttonPanel(4, 6, 7, 0xFFA06020u),
                                   buttonPanel(8, 10, 11, 0xFF60A020u)};
    parts.push_back({12, 320, 120, 0xFF204080u, {{1, 40, 80, 240, 24, 0xFFE0E0E0u}}, 0, 0});
    const std::vector<ItemSpec> layout = {
        {0, 480, 272, 0xFF101828u, {{1, 80, 76}, {2, 140, 104}, {3, 140, 104}}}};
    return packOf({{"layout", itemList(1, layout)}, {"parts", itemList(13, parts)}});
}

Bytes pack196() {
    ItemSpec main{0,
                  360,
                  96,
                  0xFF205020u,
                  {{2, 160, 30, 0, 0},
                   {3, 180, 30, 0, 0},
                   {4, 160, 30, 0, 0},
                   {5, 140, 30, 0, 0},
                   {7, 20, 24, 48, 48, 0xFFE0C040u, "item"}},
                  0,
                  0};
    std::vector<QlvItemDesc> parts = itemList(7, {main, {6, 16, 32, 0xFFFFFFFFu, {}}});
    // The digit item: animation 7 + d shows digit d in its own colour.
    for (int32_t d = 0; d < 10; ++d) {
        QlvAnimDesc a{{}, "", 7 + d, kTrialMenuAnimTicks};
        a.tracks = {{0, {{5, 2, {{0, 0, trialDigitColour(d)}}}}}};
        parts[6].anims.push_back(a);
    }
    const std::vector<ItemSpec> layout = {{0, 480, 272, 0xFF102010u, {{1, 60, 88}}}};
    return packOf({{"layout", itemList(1, layout)}, {"parts", parts}});
}

Bytes pack260() {
    // The notice (item 6 of "parts" on item 2 of "layout") and the yes/no prompt (the panel,
    // item 0 of "layout" at (120, 88), with its cell parts 2 and 3 and text parts 4 and 5; the
    // cells, items 2 "yes" and 3 "no" of "parts").
    const std::vector<ItemSpec> parts = {
        {2, 80, 24, kYesCellColour, {}, 0, 0},
        {3, 80, 24, kNoCellColour, {}, 0, 0},
        {6, 400, 80, 0xFF603060u, {{8, 16, 28, 0, 0}, {9, 384, 52, 0, 0}}, 0, 0}};
    const std::vector<ItemSpec> layout = {
        {0,
         240,
         96,
         kYesNoPanelColour,
         {{2, 24, 56}, {3, 136, 56}, {4, 16, 12, 0, 0, kYesNoTextColour}, {5, 224, 40}},
         120,
         88},
        {2, 480, 272, 0xFF180818u, {{3, 40, 96}}}};
    return packOf({{"layout", itemList(3, layout)}, {"parts", itemList(7, parts)}});
}

// The two logos: items 0 and 2 of "parts" on parts 1 and 2 of "layout" item 0.
Bytes pack227() {
    const std::vector<ItemSpec> parts = {{0, 240, 80, 0xFFC04020u, {}, 0, 0},
                                         {2, 240, 80, 0xFF2040C0u, {}, 0, 0}};
    const std::vector<ItemSpec> layout = {{0, 480, 272, 0xFF000000u, {{1, 120, 96}, {2, 120, 96}}}};
    return packOf({{"layout", itemList(1, layout)}, {"parts", itemList(3, parts)}});
}

// A menu panel of w x h with its entry parts in a row.
ItemSpec entryPanel(int32_t id, const std::vector<int32_t>& entries, uint32_t colour) {
    ItemSpec spec{id, static_cast<int16_t>(20 + 64 * entries.size()), 48, colour, {}, 0, 0};
    float x = 10;
    for (int32_t e : entries) {
        spec.parts.push_back({e, x, 10, 56, 28, 0xFFD0D0D0u});
        x += 64;
    }
    return spec;
}

// The title: "logo_layout"/"logo_parts" (logo item 0 on part 1, overlay item 2 on part 2) and
// "menu_layout"/"menu_parts" (press-start item 0 on part 1; the title menu, item 2 with entries
// at parts 4, 5, 7, 9, 11 and fixed parts 6, 8, 10, on part 2; the new-game menu, item 15 with
// cells 19, 20 and frames 17, 18, on part 3; state items 12, 13, 21, 22, 23).
Bytes pack226() {
    const std::vector<ItemSpec> logoLayout = {
        {0, 480, 272, 0xFF081020u, {{1, 120, 30}, {2, 120, 30}}}};
    const std::vector<ItemSpec> logoParts = {{0, 240, 90, 0xFFE0A020u, {}, 0, 0},
                                             {2, 240, 20, 0xFFFFFFFFu, {}, 0, 0}};
    const std::vector<ItemSpec> menuLayout = {
        {0, 8, 8, 0x00000000u, {{1, 160, 200}, {2, 60, 180}, {3, 160, 180}}}};
    ItemSpec title = entryPanel(2, {4, 5, 7, 9, 11}, 0xFF304060u);
    for (int32_t fixed : {6, 8, 10}) {
        title.parts.push_back({fixed, 0, 40, 8, 4, 0xFF000000u});
    }
    ItemSpec newGame = entryPanel(15, {19, 20}, 0xFF306040u);
    newGame.parts.push_back({17, 10, 10});
    newGame.parts.push_back({18, 74, 10});
    const std::vector<ItemSpec> menuParts = {{0, 160, 24, 0xFFC0C0C0u, {}, 0, 0}, title, newGame};
    return packOf({{"logo_layout", itemList(1, logoLayout)},
                   {"logo_parts", itemList(3, logoParts)},
                   {"menu_layout", itemList(1, menuLayout)},
                   {"menu_parts", itemList(24, menuParts)}});
}

// The network menus: item 0 (cells 3, 4) on part 1 and item 7 (cells 9, 10) on part 2 of
// "layout" item 0; state items 5 and 11.
Bytes pack221() {
    const std::vector<ItemSpec> layout = {{0, 8, 8, 0x00000000u, {{1, 100, 120}, {2, 260, 120}}}};
    const std::vector<ItemSpec> parts = {entryPanel(0, {3, 4}, 0xFF603030u),
                                         entryPanel(7, {9, 10}, 0xFF306030u)};
    return packOf({{"layout", itemList(1, layout)}, {"parts", itemList(12, parts)}});
}

}  // namespace

uint32_t trialDigitColour(int32_t digit) {
    return 0xFF000000u | static_cast<uint32_t>(25 * digit) << 16 |
           static_cast<uint32_t>(255 - 20 * digit) << 8 | 0x40u;
}

Bytes trialMenuPack(int32_t fileId) {
    switch (fileId) {
        case 137:
            return pack137();
        case 139:
            return pack139();
        case 196:
            return pack196();
        case 260:
            return pack260();
        case 227:
            return pack227();
        case 226:
            return pack226();
        case 221:
            return pack221();
        default:
            return {};
    }
}

Bytes startInformationTable() {
    return messageTable({{5002, u"Installation complete.", {}, {}},
                         {5003, u"You may now leave through the HOME menu.", {}, {}}});
}

std::vector<std::pair<int32_t, Bytes>> trialMenuFiles() {
    std::vector<std::pair<int32_t, Bytes>> files;
    for (int32_t id : {137, 139, 196, 221, 226, 227, 260}) {
        files.emplace_back(id, trialMenuPack(id));
    }
    files.emplace_back(398, startInformationTable());
    return files;
}

std::vector<std::pair<std::string, Bytes>> trialProgramFiles() {
    auto pattern = [](size_t size, uint32_t seed) {
        Bytes b(size);
        uint32_t x = seed;
        for (size_t i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            b[i] = static_cast<uint8_t>(x >> 24);
        }
        return b;
    };
    return {{"EBOOT.PBP", pattern(6815744, 1)}, {"DOCUMENT.DAT", pattern(40000, 2)}};
}

}  // namespace stdfix
