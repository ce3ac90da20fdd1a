/*
 * Builds the topic menu's list layouts and message files, and the training text pack that shares
 * the same text builders. The headlines and the bodies both run over the ids of topicMessageIds,
 * so a topic has a text in each file. bodyKinds decides which placeholders a body carries, and
 * topicBodyFile writes them behind the label. topicFiles pairs the results with their file numbers
 * and builds the resource set last, from the files gathered before it.
 */
#include "tools/stdfixtures/TopicFixtures.h"

#include <string>

#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/LayoutItemFixtures.h"
#include "tools/stdfixtures/StaffStepFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

constexpr uint16_t kTicks = 4;
constexpr uint32_t kTextColour = 0xFF102030u;
constexpr float kListX = 200;
constexpr float kListY = 34;
// The rows are 24 high, so this step leaves a gap of 2 between them. The scroll bar's height of
// 182 in topicListPack is seven of these steps, written out as a number; the two must change
// together.
constexpr float kRowStep = 26;

std::vector<int32_t> states() {
    return idRange(0x10000, 0x10010);
}

// Gives the items of this menu the same states and ticks, so that callers name just what differs
// between them.
QlvItemDesc plain(const std::string& name, int32_t id, int16_t w, int16_t h, uint32_t colour,
                  const std::vector<ItemPart>& parts = {}) {
    return colouredItem(name, id, w, h, colour, parts, states(), kTicks);
}

// The row icon: pattern p (animation p) paints it in its own colour.
QlvItemDesc icon() {
    static constexpr uint32_t kColours[8] = {0xFFE04040u, 0xFFE0A020u, 0xFF40B040u, 0xFF4080E0u,
                                             0xFF9050D0u, 0xFF30B0B0u, 0xFFD060A0u, 0xFF808080u};
    QlvItemDesc item = plain("topic_icon", 0, 16, 16, 0xFFFFFFFFu);
    // Patterns count from 1 and the colours from 0, hence the p - 1: pattern 1 shows 0xFFE04040.
    // These animations are added to the ones the item already has.
    for (int32_t p = 1; p <= 8; ++p) {
        QlvAnimDesc a{{}, "", p, kTicks};
        a.tracks = {{0, {{5, 2, {{0, 0, kColours[p - 1]}}}}}};
        item.anims.push_back(a);
    }
    return item;
}

// The body text of a message id: its label and the placeholders its topic type fills
// (kind 10 person B0, 11 person B1, 61 number A0, 20 club C0, 51 text D0, 40 text E0).
std::vector<uint8_t> bodyKinds(int32_t id) {
    // The order in a list is the order of the placeholders in the text. No id fits two of the
    // tests, so their order is free; ids that fit none, such as 26 or 145..157, get a body without
    // placeholders.
    if (id == 23 || id == 24) {
        return {10, 61};
    }
    if (id == 100) {
        return {10, 20};
    }
    if (id == 11) {
        return {10, 11};
    }
    if (id == 25 || id == 124 || id == 125 || (id >= 131 && id <= 138) ||
        (id >= 158 && id <= 160)) {
        return {10};
    }
    if (id == 126 || id == 127) {
        return {20};
    }
    if (id == 128 || id == 129 || (id >= 139 && id <= 144)) {
        return {40};
    }
    if (id == 130) {
        return {51};
    }
    return {};
}

// Every message id a topic row can carry, and the leave row's 0.
std::vector<int32_t> topicMessageIds() {
    std::vector<int32_t> ids = {0, 11};
    // Takes the whole range 23..160 without gaps, which with 0 and 11 makes 140 ids.
    for (int32_t id = 23; id <= 160; ++id) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

Bytes topicListPack() {
    std::vector<ItemPart> list;
    // Row r becomes part 2 + r, so the seven rows are parts 2..8, from y 34 down to y 190.
    for (int32_t r = 0; r < 7; ++r) {
        list.push_back({2 + r, kListX, kListY + kRowStep * static_cast<float>(r)});
    }
    // The two arrow places lie just outside the rows: 8 above the first, at y 26, and 2 below the
    // end of the seventh step, at y 218.
    list.push_back({9, kListX + 250, kListY - 8});
    list.push_back({10, kListX + 250, kListY + kRowStep * 7 + 2});
    // Parts 11 and 12 share the top of the track and 13 marks its bottom, seven row steps lower at
    // y 216.
    list.push_back({11, kListX + 256, kListY});
    list.push_back({12, kListX + 256, kListY});
    list.push_back({13, kListX + 256, kListY + kRowStep * 7});
    const std::vector<QlvItemDesc> layout = {plain("topic_list", 0, 0, 0, 0xFFFFFFFFu, list)};
    // These ids count separately from those of the layout above: 9 is an arrow's place there and
    // the row item here, and 11 is the scroll bar there and the row's icon place here.
    const std::vector<QlvItemDesc> parts = {
        icon(),
        plain("topic_row", 9, 244, 24, 0xFFE8ECF4u,
              {{11, 4, 4}, {12, 26, 5, kTextColour}, {13, 240, 20}, {14, 0, 0}}),
        plain("topic_arrow", 15, 10, 6, 0xFFE0E0E0u),
        plain("topic_bar", 20, 6, 182, 0xFF808890u),
        plain("topic_knob", 21, 6, 20, 0xFFF0F0F0u),
        plain("topic_cursor", 23, 244, 24, 0x80FFE040u),
    };
    return namedLayoutPack({{"layout", layout}, {"parts", parts}});
}

Bytes topicHeadlineFile() {
    std::vector<MessageDesc> messages;
    for (int32_t id : topicMessageIds()) {
        messages.push_back(
            {id, id == 0 ? u"That is all" : u16("Topic " + std::to_string(id)), {}, {}});
    }
    return messageTable(messages);
}

Bytes topicSecretaryFile() {
    return messageTable({{100, u"Here is the news since your last visit.", {}, {}}});
}

Bytes topicBodyFile() {
    std::vector<MessageDesc> messages;
    for (int32_t id : topicMessageIds()) {
        MessageDesc m{
            id, id == 0 ? u"Pick a topic to hear more." : u16(messageLabel(411, 0, id)), {}, {}};
        // The offset is taken after the space and before the '@', so that it points at the marker
        // itself. The label "F411.T0.23" has 10 units, so kind 10 gets byte 22 and kind 61, after
        // another marker and space, byte 26.
        for (uint8_t kind : bodyKinds(id)) {
            m.text += u" ";
            m.args.push_back({kind, static_cast<uint16_t>(2 * m.text.size()), 1});
            m.text += u"@";
        }
        messages.push_back(m);
    }
    return messageTable(messages);
}

// Table 2 is always generated here, so whatever the caller passes as labels[2] is ignored.
Bytes trainingTextPack(const std::vector<std::vector<int32_t>>& labels) {
    std::vector<PackEntry> list;
    // Runs to at least three tables so that table 2 exists even for a short or empty list. Tables
    // 0 and 1 are then written without messages.
    for (size_t n = 0; n < labels.size() || n <= 2; ++n) {
        Bytes table;
        if (n == 2) {
            std::vector<MessageDesc> messages;
            for (int32_t id = 0; id <= 35; ++id) {
                MessageDesc m{id, u16("Combination " + std::to_string(id) + ": "), {}, {}};
                // Each offset is read from the length of the text so far, so the argument must be
                // added before its marker. "Combination 5: " has 15 units, which puts the first
                // placeholder at byte 30 and the second, 6 units on, at byte 42.
                m.args.push_back({10, static_cast<uint16_t>(2 * m.text.size()), 1});
                m.text += u"@ and ";
                m.args.push_back({11, static_cast<uint16_t>(2 * m.text.size()), 1});
                m.text += u"@";
                messages.push_back(m);
            }
            table = messageTable(messages);
        } else {
            table = labelMessageTable(428, static_cast<int32_t>(n),
                                      n < labels.size() ? labels[n] : std::vector<int32_t>{});
        }
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        list.push_back({"", table});
    }
    return buildPack(list, false, 16);
}

std::vector<std::pair<int32_t, Bytes>> topicFiles() {
    std::vector<std::pair<int32_t, Bytes>> files = {{255, topicListPack()},
                                                    {409, topicHeadlineFile()},
                                                    {410, topicSecretaryFile()},
                                                    {411, topicBodyFile()}};
    // The argument is evaluated before the vector grows, so the set is built from the four files
    // above and does not contain itself.
    files.push_back({295, staffStepSetPack(files)});
    return files;
}

}  // namespace stdfix
