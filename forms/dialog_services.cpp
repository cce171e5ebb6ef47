#include "forms/dialog_services.h"

#include <cstdio>

#include "shell/frame_render.h"
#include "forms/ui_message.h"
#include "model/document.h"
#include "model/host.h"
#include "model/messages.h"

void DialogServices::ModelChanged() { doc_.Services().Render(doc_, kRenderModelChanged); }
void DialogServices::Redraw() { doc_.Services().Render(doc_, kRenderRedraw); }
void DialogServices::BuildMeshGrid() { doc_.Services().BuildMeshGrid(doc_); }
void DialogServices::RebuildModelTree() { GetHost().RebuildModelTree(); }
void DialogServices::UpdateWorkflowButtons() { GetHost().UpdateWorkflowButtons(); }
void DialogServices::RefreshPageEnables() { GetHost().UpdatePageEnableStates(); }
void DialogServices::RefreshPages() { GetHost().RefreshDialogPages(); }
void DialogServices::RefreshEnclosure() { GetHost().RefreshEnclosureEstimate(); }
void DialogServices::SelectionChanged() { GetHost().RefreshSelectionPages(); }
void DialogServices::ShowMessage(const UiMessage& message) {
  Messages messages;
  messages.Error(message.Text());
  ShowMessages(messages);
}
void DialogServices::ShowMessages(const Messages& messages) { std::fputs(ConsoleText(messages).c_str(), stderr); }
void DialogServices::ImportIdfBoard() { doc_.Settings.IDFstate = 0; }
