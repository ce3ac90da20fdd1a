/*
 * Builds in memory the screen pack, the text pack and the resource set of a supporter voice page.
 * Layouts and messages are written as plain descriptions, and the folder's shared builders turn
 * them into bytes. Everything comes from constants except the plan names, which the caller
 * supplies. spVoiceFiles ties the pieces together: it builds both packs once, then puts the same
 * bytes into the list it returns and into the set.
 */
#include "tools/stdfixtures/SpVoiceFixtures.h"

#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
// On the page, the parts given this colour are the text starts and message boxes; parts without it
// mark places or the far end of a text pair.
constexpr uint32_t kTextColour = 0xFFF0F0F0u;

// Given to each item of the pack except the digit panel, which has only its own animations 56..58.
std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// An item whose animations paint it each in its own colour.
QlvItemDesc patterned(const std::string& name, int32_t id, int16_t w, int16_t h,
                      const std::vector<std::pair<int32_t, uint32_t>>& patterns) {
    // The state animations are made first, in white; the patterns are appended after them, so
    // spvoice_change ends up with the states plus 51 and 52.
    QlvItemDesc item = colouredItem(name, id, w, h, 0xFFFFFFFFu, {}, states(), kTicks);
    for (const auto& [anim, colour] : patterns) {
        QlvAnimDesc a{{}, "", anim, kTicks};
        // One track with one entry carries the colour, so the patterns of an item differ only in
        // id and colour.
        a.tracks = {{0, {{5, 2, {{0, 0, colour}}}}}};
        item.anims.push_back(a);
    }
    return item;
}

// Appends zero bytes until the length is a multiple of 16: 35 bytes become 48, while 32 or 0 bytes
// stay as they are.
Bytes paddedTable(const Bytes& table) {
    Bytes t = table;
    while (t.size() % 16 != 0) {
        t.push_back(0);
    }
    return t;
}

}  // namespace

Bytes spVoicePack() {
    // In a text pair the second part lies to the right of the first and 16 units below it: 8 at
    // (20, 20) and 9 at (200, 36) span 180 by 16. Move both parts together, or the span changes.
    std::vector<ItemPart> page = {{1, 0, 0},
                                  {6, 20, 176, kTextColour},
                                  {8, 20, 20, kTextColour},
                                  {9, 200, 36},
                                  {10, 20, 46, kTextColour},
                                  {11, 140, 62},
                                  {17, 20, 66, kTextColour},
                                  {18, 140, 82},
                                  {19, 150, 46, kTextColour},
                                  {20, 230, 62},
                                  {21, 20, 86, kTextColour},
                                  {22, 140, 102},
                                  {25, 300, 180, kTextColour},
                                  {26, 470, 196},
                                  {27, 300, 160, kTextColour},
                                  {28, 470, 176},
                                  {29, 20, 120, kTextColour},
                                  {31, 20, 150, kTextColour},
                                  {3, 420, 16},
                                  {16, 240, 48},
                                  {23, 340, 40},
                                  {24, 300, 40}};
    // Places 64..73 run from x = 20 to x = 128. The step of 12 leaves 2 units between mood icons
    // 10 wide.
    for (int32_t i = 0; i < 10; ++i) {
        page.push_back({64 + i, 20.0f + 12.0f * static_cast<float>(i), 106});
    }
    // The supporter digits (12..14) and the two team-level bars (36, 40).
    for (int32_t i = 0; i < 3; ++i) {
        // The step of 14 likewise leaves 2 units between digit panels 12 wide.
        page.push_back({12 + i, 200.0f + 14.0f * static_cast<float>(i), 20});
    }
    page.push_back({36, 300, 110});
    page.push_back({40, 300, 122});
    const std::vector<QlvItemDesc> layout = {
        colouredItem("spvoice_back", 0, 480, 272, 0xFF203048u, {}, states(), kTicks)};
    // Both level bars give their fill part the same 86 by 6 size as the bar itself, so an unscaled
    // fill covers the whole bar. Change the two sizes together.
    const std::vector<QlvItemDesc> parts = {
        colouredItem("spvoice_page", 0, 0, 0, 0xFFFFFFFFu, page, states(), kTicks),
        patterned("spvoice_group", 45, 30, 30,
                  {{46, 0xFF808080u}, {47, 0xFF40A0E0u}, {48, 0xFFE0B030u}}),
        patterned("spvoice_change", 50, 12, 12, {{51, 0xFF40C040u}, {52, 0xFFE04040u}}),
        patterned("spvoice_mood", 60, 10, 10, {{61, 0xFF60E060u}, {63, 0xFFE06060u}}),
        partsItem("spvoice_digit", 55, 12, 16, {{1, 0, 0, "num", kTextColour}}, {56, 57, 58},
                  kTicks),
        colouredItem("spvoice_club_level", 37, 86, 6, 0xFF404040u, {{1, 0, 0, 0xFF40E0A0u, 86, 6}},
                     states(), kTicks),
        colouredItem("spvoice_member_level", 41, 86, 6, 0xFF404040u,
                     {{1, 0, 0, 0xFFE0A040u, 86, 6}}, states(), kTicks),
    };
    std::vector<std::pair<int32_t, uint32_t>> pictures;
    for (int32_t a = 1; a <= 45; ++a) {
        // The shade stays within 40..239, so 255 - shade cannot wrap below zero. As 37 and 200
        // share no factor, all 45 shades differ and each picture can be told apart: a = 1 gives
        // 77, hence 0xFF4DB280.
        const uint32_t shade = static_cast<uint32_t>(40 + (a * 37) % 200);
        pictures.push_back({a, 0xFF000000u | (shade << 16) | ((255 - shade) << 8) | 0x80u});
    }
    const std::vector<QlvItemDesc> photo = {patterned("spvoice_photo", 0, 64, 64, pictures)};
    return namedLayoutPack({{"layout", layout}, {"parts", parts}, {"photo", photo}});
}

std::vector<int32_t> spVoiceCommentIds() {
    std::vector<int32_t> ids = {10, 11, 12, 20, 21, 22, 700};
    for (const auto& [first, last] : std::vector<std::pair<int32_t, int32_t>>{
             {100, 131}, {200, 231}, {300, 331}, {400, 411}, {500, 539}, {600, 664}}) {
        // Both ends count, so {100, 131} adds 32 ids. The ranges overlap neither each other nor
        // the seven single ids, so no id comes twice.
        for (int32_t id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    return ids;
}

Bytes spVoiceTextPack() {
    std::vector<PackEntry> list;
    // The entries have no names, so a table is known by its position n. Table 2 matches no branch
    // and is still added without messages, which keeps the tables after it at their numbers.
    for (int32_t n = 0; n <= 19; ++n) {
        std::vector<MessageDesc> messages;
        if (n == 0) {
            for (int32_t p = 1; p <= 7; ++p) {
                messages.push_back({p, u16("The town's mood, page " + std::to_string(p)), {}, {}});
            }
        } else if (n == 1) {
            messages.push_back({10, u"The supporters have their say. Press any button.", {}, {}});
        } else if (n == 3) {
            for (int32_t kind = 0; kind < 4; ++kind) {
                for (int32_t i = 0; i < 10; ++i) {
                    const int32_t id = 1000 + 100 * kind + i;
                    messages.push_back({id, u16("Local fan " + std::to_string(id)), {}, {}});
                }
            }
            // Thirteen blocks of 100 ids, each filled at 0..4 and 50..54: the first holds
            // 4000..4004 and 4050..4054, the last ends at 5254.
            for (int32_t c = 0; c < 13; ++c) {
                for (int32_t half : {0, 50}) {
                    for (int32_t i = 0; i < 5; ++i) {
                        const int32_t id = 4000 + 100 * c + half + i;
                        messages.push_back({id, u16("Visitor " + std::to_string(id)), {}, {}});
                    }
                }
            }
        } else if (n >= 4) {
            // The comment and its second line, marked with the table.
            const std::string who = n < 12 ? "Fan " : "Reply ";
            // Id and table number both appear in the text, so a line on screen shows where it came
            // from: id 100 reads "Fan 100 (4)" in table 4 and "Reply 100 (12)" in table 12.
            for (int32_t id : spVoiceCommentIds()) {
                messages.push_back(
                    {id, u16(who + std::to_string(id) + " (" + std::to_string(n) + ")"), {}, {}});
            }
        }
        list.push_back({"", paddedTable(messageTable(messages))});
    }
    return buildPack(list, false, 16);
}

std::vector<std::pair<int32_t, Bytes>> spVoiceFiles(const Bytes& planNames) {
    std::vector<std::pair<int32_t, Bytes>> files = {{243, spVoicePack()}, {436, spVoiceTextPack()}};
    // The copy is taken before 293 is added, so the set does not contain itself. File 372 goes
    // into the set only; the returned list leaves it out.
    std::vector<std::pair<int32_t, Bytes>> members = files;
    members.push_back({372, planNames});
    files.push_back({293, staffStepSetPack(members)});
    return files;
}

}  // namespace stdfix
