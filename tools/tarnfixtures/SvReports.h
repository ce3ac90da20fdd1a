#pragma once
// The graphics library's numbered reports recorded for a test: while an SvReports lives, the
// library's tables are linked and every report (severity, code) is kept in order. One at a time.
// Tool module; it may use tarn/sv.
#include <utility>
#include <vector>

namespace tarnfix {

class SvReports {
  public:
    SvReports();
    ~SvReports();
    SvReports(const SvReports&) = delete;
    SvReports& operator=(const SvReports&) = delete;

    // Installs the hooks again (the process start-up clears them).
    void Relink();
    bool has(int severity, int code) const;
    // Reports of the object layer's table.
    bool hasObject(int severity, int code) const;
    const std::vector<std::pair<int, int>>& objectReports() const { return objectReports_; }
    bool empty() const { return reports_.empty(); }
    void clear() {
        reports_.clear();
        objectReports_.clear();
    }
    const std::vector<std::pair<int, int>>& all() const { return reports_; }

  private:
    static void record(int severity, int code);
    static void recordObject(int severity, int code);
    std::vector<std::pair<int, int>> reports_;
    std::vector<std::pair<int, int>> objectReports_;
};

}  // namespace tarnfix
