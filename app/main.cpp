/*
 * Has wxWidgets generate the program's entry point, which creates and runs KalvoWxApp.
 */
#include "app/kalvo_app.h"

wxIMPLEMENT_APP(KalvoWxApp);
