#pragma once
// Listens to a document's channel for tests: every commit it hears, by the names of
// the kinds it names ("Objects", "Selection|Objects", ...), in order.
#include <string>
#include <vector>

#include "model/document.h"

class CommitLog {
 public:
  explicit CommitLog(Document& doc)
      : subscription_(doc.Changes.Listen("test log", AllChanges(), ListenerStage::Drawing,
                                         [this](const ModelCommit& c) { commits.push_back(c.changes); })) {}

  // How many commits named `kind`.
  int Count(Change kind) const {
    int n = 0;
    for (ChangeSet c : commits) n += c.Has(kind);
    return n;
  }
  // The names of the commits heard, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (ChangeSet c : commits) names.push_back(ChangeNames(c));
    return names;
  }

  std::vector<ChangeSet> commits;

 private:
  ChangeSubscription subscription_;
};
