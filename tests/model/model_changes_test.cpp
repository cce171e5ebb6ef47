// The model-changed channel: who hears a commit and when, and the model version.
#include "model/model_changes.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/recording_host.h"

namespace {

// The tests share one log: `heard` takes an entry "name:Kinds" for each delivery, so a single
// comparison checks who heard a commit, in which order and with which kinds. Tests hold the
// subscriptions as locals, which end before the channel and the log that the callbacks write to.
class ChannelTest : public ::testing::Test {
 protected:
  // A listener that notes its name and the kinds it heard.
  ChangeSubscription Note(const std::string& name, ChangeSet kinds, ListenerStage stage) {
    // The name is captured by copy because the callback runs long after the caller's string is
    // gone.
    return channel.Listen(name, kinds, stage,
                          [this, name](const ModelCommit& c) { heard.push_back(name + ":" + ChangeNames(c.changes)); });
  }

  ModelChannel channel;
  std::vector<std::string> heard;
};

// The listeners subscribe in nearly the reverse of the order expected, so that only the stage can
// put them right: Model, History, Windows, Drawing.
TEST_F(ChannelTest, ACommitReachesTheListenersOfItsKindsStageByStage) {
  auto view = Note("view", AllChanges(), ListenerStage::Drawing);
  auto tree = Note("tree", Change::Objects | Change::Selection, ListenerStage::Windows);
  auto grid = Note("grid", kModelChanges, ListenerStage::Model);
  auto undo = Note("undo", kModelChanges | Change::Selection, ListenerStage::History);
  auto pages = Note("pages", Change::Settings, ListenerStage::Windows);

  // Pages asked for Settings alone and stays silent here.
  channel.Commit(Change::Objects);
  EXPECT_EQ(heard, (std::vector<std::string>{"grid:Objects", "undo:Objects", "tree:Objects", "view:Objects"}));
  heard.clear();
  // Selection is no part of `kModelChanges`, so grid drops out while undo, which added it, still
  // hears.
  channel.Commit(Change::Selection);
  EXPECT_EQ(heard, (std::vector<std::string>{"undo:Selection", "tree:Selection", "view:Selection"}));
  heard.clear();
  // One shared kind is enough to be called: grid matches by Settings, tree by Selection. Within
  // the Windows stage tree comes before pages, as it subscribed first.
  channel.Commit(Change::Settings | Change::Selection);
  // Each hears the whole commit.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"grid:Settings|Selection", "undo:Settings|Selection", "tree:Settings|Selection",
                                      "pages:Settings|Selection", "view:Settings|Selection"}));
  // The names come in delivery order, not in order of subscription; tree is missing because its
  // set lacks Settings.
  EXPECT_EQ(channel.ListenersOf(Change::Settings), (std::vector<std::string>{"grid", "undo", "pages", "view"}));
}

TEST_F(ChannelTest, OnlyChangesOfTheModelAdvanceTheVersion) {
  EXPECT_EQ(channel.Version(), 0u);
  // Holds the version that the commit itself carried, to compare with what the channel reports
  // afterwards.
  std::uint64_t seen = 0;
  auto listener =
      channel.Listen("l", AllChanges(), ListenerStage::Model, [&](const ModelCommit& c) { seen = c.version; });
  // Going through the kinds one by one means that a new kind is checked too, against its
  // membership in `kModelChanges`.
  for (ChangeSet kind : ChangeSet::EachKind()) {
    const std::uint64_t before = channel.Version();
    channel.Commit(kind);
    EXPECT_EQ(channel.Version(), before + (kind.Any(kModelChanges) ? 1 : 0)) << ChangeNames(kind);
    EXPECT_EQ(seen, channel.Version()) << ChangeNames(kind);
  }
  const std::uint64_t before = channel.Version();
  // The version counts commits, not kinds: several kinds in one commit raise it by one.
  channel.Commit(Change::Objects | Change::Settings | Change::Display);
  EXPECT_EQ(channel.Version(), before + 1);
  channel.Commit(ChangeSet());
  EXPECT_EQ(channel.Version(), before + 1);
}

TEST_F(ChannelTest, ACommitMadeWhileListenersRunComesAfterInOnePieceWithoutItsMaker) {
  // Declared ahead of the listener because the callback passes its address as the maker of the
  // commit, which must not be told of it.
  ChangeSubscription combo;
  auto view = Note("view", AllChanges(), ListenerStage::Drawing);
  auto tree = Note("tree", Change::Layers | Change::ActiveLayer, ListenerStage::Windows);
  // The layer combo makes its first entry the active layer when the layers change,
  // and it shows that entry already.
  combo =
      channel.Listen("combo", Change::Layers | Change::ActiveLayer, ListenerStage::Windows, [&](const ModelCommit& c) {
        heard.push_back("combo:" + ChangeNames(c.changes));
        if (c.changes.Has(Change::Layers)) {
          // Both commits wait until view has heard Layers, then arrive merged as
          // "ActiveLayer|Display". Combo listens to ActiveLayer as well, and without the maker
          // argument it would hear its own change.
          channel.Commit(Change::ActiveLayer, &combo);
          channel.Commit(Change::Display, &combo);
        }
      });
  channel.Commit(Change::Layers);
  EXPECT_EQ(heard, (std::vector<std::string>{"tree:Layers", "combo:Layers", "view:Layers", "tree:ActiveLayer|Display",
                                             "view:ActiveLayer|Display"}));
}

// What a listener asks to run after the delivery waits until the commit, and the one a
// later listener made meanwhile, reached the board view; outside a delivery it runs at
// once, and a commit it makes is delivered as any other.
TEST_F(ChannelTest, ATaskAskedForDuringADeliveryRunsOnceTheViewHeardIt) {
  ChangeSubscription pages;
  auto calc = channel.Listen("calc", Change::Settings, ListenerStage::Model, [&](const ModelCommit&) {
    // Asked for in the first stage, before pages has made its own commit, yet "told" has to come
    // after view heard both Settings and ActiveLayer.
    channel.AfterDelivery([&] {
      heard.push_back("told");
      channel.Commit(Change::Display);
    });
  });
  pages = channel.Listen("pages", Change::Settings, ListenerStage::Windows, [&](const ModelCommit&) {
    heard.push_back("pages:Settings");
    // This commit is queued behind the running one and still goes ahead of the waiting task.
    channel.Commit(Change::ActiveLayer, &pages);
  });
  auto view = Note("view", AllChanges(), ListenerStage::Drawing);
  channel.Commit(Change::Settings);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"pages:Settings", "view:Settings", "view:ActiveLayer", "told", "view:Display"}));
  heard.clear();
  channel.AfterDelivery([&] { heard.push_back("at once"); });
  EXPECT_EQ(heard, std::vector<std::string>{"at once"});
}

TEST_F(ChannelTest, ADroppedListenerHearsNothingAndMayOutliveItsChannel) {
  auto kept = Note("kept", AllChanges(), ListenerStage::Windows);
  auto dropped = Note("dropped", AllChanges(), ListenerStage::Windows);
  // A listener dropped by another while a commit is delivered hears it no more.
  auto dropper =
      channel.Listen("dropper", AllChanges(), ListenerStage::Model, [&](const ModelCommit&) { dropped.Reset(); });
  channel.Commit(Change::Objects);
  EXPECT_EQ(heard, std::vector<std::string>{"kept:Objects"});
  EXPECT_FALSE(dropped.Active());

  // Declared outside the block so that it lives on when the channel is destroyed.
  ChangeSubscription outliving;
  {
    ModelChannel gone;
    outliving = gone.Listen("x", AllChanges(), ListenerStage::Windows, [](const ModelCommit&) {});
    EXPECT_TRUE(outliving.Active());
  }
  EXPECT_FALSE(outliving.Active());
  // Resetting a subscription whose channel is gone must be possible, since an owner can't know
  // which of the two ends first.
  outliving.Reset();
}

TEST_F(ChannelTest, AListenerThatThrowsLeavesTheChannelWorking) {
  bool fail = true;
  auto calc = channel.Listen("calc", kModelChanges, ListenerStage::Model, [&](const ModelCommit&) {
    if (fail) throw std::bad_alloc();
  });
  auto view = Note("view", AllChanges(), ListenerStage::Drawing);
  // The exception passes through Commit to the caller, and it comes from the Model stage, so view
  // doesn't hear this commit.
  EXPECT_THROW(channel.Commit(Change::Settings), std::bad_alloc);
  fail = false;
  channel.Commit(Change::Settings);
  // A single entry shows two things: the channel didn't stay stuck in delivery, and the failed
  // commit wasn't delivered again along with the next.
  EXPECT_EQ(heard, std::vector<std::string>{"view:Settings"});
}

TEST_F(ChannelTest, ListenersThatCommitForEverAreStopped) {
  RecordingHost host;
  int rounds = 0;
  ChangeSubscription restless =
      channel.Listen("restless", Change::Display, ListenerStage::Windows, [&](const ModelCommit&) {
        ++rounds;
        // No maker is given, so the listener hears its own commit and makes another, without end
        // unless the channel steps in.
        channel.Commit(Change::Display);
      });
  channel.Commit(Change::Display);
  EXPECT_LT(rounds, 100);
  // Stopping leaves one log line in total, not one per round, and it names the kinds that kept
  // coming.
  ASSERT_EQ(host.logLines.size(), 1u);
  EXPECT_NE(host.logLines[0].find("Display"), std::string::npos);
  // The next commit is delivered as usual.
  rounds = 0;
  // Without this the next commit would set off the same chain again.
  restless.Reset();
  auto quiet = Note("quiet", Change::Display, ListenerStage::Windows);
  channel.Commit(Change::Display);
  EXPECT_EQ(heard, std::vector<std::string>{"quiet:Display"});
}

}  // namespace
