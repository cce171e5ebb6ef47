#include "gui/widgets/folder_picker.h"

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/utils.h>

#include "model/host.h"
#include "shell/shell_paths.h"

std::string BrowseForFolder(const std::string& start, wxWindow* parent) {
  // A start that is no folder would open the toolkit's chooser on its list of recent
  // files, where a path the user types goes nowhere (the toolkit complains of each key on
  // standard error): the user's home folder stands in.
  const wxString from = !start.empty() && wxDirExists(wxString::FromUTF8(start))
                            ? wxString::FromUTF8(WithTrailingSlash(start))
                            : wxGetHomeDir();
  wxDirDialog dialog(parent, wxString::FromUTF8(TranslateText("$SELECTFOLDER")), from, wxDD_DEFAULT_STYLE);
  if (dialog.ShowModal() != wxID_OK) return {};
  return WithTrailingSlash(dialog.GetPath().utf8_string());
}
