// The benchmarks calculate without a window, as the calculation tool does: with the
// built-in language table.
#include "shell/language_table.h"

namespace {
const bool kBuiltInTexts = (UseBuiltInLanguageTable(), true);
}  // namespace
