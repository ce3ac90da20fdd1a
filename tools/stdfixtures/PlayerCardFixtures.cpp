/*
 * Builds the player card's test files in memory and returns them as pairs of file id and bytes.
 * playerCardFiles drives the rest: it makes the four page text tables, the profile texts, the
 * directory package and the layout pack, then wraps copies of those seven into two resource sets,
 * so the sets have to be built last. Labels are made from file, table and id, so the id lists
 * passed in decide which texts exist. The functions keep no state between calls.
 */
#include "tools/stdfixtures/PlayerCardFixtures.h"

#include <set>
#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;

// Both ends are included, which makes 17 ids. The frames, the panels and the text, club, digit and
// position items carry them; the bar, thumb and arrow do not.
std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// Appends the shared ids behind the item's own, so the own ids keep their positions: for the club
// item 31..66 come first, then 0x10000 onwards.
std::vector<int32_t> withStates(std::vector<int32_t> anims) {
    for (int32_t a : states()) {
        anims.push_back(a);
    }
    return anims;
}

// The parts in rows of ten; those carrying texts dark (the panels are light).
std::vector<ItemPart> rows(const std::vector<int32_t>& ids, const std::set<int32_t>& texts) {
    std::vector<ItemPart> out;
    for (size_t n = 0; n < ids.size(); ++n) {
        out.push_back({ids[n], 8.0f + 40.0f * static_cast<float>(n % 10),
                       8.0f + 20.0f * static_cast<float>(n / 10),
                       texts.count(ids[n]) != 0 ? 0xFF181818u : 0xFFFFFFFFu});
    }
    return out;
}

}  // namespace

Bytes playerProfilePack() {
    // The 26 ids fill rows of ten by index, not by id: part 21 has index 17, so column 7 and row 1
    // put it at (288, 28). An id added ahead of it would shift it and everything laid out relative
    // to it.
    const std::vector<int32_t> meikanParts = idRange(4, 29);
    const std::vector<QlvItemDesc> profileLayout = {
        colouredItem("profile_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 40, 30}}, states(), kTicks)};
    const std::vector<QlvItemDesc> profileParts = {colouredItem(
        "profile", 0, 400, 200, 0xFFD0D8E8u, rows({2, 3, 4}, {2, 3, 4}), states(), kTicks)};
    const std::vector<QlvItemDesc> meikanLayout = {
        colouredItem("meikan_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 40, 30}}, states(), kTicks)};
    // The bar 91 is 160 high because the track runs from y 40 (part 102) to y 200 (part 103); the
    // two belong together when either changes.
    const std::vector<QlvItemDesc> meikanParts2 = {
        colouredItem(
            "meikan", 0, 400, 200, 0xFFD8E8D0u,
            rows(meikanParts, {5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25}),
            states(), kTicks),
        // The scrolling text on part 21 (at (288, 28)): its text box 97..98 (ten lines of 16),
        // the bar's frame, track 102..103 and arrows beside it.
        colouredItem("meikan_text", 95, 0, 0, 0xFFFFFFFFu,
                     {{97, -120, 40, 0xFF181818u},
                      {98, 100, 200},
                      {99, 104, 32},
                      {100, 104, 202},
                      {101, 104, 40},
                      {102, 105, 40},
                      {103, 105, 200}},
                     states(), kTicks),
        colouredItem("meikan_bar", 91, 6, 160, 0xFF607060u, {}, {}, kTicks),
        colouredItem("meikan_thumb", 93, 4, 4, 0xFF203020u,
                     {{65537, 0, 0, 0xFFFFFFFFu, 4, 8}, {65538, 0, 4, 0xFFFFFFFFu, 4, 8}}, {},
                     kTicks),
        colouredItem("meikan_arrow", 86, 6, 6, 0xFF203020u, {}, {}, kTicks, {"move", "go", "end"}),
        colouredItem("meikan_club", 30, 16, 16, 0xFFFFFFFFu, {}, withStates(idRange(31, 66)),
                     kTicks),
        colouredItem("meikan_digit", 68, 8, 12, 0xFFFFFFFFu, {}, withStates(idRange(69, 78)),
                     kTicks),
        colouredItem("meikan_position", 80, 16, 8, 0xFFFFFFFFu, {}, withStates(idRange(81, 84)),
                     kTicks)};
    return namedLayoutPack({{"profile_layout", profileLayout},
                            {"profile_parts", profileParts},
                            {"meikan_layout", meikanLayout},
                            {"meikan_parts", meikanParts2}});
}

Bytes playerProfileTexts(const std::vector<int32_t>& players,
                         const std::vector<int32_t>& withheld) {
    // The players' messages come first and the withheld ones after them, each in the caller's
    // order. Nothing sorts or merges the ids, so an id given in both lists is written twice.
    std::vector<MessageDesc> messages;
    for (int32_t id : players) {
        messages.push_back({id, u16(messageLabel(362, 0, id)), {}, {}});
    }
    for (int32_t id : withheld) {
        messages.push_back({id, u"\u00D7", {}, {}});
    }
    return messageTable(messages);
}

Bytes playerDirectoryPackage(const std::vector<int32_t>& players) {
    std::vector<PackEntry> list;
    for (int32_t n = 0; n < 6; ++n) {
        Bytes table =
            n < 5 ? labelMessageTable(425, n, players) : messageTable(directoryLongTexts(players));
        // Zero bytes fill each table up to a multiple of 16, the number also handed to buildPack;
        // a table of 35 bytes would grow to 48.
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        list.push_back({"", table});
    }
    return buildPack(list, false, 16);
}

std::vector<MessageDesc> directoryLongTexts(const std::vector<int32_t>& players) {
    std::vector<MessageDesc> out;
    for (int32_t id : players) {
        MessageDesc m{id, u16(messageLabel(425, 5, id)), {}, {}};
        for (int32_t line = 2; line <= kDirectoryTextLines; ++line) {
            m.tags.push_back({0, static_cast<uint16_t>(2 * m.text.size()), {}});
            m.text += u16("line " + std::to_string(line));
        }
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<std::pair<int32_t, Bytes>> playerCardFiles(const std::vector<int32_t>& profiles,
                                                       const std::vector<int32_t>& directory,
                                                       const std::vector<int32_t>& withheld) {
    // Comments: the blanks, the states, every level and personality comment.
    std::set<int32_t> commentIds = {100, 2001, 10000, 10001, 11000, 11100, 12000};
    // Ten levels with 13 variants each: 100..112, 200..212, up to 1000..1012. The 100 listed above
    // falls in here too, and the set keeps it once.
    for (int32_t level = 100; level <= 1000; level += 100) {
        for (int32_t p = 0; p <= 12; ++p) {
            commentIds.insert(level + p);
        }
    }
    // Eight personalities with 11 bands each: 2000..2010 up to 2700..2710, which covers the 2001
    // listed above.
    for (int32_t personality = 0; personality < 8; ++personality) {
        for (int32_t band = 0; band <= 10; ++band) {
            commentIds.insert(2000 + 100 * personality + band);
        }
    }
    const std::vector<int32_t> comments(commentIds.begin(), commentIds.end());
    // The order matters, because the sets below pick their members by position: 0..3 are the page
    // texts, 4 is file 362, 5 is file 425 and 6 is pack 231. A new entry in between means changing
    // those indices.
    std::vector<std::pair<int32_t, Bytes>> files = {
        {357, labelMessageTable(357, 0, idRange(1, 120))},
        {363, labelMessageTable(363, 0, comments)},
        {364, labelMessageTable(364, 0, idRange(1, 200))},
        {396, labelMessageTable(396, 0, idRange(1, 51))},
        {362, playerProfileTexts(profiles, withheld)},
        {425, playerDirectoryPackage(directory)},
        {231, playerProfilePack()},
    };
    std::vector<std::pair<int32_t, Bytes>> texts(files.begin(), files.begin() + 4);
    files.push_back({279, staffStepSetPack(texts)});
    // The layout pack goes in front of the two text files, unlike their order in the list.
    files.push_back({282, staffStepSetPack({files[6], files[4], files[5]})});
    return files;
}

}  // namespace stdfix
