#include "gui/app/kalvo_app.h"

wxIMPLEMENT_APP(KalvoWxApp);
