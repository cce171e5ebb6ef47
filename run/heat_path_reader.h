#pragma once
// Reads one heat-path file of the solver ("BRNC-HPT") into one record per solver part:
// its name, heat source, volume, highest and mean temperature, and the mean temperature
// of every surface it shares with another part.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/heat_path_case.h"
#include "run/result_read_status.h"

// One solver part as the heat-path file gives it (the program's _PARTSINFO record).
struct PartsInfo {
  std::string Name;      // trailing blanks removed
  double Heat = 0.0;     // W; 0 when the part has no heat source
  double Volume = 0.0;   // as the solver gives it
  double MaxTemp = 0.0;  // deg C
  double AvgTemp = 0.0;  // deg C
  // For each part sharing a surface with this one: its index in the list (solver part
  // number - 1) and the mean temperature of the shared surface (deg C).
  std::vector<int> ContactPart;
  std::vector<double> ContactMeanTemp;
};

// What the last reading left: record i belongs to solver part i + 1.
struct HeatPathResults {
  std::vector<PartsInfo> PartsInfoList;
  std::unique_ptr<CFLDONECASE> CurrentCase;  // the case of the last file read
};

// Opens the file's case and reads the first file of its cycle key by key. A key the
// file does not hold leaves the members it would set as they were. A file that cannot
// be read is reported in `said` ("$PARSEERROR") and leaves the list empty, so no
// earlier result passes for the current one.
// A long file tells `progress` how far its reading has come.
ResultReadStatus ReadHeatPathResult(const std::filesystem::path& path, HeatPathResults& results, Messages& said,
                                    const ReadProgress& progress = {});
