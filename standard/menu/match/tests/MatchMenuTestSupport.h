#pragma once
// Shared set-up of the match and information menu tests: a season over the default world (its
// competition masters loaded), builders of live competition blocks and fixtures, a digest of the
// whole season state to show that a view leaves it as it was, a log of the menus' sound
// requests, a recorder of the text layer (every font drawn, its place and text) and files of a
// task's registry that finish loading some frames late.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Md5.h"
#include "standard/app/TaskBase.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/Font.h"
#include "standard/sys/MessageTable.h"
#include "standard/sys/tests/LoadedFileTestSupport.h"
#include "standard/ui/MenuControlServices.h"
#include "tools/stdfixtures/TextFixtures.h"

// The menus' sound requests (bank, effect) while the log lives.
class SoundRequestLog {
  public:
    SoundRequestLog() {
        Entries().clear();
        MenuSoundSetObserver(
            [](int32_t bank, int32_t effect) { Entries().emplace_back(bank, effect); });
    }
    ~SoundRequestLog() { MenuSoundSetObserver(nullptr); }
    SoundRequestLog(const SoundRequestLog&) = delete;
    SoundRequestLog& operator=(const SoundRequestLog&) = delete;

    static std::vector<std::pair<int32_t, int32_t>>& Entries() {
        static std::vector<std::pair<int32_t, int32_t>> entries;
        return entries;
    }
    // The effects requested of a bank, in order.
    std::vector<int32_t> Effects(int32_t bank = 0) const {
        std::vector<int32_t> out;
        for (const auto& [b, e] : Entries()) {
            if (b == bank) {
                out.push_back(e);
            }
        }
        return out;
    }
    void Clear() { Entries().clear(); }
};

// Text `id` of a message table (characters past 0x7F as '?'); "!" when the table lacks it.
inline std::string MessageTextOf(const MessageTable& table, int32_t id) {
    int32_t length = 0;
    const char16_t* t = MessageTable::GetText(&table, id, &length);
    std::string out;
    for (int32_t i = 0; t != nullptr && i < length && t[i] != 0; ++i) {
        out.push_back(t[i] < 0x80 ? static_cast<char>(t[i]) : '?');
    }
    return out;
}

// The message table of entry n of a pack of tables; empty when the pack lacks it.
inline MessageTable PackEntryTable(const stdfix::Bytes& pack, uint32_t n) {
    if (!DataPack::Check(pack.data(), static_cast<uint32_t>(pack.size())) ||
        n >= DataPack::GetCount(pack.data())) {
        return MessageTable();
    }
    const int32_t size = DataPack::GetEntrySize(pack.data(), static_cast<uint16_t>(n));
    return size <= 0
               ? MessageTable()
               : MessageTable(DataPack::GetEntry(pack.data(), n), static_cast<uint32_t>(size));
}

// A font drawn: its aligned top-left corner and its text (characters past 0x7F as '?').
struct DrawnText {
    int32_t x;
    int32_t y;
    std::string text;
};

// Every font drawn while the recorder lives; Clear before a frame keeps that frame's texts.
class TextLayerRecorder {
  public:
    TextLayerRecorder() {
        Drawn().clear();
        FontSetDrawObserver([](const Font& font, int32_t x, int32_t y) {
            std::string text;
            for (const char16_t* c = font.GetText(); c != nullptr && *c != 0; ++c) {
                text.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
            }
            Drawn().push_back({x, y, text});
        });
    }
    ~TextLayerRecorder() { FontSetDrawObserver(nullptr); }
    TextLayerRecorder(const TextLayerRecorder&) = delete;
    TextLayerRecorder& operator=(const TextLayerRecorder&) = delete;

    static std::vector<DrawnText>& Drawn() {
        static std::vector<DrawnText> drawn;
        return drawn;
    }
    void Clear() { Drawn().clear(); }
    // The first font drawn with this text; null when none was.
    const DrawnText* Find(const std::string& text) const {
        for (const DrawnText& d : Drawn()) {
            if (d.text == text) {
                return &d;
            }
        }
        return nullptr;
    }
    bool Shows(const std::string& text) const { return Find(text) != nullptr; }
};

// A file of the kind that the file manager's pump (one step a frame while it heads the queue)
// takes `frames` steps to finish: it holds its bytes from the start and calls itself loaded
// after the last step.
template <class Kind>
class LateFile : public Kind {
  public:
    int32_t Step() override {
        if (--framesLeft <= 0) {
            this->state = FileBase::kLoaded;
        }
        return 0;
    }
    int32_t framesLeft = 0;
};

// A file of an id in the task's registry for `heap` (one reference the task holds until it
// ends) that finishes loading `frames` pump steps late; the screens that look the id up on
// that heap take it instead of the disc's.
template <class Kind>
LateFile<Kind>* EnterLateFile(TaskBase* task, CHeap* heap, int32_t id, const stdfix::Bytes& bytes,
                              int32_t frames) {
    HeapScope scope(heap);
    auto* file = AddLoadedFileById<LateFile<Kind>>(heap, id, bytes);
    file->framesLeft = frames;
    file->state = FileBase::kNew;
    gFileManager->Queue(file, false);
    auto* r = new ResourceRecord;
    r->id = id;
    r->heap = heap;
    r->count = 1;
    r->file = file;
    task->resources.Append(&r->link, r);
    return file;
}

inline std::array<uint8_t, 16> SeasonDigest() {
    std::array<uint8_t, 16> d{};
    sceMd5Digest(&sim_state(), sizeof(SeasonState), d.data());
    return d;
}

inline FixtureRecord MatchFixture(int step, int home, int away, int homeGoals, int awayGoals,
                                  int outcome = 0) {
    FixtureRecord f{};
    f.step = static_cast<uint8_t>(step);
    f.home = home;
    f.away = away;
    f.home_goals[0] = static_cast<uint8_t>(homeGoals);
    f.away_goals[0] = static_cast<uint8_t>(awayGoals);
    f.outcome = outcome;
    return f;
}

inline StandingsRow Standing(int club, int w, int l, int d, int gf = 0, int ga = 0) {
    return StandingsRow{club, w, l, d, gf, ga};
}

// A season over the default world (competitions 1 and 2 leagues, 3 cup groups, 4 an 8-club
// two-legged knockout, 5 a 32-club knockout).
class MatchSeason : public ::testing::Test {
  protected:
    LoadedArchive archive_;

    // Knockout block 0 as competition `id` with `clubs` clubs drawn 1.. in tie order.
    KnockoutBlock& Knockout(int id, int clubs) {
        KnockoutBlock& k = *sim_knockout_block_at(0);
        std::memset(&k, 0, sizeof k);
        k.competition = id;
        for (int i = 0; i < clubs && i < 32; ++i) {
            k.clubs[i] = i + 1;
        }
        for (int t = 0; t < clubs / 2 && t < 62; ++t) {
            k.fixtures[t].home = 2 * t + 1;
            k.fixtures[t].away = 2 * t + 2;
        }
        return k;
    }
};
