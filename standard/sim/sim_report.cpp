/*
 * Forwards reports to callbacks installed through sim_set_report_sink; until then posts are
 * dropped and ageing does nothing.
 */
#include "standard/sim/sim_report.h"

#include <cstdio>

namespace {

SimReportPost gPost = nullptr;
SimReportAge gAge = nullptr;
// Stays set once the message is out, even if a sink is removed later.
bool gDropNoted = false;

}  // namespace

void sim_set_report_sink(SimReportPost post, SimReportAge age) {
    gPost = post;
    gAge = age;
}

void sim_report_post(const uint8_t* record) {
    if (gPost != nullptr) {
        gPost(record);
        return;
    }
    if (!gDropNoted) {
        gDropNoted = true;
        std::fprintf(stderr, "sim: no report table installed; reports are dropped\n");
    }
}

void sim_report_age() {
    if (gAge != nullptr) {
        gAge();
    }
}
