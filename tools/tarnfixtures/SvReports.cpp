/*
 * Routes the library's two report hooks into the living SvReports object. The hooks are static
 * functions without an object argument, so they find their target through g_current, which the
 * constructor sets and the destructor clears.
 */
#include "tools/tarnfixtures/SvReports.h"

#include "tarn/sv/SvError.h"

namespace tarnfix {

namespace {
SvReports* g_current = nullptr;
}  // namespace

SvReports::SvReports() {
    SvInitErrorTables();
    g_current = this;
    SvSetErrorHook(&SvReports::record);
    SvSetObjectErrorHook(&SvReports::recordObject);
}

// Reports gathered so far stay, and the error tables are not initialised again.
void SvReports::Relink() {
    g_current = this;
    SvSetErrorHook(&SvReports::record);
    SvSetObjectErrorHook(&SvReports::recordObject);
}

SvReports::~SvReports() {
    SvSetErrorHook(nullptr);
    SvSetObjectErrorHook(nullptr);
    g_current = nullptr;
}

// Matches the exact pair; order and repeats don't matter.
bool SvReports::has(int severity, int code) const {
    for (const auto& r : reports_)
        if (r == std::make_pair(severity, code))
            return true;
    return false;
}

bool SvReports::hasObject(int severity, int code) const {
    for (const auto& r : objectReports_)
        if (r == std::make_pair(severity, code))
            return true;
    return false;
}

void SvReports::recordObject(int severity, int code) {
    if (g_current)
        g_current->objectReports_.emplace_back(severity, code);
}

void SvReports::record(int severity, int code) {
    if (g_current)
        g_current->reports_.emplace_back(severity, code);
}

}  // namespace tarnfix
