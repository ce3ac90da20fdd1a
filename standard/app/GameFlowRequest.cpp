/*
 * Other code sets a numbered request in pending, and Step, run once a frame, translates it to a
 * mission kind and passes it to the mission manager. There is one pending slot, so a later request
 * in the same frame replaces an earlier one. The notice functions work on a table inside the
 * season state and are installed as the season code's report sink during static initialisation.
 */
#include "standard/app/GameFlowRequest.h"

#include <cstring>

#include "standard/app/MissionManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_report.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_topic.h"

namespace {

// Indexed by request number; several requests may share a kind, as 4, 18 and 20 do with 25.
const int8_t kKindByRequest[GameFlowRequest::kRequests] = {0,  17, 1,  2,  25, 15, 21, 3,  4,
                                                           19, 20, 5,  6,  8,  7,  9,  10, 11,
                                                           25, 12, 25, 13, -1, 22, 23, 24, 26};

static_assert(sizeof(SeasonState::report_queue) == kFlowNotices * kFlowNoticeSize);

// The table and its phase word live in the season state, so they are saved and replayed
// with it.
using NoticeTable = uint8_t[kFlowNotices][kFlowNoticeSize];
// Views the saved bytes as rows of 44; the size assertion above keeps this view within the queue.
NoticeTable& notices() {
    return *reinterpret_cast<NoticeTable*>(sim_state().report_queue);
}
int32_t& noticePhase() {
    return sim_state().report_queue_word;
}

// The season code posts and ages its reports through this table.
[[maybe_unused]] const bool gReportSinkInstalled =
    (sim_set_report_sink(flow_notice_add, flow_notice_age), true);

}  // namespace

int32_t GameFlowRequest::KindOf(int32_t request) {
    if (request < 0 || request >= kRequests) {
        return -1;
    }
    return kKindByRequest[request];
}

// Variants 0 to 3 choose the hub entry, for example 3 gives 82. Another variant still issues
// request 15 but keeps the previous entry.
void GameFlowRequest::RequestWeek(int32_t variant) {
    static const int32_t kEntries[4] = {1, 63, 81, 82};
    pending = 15;
    if (variant >= 0 && variant < 4) {
        hubEntry = kEntries[variant];
    }
}

// A flag other than 0 or 1 leaves the stored one unchanged, though the request is issued anyway.
void GameFlowRequest::RequestNewGame(int32_t flag) {
    pending = 7;
    if (flag == 0 || flag == 1) {
        newGameFlag = flag;
    }
}

void GameFlowRequest::RequestWithReturn(int32_t value) {
    returnToTitle = value;
    pending = 23;
}

// Uses the value stored by RequestWithReturn: 1 issues request 3, 0 goes to the week with hub
// entry 82, and other values issue nothing.
void GameFlowRequest::ReturnFromWebPage() {
    if (returnToTitle == 1) {
        Request(3);
    } else if (returnToTitle == 0) {
        RequestWeek(3);
    }
}

void GameFlowRequest::Step() {
    if (pending == -1) {
        return;
    }
    const int32_t kind = KindOf(pending);
    // The kind is tested first so that -1 never reaches HasClass.
    if (kind >= 0 && MissionManager::HasClass(kind)) {
        if (gMissionManager != nullptr) {
            gMissionManager->Request(kind);
        }
        current = pending;
    } else {
        MissionManager::NoteDroppedRequest(pending, kind);
    }
    // Cleared on both paths, so a dropped request is not retried on the next frame.
    pending = -1;
}

void flow_notice_add(const uint8_t* record) {
    TopicRecord r;
    std::memcpy(&r, record, kFlowNoticeSize);
    TopicPost(r);
}

// Packs the used entries to the front in table order and leaves zeros behind them. The out buffer
// must hold the full 16 * 44 = 704 bytes, however few are used.
void flow_notice_list(uint8_t* out, int32_t* count) {
    std::memset(out, 0, kFlowNotices * kFlowNoticeSize);
    int32_t k = 0;
    for (auto& n : notices()) {
        uint32_t used;
        std::memcpy(&used, n, 4);
        // An entry counts as used when its first four bytes are not all zero.
        if (used != 0) {
            std::memcpy(out + k * kFlowNoticeSize, n, kFlowNoticeSize);
            ++k;
        }
    }
    *count = k;
}

void flow_notice_age() {
    TopicAge();
}

void flow_notice_phase2() {
    noticePhase() = 2;
}

void flow_notice_reset() {
    std::memset(notices(), 0, sizeof(NoticeTable));
    noticePhase() = 0;
}
