#include "forms/dialog_services.h"

#include "forms/ui_message.h"
#include "model/document.h"

void DialogServices::Commit(ChangeSet changes) { doc_.Changes.Commit(changes); }
void DialogServices::BuildMeshGrid() { doc_.Services().BuildMeshGrid(doc_); }
void DialogServices::ShowMessage(const UiMessage& message) { ShowUiMessage(message); }
void DialogServices::ImportIdfBoard() { doc_.Settings.IDFstate = 0; }
