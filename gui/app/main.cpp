#include "gui/app/kalvo_app.h"
#include "run/huge_page_heap.h"

wxIMPLEMENT_APP_NO_MAIN(KalvoWxApp);

// The arguments are kept as the system gives them, bytes of whatever encoding the file
// system holds, before the toolkit converts them (dropping any it cannot).
int main(int argc, char** argv) {
  ServeHeapFromHugePages(argv);
  KeepRawArguments(argc, argv);
  return wxEntry(argc, argv);
}
