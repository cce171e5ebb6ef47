/*
 * Loads HTML reports in one headless browser run and brings back what a script saw in them. A
 * generated page puts each report in a frame and collects one text line per frame; the browser
 * dumps that page, and the lines are parsed into results at the reports' own positions. The script
 * writes its lines only after the last frame has loaded, so a single frame that never loads leaves
 * all the reports marked as not loaded.
 */
#include "tests/support/browser_check.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A string as a JavaScript string literal.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Undoes encodeURIComponent, which keeps the dumped page free of markup.
std::string Decoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must be present: "%20" becomes a blank, while a "%" too near the end is kept as
    // it is. Characters of several bytes come back byte by byte.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<ReportInBrowser> OpenReportsInBrowser(const fs::path& folder, const std::vector<std::string>& reports,
                                                  const std::string& probe, std::string& failure) {
  std::vector<ReportInBrowser> seen(reports.size());
  if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
    failure = "chromium missing: run scripts/install-deps.sh";
    return seen;
  }
  std::string list;
  // The comma after the last name adds no element to a JavaScript array, so reports.length stays
  // the true count.
  for (const std::string& report : reports) list += Quoted(report) + ",";
  // Each frame writes one line "<index> <images> <broken> <probe>" once it has loaded.
  std::ofstream(folder / "check.html")
      << "<html><body><pre id=\"out\"></pre><script>\n"
         "const reports = ["
      << list
      << "]; let pending = reports.length; const lines = [];\n"
         "reports.forEach((src, index) => {\n"
         "  const f = document.createElement('iframe');\n"
         "  f.onload = () => {\n"
         "    const d = f.contentDocument;\n"
         "    const broken = [...d.images].filter(i => !(i.complete && i.naturalWidth > 0));\n"
         "    const probe = (d => { return "
      << (probe.empty() ? std::string("''") : probe)
      << "; })(d);\n"
         "    lines.push(index + ' ' + d.images.length + ' ' + broken.length + ' ' +\n"
         "               encodeURIComponent(String(probe)));\n"
         "    if (--pending == 0) document.getElementById('out').textContent = lines.join('\\n');\n"
         "  };\n"
         "  f.src = src; document.body.appendChild(f);\n"
         "});\n</script></body></html>\n";
  // Changing to the folder first lets the profile, the dump and $PWD all resolve there. The file
  // access switch lets the page read its frames' documents, and a timeout counts as a failed
  // command.
  const std::string command = "cd '" + folder.string() +
                              "' && timeout 60 chromium --headless --no-sandbox --disable-gpu "
                              "--allow-file-access-from-files --user-data-dir=browser --virtual-time-budget=10000 "
                              "--dump-dom \"file://$PWD/check.html\" >dom.txt 2>browser.txt";
  if (std::system(command.c_str()) != 0) {
    failure = "the browser failed: " + TempDir::Read(folder / "browser.txt");
    return seen;
  }
  std::string dom = TempDir::Read(folder / "dom.txt");
  const std::size_t start = dom.find("<pre id=\"out\">"), end = dom.find("</pre>");
  if (start == std::string::npos || end == std::string::npos) return seen;
  // 14 is the length of the opening pre tag searched for above.
  std::istringstream lines(dom.substr(start + 14, end - start - 14));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::size_t index = 0;
    ReportInBrowser report;
    std::string value;
    // Lines arrive in the order the frames loaded, so the index decides the place; a line that
    // does not parse is skipped.
    if (!(fields >> index >> report.images >> report.broken) || index >= seen.size()) continue;
    // An empty probe leaves no fourth field: the read fails, value stays empty and the report
    // still counts as loaded.
    fields >> value;
    report.probe = Decoded(value);
    report.loaded = true;
    seen[index] = report;
  }
  return seen;
}
