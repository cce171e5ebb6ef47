#pragma once
// What a real browser makes of HTML reports: headless Chromium opens each report in a
// frame of a checking page and tells, per report, how many images it has and how many
// of them did not load, and the value of an optional script expression over the
// report's document `d`.
#include <filesystem>
#include <string>
#include <vector>

struct ReportInBrowser {
  bool loaded = false;  // the checking page heard from the report's frame
  int images = 0;
  int broken = 0;     // images not complete or without a width
  std::string probe;  // the expression's value as text ("" without one)
};

// Opens the reports, given relative to `folder` (the checking page and the browser's
// files are written there), in one browser run; `failure` says why the browser could
// not be run (then every report is left not loaded).
std::vector<ReportInBrowser> OpenReportsInBrowser(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& reports, const std::string& probe,
                                                  std::string& failure);
