#include "gui/app/navigator_panel.h"

#include <wx/fs_mem.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/sysopt.h>

#include "gui/widgets/translate_window.h"
#include "model/file_names.h"
#include "model/host.h"
#include "model/number_format.h"
#include "model/user_file.h"
#include "gui/widgets/font_faces.h"

namespace {

// The guide's files as the browser reads them: from memory, under their file names, so
// that pages find one another and their pictures as they do on the disk, and no path
// reaches the toolkit's loaders. The files are read back by the road; those of one
// process are the same built-in ones at every start of the panel.
std::string GuideInMemory(const NaviGuide& guide, const std::string& page) {
  static bool installed = false;
  if (!installed) {
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    for (const auto* files : {&guide.japanesePages, &guide.englishPages, &guide.pictures})
      for (const std::string& path : *files) {
        std::string bytes;
        // The guide's largest file is a picture of some kilobytes.
        if (path.empty() || !UserFile(path, std::uint64_t{16} << 20).ReadAll(bytes)) continue;
        wxMemoryFSHandler::AddFile(wxString::FromUTF8(FileNameOfPath(path)), bytes.data(), bytes.size());
      }
    installed = true;
  }
  return page.empty() ? std::string() : "memory:" + FileNameOfPath(page);
}

}  // namespace

CDialogNAVI::CDialogNAVI(wxWindow* parent, const std::string& workFolder, int language)
    : ProgramDialog(parent, wxID_ANY, wxString::FromUTF8(TranslateText("$NAVIGATOR")), wxDefaultPosition,
                    wxSize(260, 520), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      timer_(this, kTimerId),
      language_(language) {
  SetFont(MakePointFont("MS Gothic", 90));
  browser_ = new wxHtmlWindow(this, kBrowserId);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(browser_, 1, wxEXPAND);
  SetSizer(sizer);
  // No OK button: Enter in the panel closes nothing.
  Bind(
      wxEVT_BUTTON, [](wxCommandEvent&) {}, wxID_OK);
  Bind(wxEVT_TIMER, &CDialogNAVI::OnTimer, this, kTimerId);
  TranslateWindow(this);
  // The guide's pages are HTML files, whose type the toolkit knows by their name alone:
  // reading the desktop's whole file-type database to tell it would slow every start.
  wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
  guide_ = WriteNaviGuide(workFolder);
  timer_.Start(1000);
}

void CDialogNAVI::OnTimer(wxTimerEvent& event) {
  // The first tick opens the first page; later ones would change nothing.
  timer_.Stop();
  if (shownPage_ == -1) {
    shownPage_ = 0;
    const std::string page = GuideInMemory(guide_, guide_.Page(shownPage_, language_));
    wxLogNull quiet;  // a page that cannot be read gets the note below, not a message box
    if (page.empty() || !browser_->LoadPage(wxString::FromUTF8(page))) {
      browser_->SetPage(wxString::FromUTF8(FormatText("<html><body><p>%s</p></body></html>",
                                                      GetHost().TranslateText("$GUIDENOTWRITTEN", language_).c_str())));
    }
  }
  event.Skip();
}
