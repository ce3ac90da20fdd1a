/*
 * Builds message text as binary data for tests, from single records up to whole packs. Text goes
 * through u16 into message descriptions, messageRecord turns one description into bytes, and
 * messageTable sorts the descriptions and puts an index in front of their records. The pack
 * builders gather such tables and hand them to buildPack, where a table is known by its position
 * alone because the entries carry no names. The sample name functions compute a name from the
 * digits of an id and keep no state, so the same id gives the same name in whichever table it
 * appears.
 */
#include "tools/stdfixtures/TextFixtures.h"

#include <algorithm>
#include <cstdio>

#include "tools/stdfixtures/InformationFixtures.h"

namespace stdfix {

// Widens byte by byte and does no UTF-8 decoding, so the input should be plain ASCII. The step
// through unsigned char stops a byte of 0x80 or more from being sign-extended: 0xE9 becomes
// 0x00E9, not 0xFFE9.
std::u16string u16(const std::string& ascii) {
    std::u16string s;
    for (char c : ascii) {
        s.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return s;
}

// Writes 16-bit values low byte first. The two counts and each tag's data size take one byte, so a
// record can describe at most 255 tags, 255 arguments and 255 bytes of data per tag.
Bytes messageRecord(const MessageDesc& m) {
    Bytes b;
    // Counts bytes, terminator included: "T0-1" has 4 units, so the length is 2 * 5 = 10. The
    // field is 16 bits wide, which holds for texts of up to 32766 units.
    const uint16_t length = static_cast<uint16_t>(2 * (m.text.size() + 1));
    b.push_back(static_cast<uint8_t>(length));
    b.push_back(static_cast<uint8_t>(length >> 8));
    for (char16_t c : m.text) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The two zero bytes are the terminator that the length above has already counted.
    b.push_back(0);
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(m.tags.size()));
    b.push_back(static_cast<uint8_t>(m.args.size()));
    // Both counts stand before the first tag, and each tag gives its data size before the data, so
    // a reader can step over tags of varying size to reach the arguments.
    for (const MessageTagDesc& t : m.tags) {
        b.push_back(t.kind);
        b.push_back(static_cast<uint8_t>(t.value));
        b.push_back(static_cast<uint8_t>(t.value >> 8));
        b.push_back(static_cast<uint8_t>(t.data.size()));
        b.insert(b.end(), t.data.begin(), t.data.end());
    }
    for (const MessageArgDesc& a : m.args) {
        b.push_back(a.kind);
        b.push_back(static_cast<uint8_t>(a.value));
        b.push_back(static_cast<uint8_t>(a.value >> 8));
        b.push_back(a.extra);
    }
    // Records start on 16-bit boundaries.
    if (b.size() % 2 != 0) {
        // The length, text, counts, tag heads and arguments all take an even number of bytes, so
        // padding is needed just when the tags' data adds up to an odd number. The length field
        // does not cover this byte.
        b.push_back(0);
    }
    return b;
}

// The table is a 4-byte head with the count at byte 2, then 8 bytes per message (id, record
// offset), then the records. Two messages with the text "A" and no tags give records of 8 bytes
// each: the index ends at byte 20, the offsets are 0 and 8, and the table is 36 bytes long.
Bytes messageTable(const std::vector<MessageDesc>& messages) {
    std::vector<MessageDesc> sorted = messages;
    // Duplicate ids are kept, and the stable sort leaves them in the order in which the caller
    // added them. The caller's own vector is not reordered, since the sort works on a copy.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MessageDesc& a, const MessageDesc& b) { return a.id < b.id; });
    Bytes table(4 + 8 * sorted.size());
    putU16(table, 2, static_cast<uint16_t>(sorted.size()));
    Bytes area;
    for (size_t i = 0; i < sorted.size(); ++i) {
        putU32(table, 4 + 8 * i, static_cast<uint32_t>(sorted[i].id));
        // The offset counts from the start of the record area, not of the table. It must be taken
        // before the record is appended, while the area's size is still the place where this
        // record will begin.
        putU32(table, 4 + 8 * i + 4, static_cast<uint32_t>(area.size()));
        const Bytes r = messageRecord(sorted[i]);
        area.insert(area.end(), r.begin(), r.end());
    }
    table.insert(table.end(), area.begin(), area.end());
    return table;
}

std::string messageLabel(int32_t file, int32_t table, int32_t id) {
    return "F" + std::to_string(file) + ".T" + std::to_string(table) + "." + std::to_string(id);
}

// The first line with the id wins when several have it. With no match the label makes the text
// tell which file, table and id it came from, such as "F428.T3.7".
std::string sampleText(int32_t file, int32_t table, int32_t id,
                       const std::vector<SampleLine>& lines) {
    for (const SampleLine& l : lines) {
        if (l.id == id) {
            return l.text;
        }
    }
    return messageLabel(file, table, id);
}

// Takes the ids in any order, since messageTable sorts them. A repeated id gives a repeated
// message.
Bytes labelMessageTable(int32_t file, int32_t table, const std::vector<int32_t>& ids,
                        const std::vector<SampleLine>& lines) {
    std::vector<MessageDesc> messages;
    for (int32_t id : ids) {
        MessageDesc m{id, u16(sampleText(file, table, id, lines)), {}, {}};
        // Walks through the lines again because sampleText returns just the text, not the line's
        // argument kind. A label holds no '@', so a message without a sample line gets no
        // argument.
        for (const SampleLine& l : lines) {
            // The search counts 16-bit units while the argument stores bytes, hence the doubling
            // below: in "Hi @" the marker is at unit 3 and the argument's value is 6. The marker
            // stays in the text, and the argument's last field, 1, says that one source character
            // is replaced.
            const size_t at = m.text.find(u'@');
            if (l.id == id && l.arg != 0 && at != std::u16string::npos) {
                // The placeholder takes the marker's place.
                m.args.push_back({l.arg, static_cast<uint16_t>(2 * at), 1});
            }
        }
        messages.push_back(std::move(m));
    }
    return messageTable(messages);
}

Bytes labelMessagePack(int32_t file, const std::vector<std::vector<int32_t>>& entries,
                       const std::vector<std::vector<SampleLine>>& lines) {
    std::vector<PackEntry> list;
    for (size_t n = 0; n < entries.size(); ++n) {
        // The entry's position is also the table number in the labels. Sample lines may be given
        // for fewer tables than there are entries; the later tables then get none.
        Bytes table = labelMessageTable(file, static_cast<int32_t>(n), entries[n],
                                        n < lines.size() ? lines[n] : std::vector<SampleLine>{});
        // The zeros go behind the last record, so the index and its offsets stay valid. An entry
        // without ids is a 4-byte head with a count of 0 and grows to 16 bytes.
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        list.push_back({"", table});
    }
    return buildPack(list, false, 16);
}

std::string sampleSecretaryName(int32_t id) {
    static const char* const kNames[6] = {"Ilse", "Nora", "Tamsin", "Odile", "Vera", "Pia"};
    // The range test has to come before the array access, since any id may be passed in.
    return id >= 0 && id < 6 ? kNames[id] : "";
}

// The last digit picks the head and the tens digit the tail: id 123 takes "Dor" and "ash" and
// gives "Dorash". The hundreds play no part, so 23 and 123 share a short name. Negative ids count
// as 0.
std::string sampleClubShortName(int32_t id) {
    static const char* const kHead[10] = {"Ar",  "Bre", "Cal", "Dor", "Eld",
                                          "Fen", "Gra", "Hul", "Ior", "Kes"};
    static const char* const kTail[10] = {"ven", "mor",  "ash", "ley",  "rin",
                                          "sk",  "wald", "ton", "mere", "dun"};
    const int32_t n = id < 0 ? 0 : id;
    return std::string(kHead[n % 10]) + kTail[(n / 10) % 10];
}

// Adds the hundreds to the short name: 23 is "Dorash FC" and 123 is "Dorash SC". After 299 the
// names repeat, so 323 is "Dorash FC" again.
std::string sampleClubName(int32_t id) {
    static const char* const kSuffix[3] = {"FC", "SC", "AC"};
    const int32_t n = id < 0 ? 0 : id;
    return sampleClubShortName(n) + " " + kSuffix[(n / 100) % 3];
}

// Each pass of the loop builds one table: five generic labels first, then the texts particular to
// that table number. The order of the additions within a pass does not matter for different ids,
// because messageTable sorts them at the end.
Bytes staticTextPack(const std::vector<int32_t>& clubs) {
    std::vector<PackEntry> entries;
    for (int n = 0; n < 35; ++n) {
        std::vector<MessageDesc> messages;
        // These ids are present in each of the 35 tables, so a block below that gives one of them
        // a text of its own must replace the entry, not append a second one.
        static constexpr int kLabelled[5] = {0, 1, 2, 228, 229};
        for (int id : kLabelled) {
            char text[24];
            std::snprintf(text, sizeof text, "T%d-%d", n, id);
            messages.push_back({id, u16(text), {}, {}});
        }
        if (n == 1 || n == 2) {
            // The club names, short (1) and full (2), of the clubs without a label text.
            for (int32_t id : clubs) {
                // The test also sees the clubs added so far, so a club listed twice is added once.
                // With clubs {0, 5, 5}, id 0 keeps "T1-0" in table 1 and id 5 gets one entry,
                // "Fenven".
                if (std::none_of(messages.begin(), messages.end(),
                                 [id](const MessageDesc& m) { return m.id == id; })) {
                    messages.push_back(
                        {id, u16(n == 1 ? sampleClubShortName(id) : sampleClubName(id)), {}, {}});
                }
            }
        }
        if (n == 3) {
            // The labels of the new-game options' rows.
            const std::pair<int, const char*> labels[] = {
                {230, "Help"},
                {247, "Matches"},
                {248, "Club ages"},
                {249, "Free agent"},
                // The month-end and annual reports' menus and the ranking's page selector.
                {117, "Month-end report"},
                {118, "Close the report"},
                {119, "Income and expenses"},
                {120, "Club results"},
                {122, "Rankings"},
                {123, "Top scorers"},
                {124, "Top assists"},
                {312, "Annual report"},
                {313, "Close the report"},
                {314, "Income and expenses"},
                {315, "Club results"},
                {316, "Rankings"},
                // The training office's top menu (80 its title) and its popups' entries.
                {80, "Training"},
                {81, "Practice"},
                {82, "Training plan"},
                {83, "Rest"},
                {84, "Analysis"},
                {85, "Next opponent"},
                {86, "Continue"},
                {87, "Practice items"},
                {88, "Practice style"},
                {89, "Rest schedule"},
                {90, "Rest now"},
                {92, "Squad analysis"},
                {93, "Player analysis"},
                {94, "Individual training"},
                {95, "Special training"},
                // The caption of a match's team instruction panels.
                {110, "Team order"},
                // The kit designer's top menu.
                {133, "Random"},
                {134, "Finish"},
                {223, "Kits"}};
            for (const auto& [id, text] : labels) {
                messages.push_back({id, u16(text), {}, {}});
            }
            // These are appended without a test for ids already present. If one were shared with
            // the labels above, both messages would stay in the table, the label first.
            for (const auto& [id, text] : informationCommonTexts()) {
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 0) {
            // The sample staff's other countries (1 and 2 keep their generic texts).
            messages.push_back({3, u16("Country 3"), {}, {}});
            messages.push_back({4, u16("Country 4"), {}, {}});
        }
        if (n == 21) {
            // The six secretaries' names.
            for (int id = 0; id < 6; ++id) {
                const std::u16string name = u16(sampleSecretaryName(id));
                // Ids 0, 1 and 2 already hold generic labels, whose text is replaced in place; 3,
                // 4 and 5 are new and are appended. Appending all six would leave two messages
                // each for the first three.
                auto it = std::find_if(messages.begin(), messages.end(),
                                       [id](const MessageDesc& m) { return m.id == id; });
                if (it != messages.end()) {
                    it->text = name;
                } else {
                    messages.push_back({id, name, {}, {}});
                }
            }
        }
        if (n == 6 || n == 7) {
            // The names of the sample world's staff candidates: managers (table 6) and scouts
            // (table 7), by staff id.
            const std::vector<int> ids = n == 6 ? std::vector<int>{3, 5, 7, 11, 12, 14, 16, 18}
                                                : std::vector<int>{4, 6, 8, 10, 12, 14, 16};
            for (int id : ids) {
                char text[24];
                std::snprintf(text, sizeof text, n == 6 ? "Manager %d" : "Scout %d", id);
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 4) {
            // The unit words; 22, 23 and 25 follow the name plate's appearances and its two
            // counters.
            const std::pair<int, const char*> units[] = {
                {3, "C"},       {4, "M"},  {5, "O"},       {6, "y"},      {7, "Y"},
                {8, "M"},       {9, "w"},  {10, "wk"},     {12, "p"},     {13, "th"},
                {16, "Round "}, {17, " "}, {21, " round"}, {22, " apps"}, {23, " gls"},
                {25, " ast"},   {31, "-"}, {32, "-"},      {49, "Left"}};
            for (const auto& [id, text] : units) {
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 16) {
            // The supporter voice's label of the change.
            messages.push_back({81, u16("Last match"), {}, {}});
            // The competition information's captions: the table headings (59..68), the tabs
            // (69, 70), the fixtures headings (71, 72) and the first and last round (100, 101).
            for (int id = 59; id <= 72; ++id) {
                char text[16];
                std::snprintf(text, sizeof text, "H%d", id);
                messages.push_back({id, u16(text), {}, {}});
            }
            messages.push_back({100, u16("Opening round"), {}, {}});
            messages.push_back({101, u16("Last round"), {}, {}});
            // The reports' finance labels.
            const std::pair<int, const char*> finance[] = {
                {11, "Income"},     {12, "Expenses"}, {16, "Media"},     {21, "Balance"},
                {22, "Detail"},     {36, "Matches"},  {37, "Gate"},      {38, "Broadcast"},
                {39, "Prizes"},     {40, "Sponsors"}, {41, "Goods"},     {42, "Shop"},
                {43, "Licences"},   {44, "Other"},    {45, "Transfers"}, {46, "Players"},
                {47, "Salaries"},   {48, "Bonuses"},  {49, "Loans"},     {50, "Agents"},
                {51, "Facilities"}, {52, "Stadium"},  {53, "Training"},  {54, "Youth"},
                {55, "Upkeep"},     {56, "Camps"},    {57, "Travel"},    {58, "Staff"}};
            for (const auto& [id, text] : finance) {
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 17) {
            // The yes/no prompts' questions of the supporter conference (11, 12) and the award
            // announcement (13).
            for (int id : {11, 12, 13}) {
                char text[24];
                std::snprintf(text, sizeof text, "T%d-%d", n, id);
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 14) {
            // The names of the sample towns 3..60.
            for (int id = 3; id <= 60; ++id) {
                char text[24];
                std::snprintf(text, sizeof text, "Town %d", id);
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 13 || n == 22) {
            // The area names (13) and prefecture names (22) of prefectures 3..47.
            for (int id = 3; id <= 47; ++id) {
                char text[24];
                // The area text ends in a space and the prefecture text does not: "Area 5 "
                // against "Pref 5". Both formats take the same single int.
                std::snprintf(text, sizeof text, n == 13 ? "Area %d " : "Pref %d", id);
                messages.push_back({id, u16(text), {}, {}});
            }
        }
        if (n == 18) {
            messages.push_back({7, u16("Semi-final"), {}, {}});
            messages.push_back({8, u16("Final"), {}, {}});
        }
        // Runs once per pass, also for tables without texts of their own, because the entry's
        // position is the system table's number. Skipping an entry would shift the tables after
        // it.
        entries.push_back({"", messageTable(messages)});
    }
    // Unlike in labelMessagePack, the tables are handed over without padding of their own.
    return buildPack(entries, false, 4);
}

std::string samplePersonName(int32_t id) {
    static const char* const kGiven[16] = {"Aki", "Ben", "Cai", "Dan", "Eli", "Finn", "Gus", "Hal",
                                           "Ivo", "Jon", "Kai", "Leo", "Max", "Ned",  "Oli", "Rex"};
    static const char* const kHead[10] = {"Ba", "Co", "Da", "Fe", "Go",
                                          "Ha", "Ki", "Lo", "Mo", "Ru"};
    static const char* const kTail[10] = {"ran", "lin", "tor", "vek", "sen",
                                          "mar", "dal", "ber", "nis", "wen"};
    // The family name comes first and changes from one id to the next, so that the short
    // names (the first word) of a squad's consecutive ids differ.
    const int32_t n = id < 0 ? 0 : id;
    // Id 1234 takes "Go" by its 4, "vek" by its 3 and given name 12, "Max": "Govek Max". The given
    // name changes once per hundred ids and wraps after 16, so 1600 has the same name as 0.
    return std::string(kHead[n % 10]) + kTail[(n / 10) % 10] + " " + kGiven[(n / 100) % 16];
}

Bytes personNamePack(const std::vector<int32_t>& ids) {
    std::vector<MessageDesc> names;
    for (int32_t id : ids) {
        names.push_back({id, u16(samplePersonName(id)), {}, {}});
    }
    // Ids 0 and 14319 are added whatever the caller passes, so they may appear twice until the
    // duplicates are dropped below.
    names.push_back({0, u16(samplePersonName(0)), {}, {}});
    names.push_back({14319, u16(samplePersonName(14319)), {}, {}});
    // std::unique compares neighbours, so equal ids must be brought together first. A name depends
    // on its id alone, so it makes no difference which of two equal entries survives, and the sort
    // need not be stable.
    std::sort(names.begin(), names.end(),
              [](const MessageDesc& a, const MessageDesc& b) { return a.id < b.id; });
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const MessageDesc& a, const MessageDesc& b) { return a.id == b.id; }),
        names.end());
    // The pack is built first and then compressed as a whole, so a reader has to unpack the gzip
    // data before it can look for entry 0.
    return gzip(buildPack({{"", messageTable(names)}}, false, 4));
}

}  // namespace stdfix
