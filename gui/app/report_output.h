#pragma once
// The Output command in the main window: the save dialog, the report's pictures of the
// board view drawn off screen, the report written beside the project and opened in
// the desktop's browser. The batch run writes the same report without a dialog.
#include <string>
#include <vector>

#include "shell/output_report.h"

class CMainFrame;
class CWndGL;

// Draws one frame of the board view off screen, width x height pixels, in the camera
// and mirror of `picture` (the camera stays, and the 3-D preview returns to it). False
// when the view cannot draw.
bool RenderViewPicture(CWndGL& view, const BatchPicture& picture, int width, int height,
                       std::vector<unsigned char>& rgba);
// The same frame drawn as a picture for a file, the report's or the batch mosaic's: no
// hints or smoke on it, and no calculation's labels on a picture of the model.
bool RenderFilePicture(CWndGL& view, const BatchPicture& picture, int width, int height,
                       std::vector<unsigned char>& rgba);
// Such a picture at the view's client size, written as a 24-bit BMP file; false when
// it was not drawn or written.
bool CaptureGlViewToBmp(CWndGL& view, const BatchPicture& picture, const std::string& path, std::string* why = nullptr);

// Saves the board as `projectPath` and writes its report beside it with pictures of
// `view`; the view's camera is put back afterwards. Nothing is shown to the user.
OutputReportResult WriteReportOfView(CMainFrame& frame, CWndGL& view, const std::string& projectPath);

// Opens the report with the desktop's default program for web pages (xdg-open, started
// without a shell, the path as one argument). False when it could not be started; an
// opener that ends with a failure is reported in a message when it ends.
bool OpenReportInBrowser(const std::string& path, int language);

// The Output button: hides the edit dialogs, asks for the project file, writes the
// report under a wait cursor and opens it; a failure is reported in a message.
void RunOutputCommand(CMainFrame& frame);
