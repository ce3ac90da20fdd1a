#pragma once
// The season code's reports (44-byte records) go to the application frame's notice table,
// which lives in the season state; the frame installs its add and age operations here, so
// the season code keeps no queue of its own.
// Module of the season simulation; it uses nothing else.
#include <cstdint>

constexpr int kSimReportSize = 44;

using SimReportPost = void (*)(const uint8_t* record);
using SimReportAge = void (*)();
void sim_set_report_sink(SimReportPost post, SimReportAge age);

// Posts a report; without an installed table the report cannot be kept and is logged once.
void sim_report_post(const uint8_t* record);
void sim_report_age();
