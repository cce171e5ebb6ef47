// These tests read the texts of the built-in language table, as the program without a
// window does.
#include "shell/language_table.h"

namespace {
const bool kBuiltInTexts = (UseBuiltInLanguageTable(), true);
}  // namespace
