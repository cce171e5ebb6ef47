// Calculations in these tests run without a window, as the calculation tool does: with
// the built-in language table.
#include "tests/support/built_in_texts.h"

namespace {
const bool kBuiltInTexts = (UseBuiltInLanguageTable(), BuiltInTextsThroughout() = true);
}  // namespace
