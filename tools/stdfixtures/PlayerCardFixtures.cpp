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

std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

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
    std::vector<int32_t> meikanParts = idRange(4, 29);
    for (int32_t id : idRange(86, 103)) {
        meikanParts.push_back(id);
    }
    const std::vector<QlvItemDesc> profileLayout = {
        colouredItem("profile_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 40, 30}}, states(), kTicks)};
    const std::vector<QlvItemDesc> profileParts = {colouredItem(
        "profile", 0, 400, 200, 0xFFD0D8E8u, rows({2, 3, 4}, {2, 3, 4}), states(), kTicks)};
    const std::vector<QlvItemDesc> meikanLayout = {
        colouredItem("meikan_frame", 0, 0, 0, 0xFFFFFFFFu, {{1, 40, 30}}, states(), kTicks)};
    const std::vector<QlvItemDesc> meikanParts2 = {
        colouredItem("meikan", 0, 400, 200, 0xFFD8E8D0u,
                     rows(meikanParts,
                          {5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 95}),
                     states(), kTicks),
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
    return labelMessagePack(425, std::vector<std::vector<int32_t>>(6, players));
}

std::vector<std::pair<int32_t, Bytes>> playerCardFiles(const std::vector<int32_t>& profiles,
                                                       const std::vector<int32_t>& directory,
                                                       const std::vector<int32_t>& withheld) {
    // Comments: the blanks, the states, every level and personality comment.
    std::set<int32_t> commentIds = {100, 2001, 10000, 10001, 11000, 11100, 12000};
    for (int32_t level = 100; level <= 1000; level += 100) {
        for (int32_t p = 0; p <= 12; ++p) {
            commentIds.insert(level + p);
        }
    }
    for (int32_t personality = 0; personality < 8; ++personality) {
        for (int32_t band = 0; band <= 10; ++band) {
            commentIds.insert(2000 + 100 * personality + band);
        }
    }
    const std::vector<int32_t> comments(commentIds.begin(), commentIds.end());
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
    files.push_back({282, staffStepSetPack({files[6], files[4], files[5]})});
    return files;
}

}  // namespace stdfix
