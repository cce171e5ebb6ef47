// These tests read the texts of the built-in language table, as the program without a
// window does.
#include "tests/support/built_in_texts.h"

namespace {
const bool kBuiltInTexts = (UseBuiltInLanguageTable(), BuiltInTextsThroughout() = true);
}  // namespace
