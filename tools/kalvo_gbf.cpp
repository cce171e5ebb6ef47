// Developer aid: converts Gerber and drill files into ".gbf" drawing files and dumps
// the records of a ".gbf" file one per line, so real files can be checked by hand.
//
//   kalvo_gbf gerber SOURCE DESTINATION
//   kalvo_gbf drill SOURCE DESTINATION DIGITS
//   kalvo_gbf dump FILE
#include <cstdio>
#include <string>
#include <vector>

#include "tools/guarded_main.h"
#include "import/gbf_records.h"
#include "import/gerber_import.h"
#include "model/number_format.h"
#include "shell/language_table.h"

namespace {

int Usage() {
  std::fputs(
      "usage: kalvo_gbf gerber SOURCE DESTINATION\n"        // developer-only
      "       kalvo_gbf drill SOURCE DESTINATION DIGITS\n"  // developer-only
      "       kalvo_gbf dump FILE\n",                       // developer-only
      stderr);
  return 2;
}

int Dump(const std::string& path) {
  std::vector<GbfRecord> records;
  const bool complete = ReadGbfRecords(path, records);
  for (const GbfRecord& r : records) std::puts(FormatGbfRecord(r).c_str());
  if (!complete) std::fprintf(stderr, "%s: cannot be read to its end\n", path.c_str());  // developer-only
  return complete ? 0 : 1;
}

// What the conversion said, on standard error; the exit status.
int Said(bool converted, const Messages& messages) {
  std::fputs(ConsoleText(messages).c_str(), stderr);
  return converted ? 0 : 1;
}

}  // namespace

static int Run(int argc, char** argv) {
  // What the readers say comes in the table's English.
  UseBuiltInLanguageTable();
  const std::vector<std::string> args(argv + 1, argv + argc);
  Messages messages;
  if (args.size() == 3 && args[0] == "gerber") return Said(ConvertGerberToGbf(args[1], args[2], messages), messages);
  long long digits = 0;
  if (args.size() == 4 && args[0] == "drill" && ParseInt(args[3], digits))
    return Said(ConvertDrillToGbf(args[1], args[2], static_cast<int>(digits), messages), messages);
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  return Usage();
}

int main(int argc, char** argv) {
  return GuardedMain("kalvo_gbf", [&] { return Run(argc, argv); });
}
