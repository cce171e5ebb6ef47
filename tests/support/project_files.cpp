/*
 * Wraps the model's load and save with a message list of their own, printed whether or not the
 * call succeeds, while the result is passed on unchanged.
 */
#include "tests/support/project_files.h"

#include <cstdio>

#include "model/project_file.h"

bool LoadProjectFile(Document& doc, const std::string& path) {
  Messages messages;
  const bool loaded = LoadProject(doc, path, messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  return loaded;
}

bool SaveProjectFile(Document& doc, const std::string& path) {
  Messages messages;
  const bool saved = SaveProject(doc, path, messages);
  std::fputs(ConsoleText(messages).c_str(), stderr);
  return saved;
}
