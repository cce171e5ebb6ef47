#include "gui/widgets/folder_picker.h"

#include <wx/dirdlg.h>

#include "model/host.h"
#include "shell/shell_paths.h"

std::string BrowseForFolder(const std::string& start, wxWindow* parent) {
  wxDirDialog dialog(parent, wxString::FromUTF8(TranslateText("$SELECTFOLDER")),
                     wxString::FromUTF8(WithTrailingSlash(start)), wxDD_DEFAULT_STYLE);
  if (dialog.ShowModal() != wxID_OK) return {};
  return WithTrailingSlash(dialog.GetPath().utf8_string());
}
