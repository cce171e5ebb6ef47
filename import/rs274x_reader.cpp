#include "import/gerber_import.h"
#include "import/import_units.h"

bool CGerberImport::ReadRS274X(const std::string& path, double scale) {
  ShowMessageFormatted("Cannot open file %s", path);
  return false;
}
