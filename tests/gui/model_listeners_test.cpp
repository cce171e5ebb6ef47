// Who hears which change in the running main frame. Every pane, dialog and follower
// that shows or keeps a kind of change must hear a commit of that kind; one that
// forgot to register fails here instead of showing a stale model without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gui/app/main_frame.h"
#include "tests/gui/main_frame_fixture.h"

namespace {

class ModelListeners : public MainFrameTest {};

// The listeners every commit of a kind must reach.
const std::map<unsigned, std::vector<std::string>>& MustHear() {
  // The calculation trigger has the grid follow the model and calculates what needs it
  // at once; the rest waits for its tick, which compares the model's version.
  static const std::vector<std::string> kFollowers = {"calculation trigger", "undo history"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  static const std::map<unsigned, std::vector<std::string>> kMust = {
      {ChangeSet(Change::Objects).bits(),
       with(kFollowers, {"model tree", "edit dialogs", "enclosure estimate", "library page", "workflow buttons",
                         "undo buttons", "page enable states", "result animation", "board view"})},
      {ChangeSet(Change::ObjectValues).bits(), with(kFollowers, {"workflow buttons", "undo buttons", "board view"})},
      {ChangeSet(Change::Layers).bits(),
       with(kFollowers,
            {"layer combo", "layer lists", "model tree", "edit dialogs", "enclosure estimate", "library page",
             "workflow buttons", "undo buttons", "page enable states", "result animation", "board view"})},
      {ChangeSet(Change::Settings).bits(),
       with(kFollowers, {"workflow buttons", "undo buttons", "page enable states", "heat-sink dialog", "board view"})},
      {ChangeSet(Change::Project).bits(),
       {"calculation trigger", "undo history", "layer combo", "layer lists", "model tree", "edit dialogs",
        "enclosure estimate", "library page", "workflow buttons", "undo buttons", "property pages",
        "page enable states", "result animation", "board view"}},
      {ChangeSet(Change::Selection).bits(),
       {"undo history", "model tree", "library page", "workflow buttons", "undo buttons", "board view"}},
      {ChangeSet(Change::ActiveLayer).bits(), {"layer lists", "model tree", "workflow buttons", "board view"}},
      {ChangeSet(Change::Visibility).bits(), {"layer lists", "model tree", "workflow buttons", "board view"}},
      {ChangeSet(Change::Camera).bits(), {"undo history", "undo buttons", "board view"}},
      {ChangeSet(Change::Display).bits(), {"board view"}},
      {ChangeSet(Change::ResultMode).bits(), {"workflow buttons", "property pages", "board view"}},
  };
  return kMust;
}

}  // namespace

TEST_F(ModelListeners, EveryKindReachesEveryListenerThatFollowsIt) {
  LoadExample("four_layer");
  Document& doc = frame_->doc;
  std::vector<std::string> heard;
  doc.Changes.SetTrace([&](const std::string& listener, const ModelCommit&) { heard.push_back(listener); });
  for (ChangeSet kind : ChangeSet::EachKind()) {
    SCOPED_TRACE(ChangeNames(kind));
    const auto must = MustHear().find(kind.bits());
    ASSERT_NE(must, MustHear().end()) << "a kind nobody is known to follow";
    heard.clear();
    doc.Changes.Commit(kind);
    Settle();
    const std::set<std::string> reached(heard.begin(), heard.end());
    for (const std::string& listener : must->second) EXPECT_EQ(reached.count(listener), 1u) << listener;
  }
  doc.Changes.SetTrace(nullptr);
}

TEST_F(ModelListeners, TheBoardViewDrawsLastAndTheUndoStepFollowsTheGrid) {
  const std::vector<std::string> order = frame_->doc.Changes.ListenersOf(Change::Objects);
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), "board view");
  const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  EXPECT_LT(at("calculation trigger"), at("undo history"));
  EXPECT_LT(at("undo history"), at("undo buttons"));
}
