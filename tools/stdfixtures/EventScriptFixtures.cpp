/*
 * Builds event-script files, message tables and layout packs in memory as byte images and returns
 * them, mostly paired with their numeric ids. Scripts are first described as EventScriptDesc
 * values, written by hand or assembled from EvStep lists, and eventScriptImage then turns a list
 * of them into one binary image. Instructions refer to side-table records by index and to other
 * instructions by position, so the order in which steps and records are pushed is part of the
 * data. The message ids named by the scripts must agree with the texts that sampleEventFiles puts
 * in the message tables. The layout builders follow the same pattern: describe items and parts,
 * finish any changes to them, then pack.
 */
#include "tools/stdfixtures/EventScriptFixtures.h"

#include <string>

#include "tools/stdfixtures/ClubEditFixtures.h"
#include "tools/stdfixtures/CommonScreenFixtures.h"
#include "tools/stdfixtures/InformationFixtures.h"
#include "tools/stdfixtures/TextFixtures.h"

namespace stdfix {

namespace {

// Bytes 0-15 stay zero; the record table's offset sits at 16 and the record count at 20, which
// makes 24.
constexpr uint32_t kHeader = 24;
// The last field of a record is the table offset at 72, four bytes long, so a record ends at 76. A
// new field would have to raise this size, or it would overlap the next record.
constexpr uint32_t kRecord = 76;

// Writes rows back to back with no count and no padding. Byte elements go out as they are, 16-bit
// elements low byte first, so 0x1234 becomes 34 12. A yesNo row therefore takes 6 bytes, a three
// row 14 and a four row 18, and the caller aligns afterwards where needed.
template <class T>
void appendAll(Bytes& b, const std::vector<T>& rows) {
    for (const auto& row : rows) {
        for (auto v : row) {
            // Decided at compile time from the element type, so the shift by 8 is not even
            // instantiated for byte rows.
            if constexpr (sizeof v == 1) {
                b.push_back(v);
            } else {
                b.push_back(static_cast<uint8_t>(v & 0xFF));
                b.push_back(static_cast<uint8_t>(v >> 8));
            }
        }
    }
}

// The flat counterpart of appendAll, for lists of single words such as the instruction stream. An
// odd number of words leaves the image two bytes off a 4-byte boundary.
void appendWords(Bytes& b, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) {
        b.push_back(static_cast<uint8_t>(w & 0xFF));
        b.push_back(static_cast<uint8_t>(w >> 8));
    }
}

}  // namespace

// The argument order differs from the byte order: motion is the last argument but the second byte.
// For example evMessage(1, 300, 2) gives {1, 2, 44, 1}, since 300 is 1 * 256 + 44.
Record4 evMessage(uint8_t kind, uint16_t id, uint8_t motion) {
    return Record4{kind, motion, static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
}

// Reserves the header and the whole record table first, then appends each script's data at the end
// and writes the offsets back into its record. Offsets count from the start of the image. Table
// lengths are not stored, so a reader has to know from the instructions how far to index.
Bytes eventScriptImage(const std::vector<EventScriptDesc>& scripts) {
    // Zero filling also supplies the bytes not written below, such as byte 7 of each record. With
    // two scripts the records start at 24 and 100 and the first stream at 176.
    Bytes b(kHeader + kRecord * scripts.size(), 0);
    putU32(b, 16, kHeader);
    putU32(b, 20, static_cast<uint32_t>(scripts.size()));
    for (size_t i = 0; i < scripts.size(); ++i) {
        const EventScriptDesc& s = scripts[i];
        // An index rather than a pointer, because the appends below grow the vector and may move
        // its storage.
        const size_t r = kHeader + kRecord * i;
        putU32(b, r, s.id);
        b[r + 4] = s.personMode;
        b[r + 5] = s.background;
        b[r + 6] = s.music;
        // The two person descriptors fill bytes 8-15, directly before the first table offset at
        // 16.
        for (int k = 0; k < 4; ++k) {
            b[r + 8 + k] = s.person0[k];
            b[r + 12 + k] = s.person1[k];
        }
        // Stores the current end of the image as a table's offset, so it must run before that
        // table's data is appended. An empty table still gets an offset, the one where the next
        // data will begin.
        auto table = [&](uint32_t field) { putU32(b, r + field, static_cast<uint32_t>(b.size())); };
        // Pads with zeros up to a multiple of four. It is called after tables with 2-byte
        // elements; tables of Record4 rows are multiples of four already and need no padding.
        auto align = [&] {
            while (b.size() % 4 != 0) {
                b.push_back(0);
            }
        };
        table(16);
        appendWords(b, s.stream);
        align();
        table(20);
        appendAll(b, s.messages);
        // Nothing is appended between these two calls, so fields 24 and 28 hold the same offset.
        // The pairs 40 and 44, and 60 and 64, come out equal in the same way.
        table(24);
        table(28);
        appendAll(b, s.personCommands);
        table(32);
        appendAll(b, s.commands);
        table(36);
        appendAll(b, s.conditions);
        table(40);
        table(44);
        appendAll(b, s.yesNo);
        align();
        table(48);
        appendAll(b, s.three);
        align();
        table(52);
        appendWords(b, s.effects);
        align();
        table(56);
        appendWords(b, s.musicCodes);
        align();
        table(60);
        table(64);
        appendAll(b, s.personChanges);
        table(68);
        appendAll(b, s.four);
        align();
        table(72);
        // Four-byte rows again, so the image ends aligned and the next script's stream starts on a
        // multiple of four.
        appendAll(b, s.variants);
    }
    return b;
}

// Emits exactly one instruction per step, which is what lets a jump target be written as a step
// number. A step that produced two instructions, or none, would shift the targets after it. The
// records go into the script's own tables, so indexes start at 0 in each script.
EventScriptDesc assembledScript(uint32_t id, const std::vector<EvStep>& steps) {
    EventScriptDesc s;
    s.id = id;
    for (const EvStep& st : steps) {
        if (st.kind == 'L') {
            // The operand is the table's size before the push, which is the index of the record
            // added on the next line. Swapping the two lines would point one record too far. evOp
            // keeps 11 bits, so an index above 2047 would wrap.
            s.stream.push_back(evOp(1, static_cast<uint32_t>(s.messages.size())));
            s.messages.push_back(evMessage(0, st.value));
        } else if (st.kind == 'C') {
            s.stream.push_back(evOp(4, static_cast<uint32_t>(s.commands.size())));
            s.commands.push_back({st.value, 0, 0, 0});
        } else if (st.kind == 'J') {
            s.stream.push_back(evOp(5, static_cast<uint32_t>(s.conditions.size())));
            // The target travels in the condition record, not in the instruction. A step {'J', 13,
            // 17} as the first jump gives the instruction evOp(5, 0) and the record {13, 0, 17,
            // 0}.
            s.conditions.push_back({st.value, 0, static_cast<uint8_t>(st.target & 0xFF),
                                    static_cast<uint8_t>(st.target >> 8)});
        } else {
            // Any kind other than L, C and J lands here, so a mistyped letter silently becomes an
            // end.
            s.stream.push_back(evOp(0));
        }
    }
    return s;
}

namespace {

// A short talk of our own: a narration line, the secretary's greeting, a person change, a
// yes/no question whose answers lead to two different lines, a line chosen by script variable 8
// (the club variant), end.
EventScriptDesc sampleTalk(uint32_t id, uint16_t base) {
    // Uses seven message ids, base to base + 6. With base 100 these are 100-106, the range that
    // each sample message table fills.
    EventScriptDesc s;
    s.id = id;
    s.person0 = {1, 1, 0, 0};  // the secretary, first motion
    for (uint16_t k = 0; k < 6; ++k) {
        // The first line differs by its kind byte, 3 instead of 1, and the second by its motion
        // code 2.
        s.messages.push_back(
            evMessage(k == 0 ? 3 : 1, static_cast<uint16_t>(base + k), k == 1 ? 2 : 0));
    }
    // The question's text is base + 6 and the answers continue at instructions 4 and 6.
    // Instruction 4 shows message 2, instruction 6 shows message 3.
    s.yesNo = {{static_cast<uint16_t>(base + 6), 4, 6}};
    s.personChanges = {{1, 1, 0, 0}};
    // Used by instruction 5: a jump to 7, past the other answer's line at 6, so both answers meet
    // at the variant line. This relies on condition 0 holding.
    s.conditions = {{0, 0, 7, 0}};
    // Variable 8 chooses among two messages starting at index 4, so the candidates are base + 4
    // and base + 5.
    s.variants = {{8, 2, 4, 0}};
    // Jump targets are positions in this list, counted from 0. Inserting an instruction means
    // correcting the 4 and 6 in yesNo and the 7 in conditions.
    s.stream = {evOp(1, 0), evOp(1, 1), evOp(12, 0), evOp(7, 0), evOp(1, 2),
                evOp(5, 0), evOp(1, 3), evOp(14, 0), evOp(0)};
    return s;
}

// Two lines of the secretary: the announcement of a turn-in event.
EventScriptDesc sampleNotice(uint32_t id, uint16_t base) {
    // Message ids base and base + 1. The turn-in file passes 110, and table 320 supplies the texts
    // 110 and 111.
    EventScriptDesc s;
    s.id = id;
    s.person0 = {1, 1, 0, 0};
    s.messages = {evMessage(1, base, 2), evMessage(1, static_cast<uint16_t>(base + 1), 0)};
    s.stream = {evOp(1, 0), evOp(1, 1), evOp(0)};
    return s;
}

// A script of lines, controller commands and condition jumps: a step {kind, value, target}
// with kind 'L' a line of message `value`, 'C' command `value`, 'J' a jump to step `target`
// when condition `value` holds, 'E' the end.
EventScriptDesc assembled(uint32_t id, const std::vector<EvStep>& steps) {
    // Adds the one thing assembledScript leaves out, the first person. sampleConference also
    // builds its scripts here and replaces that person afterwards.
    EventScriptDesc s = assembledScript(id, steps);
    s.person0 = {2, 1, 0, 0};  // the negotiated player
    return s;
}

// The negotiation (file 74): the openings 3, 4, 5, 12 and 13, the fee talk 2 and the contract
// talks 1 and 9 with three offers each, the renewals 6, 8 and 10 and the bulk renewal 7.
std::vector<EventScriptDesc> sampleNegotiation() {
    // Scripts come out in the order 3, 4, 5, 10, 11, 12, 13, 2, 1, 6, 8, 9, 7. Position therefore
    // does not tell the id; the id stored in each record does.
    std::vector<EventScriptDesc> out;
    const std::pair<uint32_t, uint8_t> openings[] = {{3, 100},  {4, 101},  {5, 102}, {10, 100},
                                                     {11, 101}, {12, 102}, {13, 103}};
    for (const auto& [id, line] : openings) {
        out.push_back(assembled(id, {{'L', line}, {'E', 0}}));
    }
    // Fee talk: asking fee, panel, meter; three offers, agreed at any of them.
    std::vector<EvStep> fee = {{'C', 14}, {'C', 15}, {'C', 16}};
    // Each round adds three steps after the opening three, so the rounds take steps 3-5, 6-8 and
    // 9-11. When condition 13 holds, the jump leaves for step 17; after three rounds without it,
    // control falls through to step 12.
    for (int k = 0; k < 3; ++k) {
        fee.push_back({'C', 17});
        fee.push_back({'J', 13, 17});
        fee.push_back({'C', 19});
    }
    fee.push_back({'C', 23});  // 12: no agreement
    fee.push_back({'C', 22});
    fee.push_back({'L', 103});
    fee.push_back({'E', 0});
    // A second end that fills step 16, so that the agreed branch starts at 17 as the jumps expect.
    // Removing it would make them land one step late, skipping command 21.
    fee.push_back({'E', 0});
    fee.push_back({'C', 21});  // 17: agreed
    fee.push_back({'C', 20});
    fee.push_back({'L', 104});
    fee.push_back({'E', 0});
    out.push_back(assembled(2, fee));
    // Contract talks: years, asking salary, panel, meter; three offers.
    for (const uint32_t id : {1u, 6u, 8u, 9u}) {
        std::vector<EvStep> c = {{'C', 7}, {'C', 0}, {'C', 1}, {'C', 2}};
        for (int k = 0; k < 3; ++k) {
            c.push_back({'C', 4});
            c.push_back({'J', 3, 18});
            c.push_back({'C', 9});
        }
        c.push_back({'C', 13});  // 13: no contract
        c.push_back({'C', 12});
        c.push_back({'L', 103});
        c.push_back({'E', 0});
        // Fills step 17, as in the fee talk, so that the jumps to 18 hit command 11.
        c.push_back({'E', 0});
        c.push_back({'C', 11});  // 18: concluded
        c.push_back({'C', 10});
        c.push_back({'L', 105});
        c.push_back({'E', 0});
        out.push_back(assembled(id, c));
    }
    out.push_back(assembled(7, {{'L', 106}, {'C', 41}, {'E', 0}}));
    return out;
}

// The supporter conference (file 67): 1 the last commitment (command 31) and whether it was
// met (condition 7), 2 the gauge (32, three contributions 33, the overall result 34, the
// complaints of the three groups taken with conditions 8-10, each followed by 35), 3 the
// projected figures (36 twice, then 32 closes the gauge), 4 the board (37) and 5 the chosen
// commitment (37 again).
std::vector<EventScriptDesc> sampleConference() {
    std::vector<EventScriptDesc> out;
    out.push_back(
        assembled(1, {{'L', 100}, {'C', 31}, {'J', 7, 4}, {'L', 101}, {'L', 102}, {'E', 0}}));
    // Six steps, 0-5, so the first group's block begins at 6.
    std::vector<EvStep> gauge = {{'L', 103}, {'C', 32}, {'C', 33}, {'C', 33}, {'C', 33}, {'C', 34}};
    // Each group: a complaint taken jumps to its line and the deduction (35), then tries again.
    for (uint8_t g = 8; g <= 10; ++g) {
        // Taken before the block's first push, as the jumps are relative to it. For group 8 it is
        // 6: the complaint is at 8, the way out at 11, and the last jump returns to 6. The next
        // blocks start at 11 and 16, and the end is step 21.
        const uint16_t at = static_cast<uint16_t>(gauge.size());
        gauge.push_back({'J', g, static_cast<uint16_t>(at + 2)});
        // Reached when condition g does not hold. Condition 0 serves as the unconditional jump
        // here, leading to the next block or, for group 10, to the end.
        gauge.push_back({'J', 0, static_cast<uint16_t>(at + 5)});
        gauge.push_back({'L', 104});
        gauge.push_back({'C', 35});
        // Returns to the test, so the complaint repeats for as long as condition g holds. The loop
        // ends only if the condition eventually fails.
        gauge.push_back({'J', 0, at});
    }
    gauge.push_back({'E', 0});
    out.push_back(assembled(2, gauge));
    out.push_back(assembled(3, {{'C', 36}, {'L', 105}, {'C', 36}, {'C', 32}, {'E', 0}}));
    out.push_back(assembled(4, {{'L', 106}, {'C', 37}, {'E', 0}}));
    out.push_back(assembled(5, {{'C', 37}, {'L', 105}, {'E', 0}}));
    // Replaces the person that assembled() set, so that the conference scripts share descriptor
    // {3, 1, 0, 0}.
    for (EventScriptDesc& d : out) {
        d.person0 = {3, 1, 0, 0};
    }
    return out;
}

// The set-up step events (file 66): every script of the club-edit and versus-club variants
// leaves by its next step (command 39); script 5, the set-up's last, just ends. The scripts
// after the club editor (2, 9 and 14) first let the player choose the club's name (command
// 50) unless name part 2 is empty, where the jump takes part 1.
// The introduction (file 72, scripts 3..39) and the ending (file 76, scripts 7, 8 and 9): each
// introduction, the founded club's (3) as a taken-over club's (4..39), greets the manager, shows
// and closes the club panel (commands '-' and '.') and closes with a second line; the ending's
// scripts leave by their next step.
std::vector<EventScriptDesc> sampleStepEvents(int32_t file) {
    // Stays empty for any file other than 66, 72 and 76, which lets the caller ask for each file
    // without testing first.
    std::vector<EventScriptDesc> out;
    auto add = [&](uint32_t id, std::vector<EvStep> steps) {
        out.push_back(assembledScript(id, steps));
    };
    if (file == 66) {
        for (uint32_t id = 1; id <= 23; ++id) {
            if (id == 2 || id == 9 || id == 14) {
                // Steps count from 0: the jump under condition 1 goes to step 2, command 39, and
                // skips command 50 at step 1.
                add(id, {{'J', 1, 2}, {'C', 50}, {'C', 39}, {'E', 0}});
            } else if (id != 15) {
                // The vector type is spelled out because the conditional operator does not accept
                // bare braced lists as operands.
                add(id, id == 5 ? std::vector<EvStep>{{'E', 0}}
                                : std::vector<EvStep>{{'C', 39}, {'E', 0}});
            }
        }
    } else if (file == 72) {
        for (uint32_t id = 3; id <= 39; ++id) {
            // The character literals are command codes, 45 for '-' and 46 for '.'. Both fit the
            // 8-bit value of a step.
            add(id, {{'L', 100}, {'C', '-'}, {'C', '.'}, {'L', 101}, {'E', 0}});
        }
    } else if (file == 76) {
        // Ids 7-9 stay clear of 3, 4 and 5, which sampleJoining adds to the same file.
        for (uint32_t id = 7; id <= 9; ++id) {
            add(id, {{'C', 39}, {'E', 0}});
        }
    }
    return out;
}

// The joining event (file 76): the secretary introduces one arrival by name (3) or several
// (4), then each arrival greets the club with his name (5), one of three lines by the rotating
// counter in variable 12.
std::vector<EventScriptDesc> sampleJoining() {
    EventScriptDesc one;
    one.id = 3;
    one.person0 = {1, 1, 0, 0};
    one.messages = {evMessage(1, 120)};
    one.stream = {evOp(1, 0), evOp(0)};
    // Copies the person and the stream of the first script; only the id and the message differ.
    EventScriptDesc several = one;
    several.id = 4;
    several.messages = {evMessage(1, 121)};
    EventScriptDesc greeting;
    greeting.id = 5;
    greeting.person0 = {2, 1, 0, 0};  // the arrival
    greeting.messages = {evMessage(1, 122), evMessage(1, 123), evMessage(1, 124)};
    // Variable 12, three candidates, first index 0: the messages 122, 123 and 124. The single
    // instruction evOp(14, 0) points at this row, so the stream has no plain line instruction.
    greeting.variants = {{12, 3, 0, 0}};
    greeting.stream = {evOp(14, 0), evOp(0)};
    return {one, several, greeting};
}

// A line whose '@' stands for the talk's first person (placeholder 10).
MessageDesc personLine(int32_t id, const std::string& text) {
    MessageDesc m{id, u16(text), {}, {}};
    const size_t at = m.text.find(u'@');
    if (at != std::u16string::npos) {
        // The position is a byte offset into UTF-16 text, hence twice the character index. In "My
        // name is @." the sign is character 11, so the offset is 22. Only the first '@' gets an
        // argument, and a text without one gets none.
        m.args.push_back({10, static_cast<uint16_t>(2 * at), 1});
    }
    return m;
}

}  // namespace

Bytes talkOptionTexts() {
    // Ids are base + 100 * category + option, so category 1, option 2 of base 2000 is 2102. Base
    // 1000 gives 16 texts and the other two 12 each, 40 in all.
    std::vector<MessageDesc> m;
    for (const int32_t base : {1000, 2000, 3000}) {
        const int32_t options = base == 1000 ? 4 : 3;
        for (int32_t c = 0; c < 4; ++c) {
            for (int32_t o = 0; o < options; ++o) {
                const int32_t id = base + 100 * c + o;
                m.push_back({id, u16("Talk option " + std::to_string(id)), {}, {}});
            }
        }
    }
    return messageTable(m);
}

std::vector<std::pair<int32_t, Bytes>> sampleEventFiles() {
    // Holds 35 entries in the order 66-81, 345, 306-323, so look an entry up by its id and not by
    // its position.
    std::vector<std::pair<int32_t, Bytes>> files;
    for (int32_t id = 66; id <= 81; ++id) {
        // Script 0 ends at once; the tutorial file also holds the talk of tutorial 24, the
        // turn-in file the announcement of the friendly at the rival club (scene 191).
        EventScriptDesc end;
        // The descriptor's id keeps its default 0 and the stream is one end instruction, so each
        // file has a script 0 ahead of its other scripts.
        end.stream = {evOp(0)};
        std::vector<EventScriptDesc> scripts{end};
        if (id == 80) {
            scripts.push_back(sampleTalk(24, 100));
        }
        if (id == 78) {
            scripts.push_back(sampleNotice(191, 110));
        }
        if (id == 67) {
            // The returned vector lives until the loop ends, so moving its elements out is allowed
            // and saves copying the tables.
            for (EventScriptDesc& d : sampleConference()) {
                scripts.push_back(std::move(d));
            }
        }
        if (id == 74) {
            for (EventScriptDesc& d : sampleNegotiation()) {
                scripts.push_back(std::move(d));
            }
        }
        if (id == 76) {
            for (EventScriptDesc& d : sampleJoining()) {
                scripts.push_back(std::move(d));
            }
        }
        // Runs for each file. For file 76 its scripts follow the joining scripts; for most ids it
        // returns nothing.
        for (EventScriptDesc& d : sampleStepEvents(id)) {
            scripts.push_back(std::move(d));
        }
        files.emplace_back(id, eventScriptImage(scripts));
    }
    files.emplace_back(345, talkOptionTexts());
    for (int32_t id = 306; id <= 323; ++id) {
        std::vector<MessageDesc> messages{{1, u16("Event text"), {}, {}}};
        // Entry k of these arrays becomes message 100 + k, so reordering the texts changes what
        // the scripts say. 'L' 104, for example, is entry 4.
        const char* lines[7] = {"The club opens its doors.", "Welcome, manager.",
                                "Very well, follow me.",     "Another time, then.",
                                "Our club is small.",        "Our club is proud.",
                                "Look around now?"};
        const char* meeting[7] = {
            "Welcome to the supporters' meeting.", "We kept our word last season.",
            "Let us look at this season.",         "How do the supporters judge us?",
            "The supporters have a complaint.",    "Our supporters will grow.",
            "What shall we promise this season?"};
        const char* talk[7] = {
            "Let us talk about a contract.", "Let us talk about the fee.", "We are not selling.",
            "We could not agree.",           "The fee is agreed.",         "Welcome to the club.",
            "The renewals are ready."};
        for (int k = 0; k < 7; ++k) {
            // Table 316 takes the negotiation's texts, 308 the conference's, and the others the
            // general lines.
            messages.push_back({100 + k,
                                u16(id == 316   ? talk[k]
                                    : id == 308 ? meeting[k]
                                                : lines[k]),
                                {},
                                {}});
        }
        if (id == 318) {
            messages.push_back(personLine(120, "@ joins our squad this month."));
            messages.push_back(personLine(121, "New players join our squad this month."));
            messages.push_back(personLine(122, "I am @. Glad to be here."));
            messages.push_back(personLine(123, "My name is @. I will give my all."));
            messages.push_back(personLine(124, "@ here. Let us win together."));
        }
        if (id == 320) {
            messages.push_back({110, u16("Our rival has invited us to a friendly."), {}, {}});
            messages.push_back({111, u16("We play at their ground this month."), {}, {}});
        }
        // Pushed after the ids from 100 up, so the list handed to messageTable is not in ascending
        // id order.
        for (int k = 7; k <= 15; ++k) {
            messages.push_back({k, u16("Name " + std::to_string(k)), {}, {}});
        }
        files.emplace_back(id, messageTable(messages));
    }
    return files;
}

std::vector<NamedLayout> eventCommonLayouts() {
    const std::vector<int32_t> loop = {0x10000};
    // 65538 and 65539 are 0x10002 and 0x10003, ids from the same range as the loop's 0x10000.
    const std::vector<int32_t> frame = {65538, 65539};
    constexpr uint16_t kTicks = 4;
    std::vector<ItemPart> wheelParts = {{43, 10, 4}, {44, 200, 4}};
    for (int32_t id = 45; id <= 56; ++id) {
        // Twelve wheel anchors, 16 apart: part 45 lies at x 0 and part 56 at x 176, inside the
        // item's width of 220.
        wheelParts.push_back({id, 16.0f * static_cast<float>(id - 45), 30});
    }
    return {
        {"sponsor_logo", {colouredItem("sponsor_logo", 0, 152, 30, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"competition_logo_l",
         {colouredItem("competition_logo_l", 0, 64, 64, 0xFFFFFFFFu, {}, loop, kTicks)}},
        {"money_setting_layout",
         {colouredItem("money_frame", 0, 240, 96, 0xFF303030u, {{2, 20, 20}, {4, 20, 20}}, frame,
                       kTicks)}},
        {"money_setting_parts",
         {colouredItem("years_wheels", 14, 80, 60, 0xFF404040u,
                       {{16, 4, 4}, {17, 70, 4}, {18, 30, 30}, {19, 30, 30}}, frame, kTicks),
          colouredItem("digit", 26, 12, 16, 0xFFFFFFFFu, {}, {27, 28}, kTicks),
          colouredItem("cursor", 29, 12, 40, 0x80FFFF00u, {{33, 0, 0}, {34, 0, 30}}, {30, 31},
                       kTicks),
          colouredItem("years_cursor", 35, 12, 40, 0x80FFFF00u, {{39, 0, 0}, {40, 0, 30}}, {36, 37},
                       kTicks),
          colouredItem("wheels", 41, 220, 60, 0xFF404040u, wheelParts, frame, kTicks)}},
    };
}

namespace {

std::vector<QlvItemDesc> meterItems(const std::vector<int32_t>& frame, uint16_t ticks) {
    // Parts 143 and 144 mark the ends of a bar 200 wide. The segments 145-147 start at the same
    // point as 143, and the marker 148 at the same x, so whoever draws them has to move them along
    // the bar.
    return {colouredItem("meter", 140, 240, 40, 0xFF303030u,
                         {{141, 4, 4},
                          {142, 40, 4},
                          {143, 20, 24},
                          {144, 220, 24},
                          {145, 20, 24},
                          {146, 20, 24},
                          {147, 20, 24},
                          {148, 20, 20}},
                         frame, ticks),
            colouredItem("turn", 150, 24, 16, 0xFFFFFFFFu, {}, {9, 10, 11, 12, 13}, ticks),
            colouredItem("last_turn", 151, 24, 16, 0xFFFF8000u, {}, {15, 16}, ticks),
            colouredItem("segment", 152, 8, 10, 0xFF20C020u, {}, {18, 19, 65537}, ticks),
            colouredItem("marker", 153, 4, 16, 0xFFFFFF00u, {}, {30, 31, 65537}, ticks)};
}

std::vector<int32_t> stateAnimations() {
    std::vector<int32_t> anims;
    // Both ends are included, which gives 17 ids.
    for (int32_t a = 0x10000; a <= 0x10010; ++a) {
        anims.push_back(a);
    }
    return anims;
}

}  // namespace

Bytes eventPanelPack() {
    constexpr uint16_t kTicks = 4;
    const std::vector<int32_t> anims = stateAnimations();
    // "layout": the three-row list 11 (header 12, rows 13-15, footer 16) and the four-row list
    // 4 (header 5, rows 6-9, footer 10).
    std::vector<ItemPart> three = {{12, 8, 4}, {16, 8, 112}};
    for (int32_t r = 0; r < 3; ++r) {
        // Rows lie at y 24, 52 and 80. The row item is 24 high, so the step of 28 leaves a gap of
        // 4.
        three.push_back({13 + r, 8, 24.0f + 28 * static_cast<float>(r)});
    }
    std::vector<ItemPart> four = {{5, 8, 4}, {10, 8, 140}};
    for (int32_t r = 0; r < 4; ++r) {
        // Same spacing as above; the fourth row falls at 108, which is why this footer sits 28
        // lower, at 140 instead of 112.
        four.push_back({6 + r, 8, 24.0f + 28 * static_cast<float>(r)});
    }
    // "parts": the offer grids 32 (cells at 45, 46; text boxes 35-44) and 47 (cells at 64-66;
    // text boxes 50-63) with their cell items 67 and 69, the lists' header 71, row 74 (the
    // cursor at 76, the number at 77, the text at 78), footer 80 and number 119, the meter.
    std::vector<ItemPart> contract = {{45, 20, 100}, {46, 140, 100}};
    for (int32_t k = 35; k <= 44; ++k) {
        // Odd ids go to x 10 and even ids to x 230, each 9 lower than the one before. Part 35 is
        // at y 8 and part 44 at y 89, above the cells at y 100.
        contract.push_back({k, k % 2 == 1 ? 10.0f : 230.0f, 8.0f + 9 * static_cast<float>(k - 35)});
    }
    std::vector<ItemPart> fee = {{64, 20, 150}, {65, 90, 150}, {66, 160, 150}};
    for (int32_t k = 50; k <= 63; ++k) {
        // The parity test is reversed because this range starts at an even id, so the first part
        // is again at x 10. Part 63 ends the run at y 125, above the cells at 150.
        fee.push_back({k, k % 2 == 0 ? 10.0f : 230.0f, 8.0f + 9 * static_cast<float>(k - 50)});
    }
    // The row's number and text keep their own colours on it.
    QlvItemDesc choiceRow = colouredItem("choice_row", 74, 220, 24, 0xFF505060u,
                                         {{76, 0, 0}, {77, 4, 4}, {78, 24, 4}}, anims, kTicks);
    // Must come before the list below copies choiceRow; a later change would not reach the pack.
    choiceRow.parts[0].inherit = kKeepAllButColour;
    std::vector<QlvItemDesc> parts = {
        colouredItem("contract_offer", 32, 240, 130, 0xFF303040u, contract, anims, kTicks),
        colouredItem("fee_offer", 47, 240, 180, 0xFF303040u, fee, anims, kTicks),
        colouredItem("offer_cell", 67, 60, 20, 0xFF2060C0u, {}, anims, kTicks),
        colouredItem("offer_present", 69, 60, 20, 0xFF20C060u, {}, anims, kTicks),
        colouredItem("choice_header", 71, 220, 16, 0xFF404040u, {}, anims, kTicks),
        choiceRow,
        colouredItem("choice_footer", 80, 220, 8, 0xFF404040u, {}, anims, kTicks),
        colouredItem("choice_number", 119, 16, 16, 0xFFFFFFFFu, {}, {120, 121, 122, 123}, kTicks)};
    // The talk picker's tab row 118: the contract tabs at parts 90-93, the fee tabs at 102-105
    // and the renewal tabs at 114-117, one row of four for each.
    std::vector<ItemPart> tabs;
    for (const int32_t first : {90, 102, 114}) {
        for (int32_t i = 0; i < 4; ++i) {
            // The x positions are 8, 66, 124 and 182 for each of the three groups, so the groups
            // lie on top of each other. Tabs 54 wide on a step of 58 leave a gap of 4 and end at
            // 236, within the item's 240.
            tabs.push_back({first + i, 8.0f + 58 * static_cast<float>(i), 4, 0xFF2060C0u, 54, 20});
        }
    }
    parts.push_back(colouredItem("talk_tabs", 118, 240, 28, 0xFF303030u, tabs, anims, kTicks,
                                 {"L_move", "R_move"}));
    for (QlvItemDesc& item : meterItems(anims, kTicks)) {
        parts.push_back(std::move(item));
    }
    // The lists' frames: the header, rows and footer keep their own colours on them.
    QlvItemDesc fourList =
        colouredItem("four_choices", 4, 236, 156, 0xFF303030u, four, anims, kTicks);
    QlvItemDesc threeList =
        colouredItem("three_choices", 11, 236, 128, 0xFF303030u, three, anims, kTicks);
    // Both settings precede the moves into the layout list, after which the two local items must
    // not be relied on.
    fourList.parts[0].inherit = kKeepAllButColour;
    threeList.parts[0].inherit = kKeepAllButColour;
    std::vector<NamedLayout> layouts = {
        {"layout",
         {colouredItem("choice_cursor", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks),
          std::move(fourList), std::move(threeList)}},
        {"parts", parts}};
    // The same pack carries the club editor's base menu and name edit.
    addClubEditLayouts(layouts);
    return namedLayoutPack(layouts);
}

std::vector<std::pair<int32_t, Bytes>> talkPanelPacks() {
    std::vector<int32_t> anims;
    for (int32_t a = 0x10000; a <= 0x10010; ++a) {
        anims.push_back(a);
    }
    constexpr uint16_t kTicks = 4;
    std::vector<QlvItemDesc> titles;
    for (int32_t n = 0; n < 21; ++n) {
        // Title n has item id 4 * n, so title_20 is item 80. Code that looks a title up must
        // multiply as well.
        titles.push_back(colouredItem("title_" + std::to_string(n), 4 * n, 200, 24, 0xFF2040A0u, {},
                                      anims, kTicks));
    }
    const Bytes titlePack = namedLayoutPack(
        {{"layout", {colouredItem("title_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks)}},
         {"parts", titles}});
    // The frame part 4 has the same rectangle as cell part 2, so it starts out over the first
    // choice.
    const Bytes choicePack = namedLayoutPack(
        {{"layout", {colouredItem("choice_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks)}},
         {"parts",
          {colouredItem("choice", 0, 240, 48, 0xFF303030u,
                        {{2, 8, 8, 0xFF20C020u, 100, 32},
                         {3, 128, 8, 0xFFC02020u, 100, 32},
                         {4, 8, 8, 0x80FFFF00u, 100, 32}},
                        anims, kTicks)}}});
    // Frame part 9 repeats the rectangle of cell 3, the left one of the two answers.
    const Bytes promptPack = namedLayoutPack(
        {{"layout", {colouredItem("prompt_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks)}},
         {"parts",
          {colouredItem("prompt", 0, 280, 96, 0xFF303040u,
                        {{3, 20, 60, 0xFF20C020u, 100, 24},
                         {4, 160, 60, 0xFFC02020u, 100, 24},
                         {5, 10, 8},
                         {6, 270, 26},
                         {9, 20, 60, 0x80FFFF00u, 100, 24},
                         {13, 10, 30}},
                        anims, kTicks)}}});
    // Six message tables: heading and message texts by kind.
    std::vector<PackEntry> tables;
    // Message 7 of table 2 reads "Demand 2-7", so a wrong table or id shows directly in the
    // displayed text.
    for (int32_t t = 0; t < 6; ++t) {
        std::vector<MessageDesc> m;
        for (int32_t id = 0; id < 10; ++id) {
            m.push_back(
                {id, u16("Demand " + std::to_string(t) + "-" + std::to_string(id)), {}, {}});
        }
        tables.push_back({"table" + std::to_string(t), messageTable(m)});
    }
    const Bytes tutorialPack = namedLayoutPack(
        {{"layout",
          {colouredItem("tutorial_layout", 0, 0, 0, 0xFFFFFFFFu, {{1, 40, 40}}, anims, kTicks)}},
         {"parts",
          {colouredItem("tutorial", 0, 360, 160, 0xFF203040u,
                        {{2, 10, 8}, {3, 350, 26}, {4, 10, 40}}, anims, kTicks)}}});
    std::vector<MessageDesc> names;
    std::vector<MessageDesc> texts;
    for (int32_t id = 0; id < 10; ++id) {
        names.push_back({id, u16("Tutorial " + std::to_string(id)), {}, {}});
        texts.push_back({id, u16("How tutorial " + std::to_string(id) + " works"), {}, {}});
    }
    // The board's seat anchors 26..42 (3 rows of 6; seats 12 and 13 share 38).
    std::vector<ItemPart> boardSeats;
    for (int32_t id = 26; id <= 42; ++id) {
        // There are 17 anchors for 18 seats. Ids 26-37 are seats 0-11, and from 38 on the index
        // moves up by one, so 38 takes the place of seat 13 and 42 that of seat 17.
        const int32_t seat = id < 38 ? id - 26 : id - 25;
        boardSeats.push_back({id, 4.0f + 42.0f * static_cast<float>(seat % 6),
                              16.0f + 44.0f * static_cast<float>(seat / 6), 0xFFC08040u, 24, 24});
    }
    const Bytes tabsPack = namedLayoutPack(
        {{"layout",
          {colouredItem("tabs_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks),
           colouredItem("support_page", 1, 200, 120, 0xFF2A4A2Au, {}, anims, kTicks),
           colouredItem("club_page", 2, 200, 120, 0xFF2A2A4Au, {}, anims, kTicks)}},
         {"pos_board",
          {colouredItem("board", 0, 260, 150, 0xFF403020u, boardSeats, anims, kTicks)}},
         {"parts",
          {colouredItem("tabs", 120, 240, 32, 0xFF303030u,
                        {{124, 8, 4, 0xFF2060C0u, 100, 24},
                         {125, 128, 4, 0xFF2060C0u, 100, 24},
                         {126, 8, 4, 0x80FFFF00u, 100, 24}},
                        anims, kTicks, {"L_move", "R_move"})}}});
    std::vector<int32_t> numbers = {16, 17, 18};
    // The number item needs its own animations 16-18 and the cursor states as well, so the two
    // lists are joined.
    numbers.insert(numbers.end(), anims.begin(), anims.end());
    const Bytes kindsPack = namedLayoutPack(
        {{"layout", {colouredItem("kinds_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks)}},
         {"parts",
          {colouredItem("kinds", 0, 200, 96, 0xFF303030u,
                        {{3, 8, 4}, {4, 8, 34}, {5, 8, 64}, {6, 8, 4}, {7, 8, 34}, {8, 8, 64}},
                        anims, kTicks),
           colouredItem("kind_row", 9, 180, 26, 0xFF505050u,
                        {{12, 4, 2}, {13, 170, 22}, {14, 150, 2}}, anims, kTicks),
           colouredItem("kind_number", 15, 16, 16, 0xFFFFFFFFu, {}, numbers, kTicks)}}});
    // This pack names its layouts "sponsor_layout" and "sponsor_parts", unlike most packs here
    // with "layout" and "parts", so a lookup by the usual names would not match.
    const Bytes sponsorPack = namedLayoutPack(
        {{"sponsor_layout",
          {colouredItem("sponsor_layout", 21, 0, 0, 0xFFFFFFFFu, {{23, 300, 40}}, anims, kTicks)}},
         {"sponsor_parts", {colouredItem("sponsor", 0, 160, 80, 0xFF303030u, {}, anims, kTicks)}}});
    const Bytes competitionPack = namedLayoutPack(
        {{"layout",
          {colouredItem("competition_layout", 0, 0, 0, 0xFFFFFFFFu, {{1, 300, 40}}, anims,
                        kTicks)}},
         {"parts",
          {colouredItem("competition", 0, 160, 80, 0xFF303030u, {{2, 8, 8}}, anims, kTicks)}}});
    const Bytes judgePack = namedLayoutPack({{"layout",
                                              {colouredItem("judge", 0, 300, 100, 0xFF203040u,
                                                            {{16, 20, 20, 0xFF40C040u, 80, 12},
                                                             {17, 20, 40, 0xFF4080C0u, 80, 12},
                                                             {18, 20, 60, 0xFFC0C040u, 80, 12}},
                                                            anims, kTicks)}}});
    const Bytes resultPack = namedLayoutPack(
        {{"layout",
          {colouredItem("result", 0, 240, 80, 0xFF402030u,
                        {{1, 70, 10}, {2, 230, 30}, {10, 20, 20, 0xFFFFFFFFu, 40, 40}}, anims,
                        kTicks)}}});
    QlvItemDesc magazine = colouredItem("magazine", 0, 360, 200, 0xFF20384Cu,
                                        {{2, 150, 12},
                                         {3, 350, 36},
                                         {4, 20, 20, 0xFFFFFFFFu, 96, 96},
                                         {7, 150, 60},
                                         {9, 10, 180, 0xFF4080C0u, 20, 10},
                                         {11, 330, 180, 0xFF4080C0u, 20, 10}},
                                        anims, kTicks);
    // Set before the pack below copies the item.
    magazine.parts[0].inherit = kKeepAllButColour;  // the title and text in white on the panel
    const Bytes magazinePack = namedLayoutPack(
        {{"layout", {colouredItem("magazine_layout", 0, 0, 0, 0xFFFFFFFFu, {}, anims, kTicks)}},
         {"parts", {magazine}}});
    // Works on a copy, so the ids 0-9 are added for the questionnaire item alone.
    std::vector<int32_t> cardAnims = anims;
    for (int32_t a = 0; a < 10; ++a) {
        cardAnims.push_back(a);
    }
    // Pack 252 also holds the staff photo talk's layouts.
    std::vector<NamedLayout> questionnaire = {
        {"supporter_questionnaire",
         {colouredItem("questionnaire", 0, 220, 110, 0xFF304050u,
                       {{1, 10, 10, 0xFFC0C0C0u, 30, 30},
                        {2, 180, 10, 0xFFC08040u, 30, 30},
                        {3, 50, 14},
                        {4, 170, 34}},
                       cardAnims, kTicks)}}};
    // Appended before questionnairePack is built; the layouts would be missing from pack 252
    // otherwise.
    for (NamedLayout& l : photoTalkLayouts()) {
        questionnaire.push_back(std::move(l));
    }
    const Bytes questionnairePack = namedLayoutPack(questionnaire);
    // The pairs are not sorted by id. Entry 422 is a pack of message tables, while 412 and 413 are
    // bare message tables, so they are read differently.
    return {{147, kindsPack},    {148, judgePack},           {149, resultPack},
            {150, tabsPack},     {252, questionnairePack},   {225, magazinePack},
            {244, sponsorPack},  {152, competitionPack},     {166, titlePack},
            {203, choicePack},   {251, promptPack},          {422, buildPack(tables)},
            {257, tutorialPack}, {412, messageTable(names)}, {413, messageTable(texts)}};
}

Bytes conferenceTextPack() {
    std::vector<PackEntry> list;
    // Indexed by entry number. Entries with count 0 still get an empty table, which keeps the
    // later ones at their places.
    const int32_t counts[7] = {139, 139, 0, 139, 10, 0, 12};
    for (int32_t n = 0; n < 7; ++n) {
        std::vector<MessageDesc> messages;
        for (int32_t id = 0; id < counts[n]; ++id) {
            // No commitment (kind 0) has no result title.
            messages.push_back(
                {id, n == 1 && id == 0 ? std::u16string() : u16(messageLabel(420, n, id)), {}, {}});
        }
        Bytes table = messageTable(messages);
        // Zero-fills the table to a multiple of 16. A table of 40 bytes would grow to 48, while
        // one of 48 stays as it is.
        while (table.size() % 16 != 0) {
            table.push_back(0);
        }
        // The entries have no names, so a table can be told apart only by its position in the
        // pack.
        list.push_back({"", table});
    }
    return buildPack(list, false, 16);
}

}  // namespace stdfix
