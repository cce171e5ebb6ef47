// The messages these tests read are the texts of the built-in language table, as the
// program without a window shows them.
#include "tests/support/built_in_texts.h"

namespace {
const bool kBuiltInTexts = (UseBuiltInLanguageTable(), BuiltInTextsThroughout() = true);
}  // namespace
