#include "model/model_changes.h"

#include <algorithm>

#include "model/host.h"

namespace {

constexpr const char* kKindNames[] = {"Objects",     "ObjectValues", "Layers", "Settings", "Project",   "Selection",
                                      "ActiveLayer", "Visibility",   "Camera", "Display",  "ResultMode"};
constexpr unsigned kKindCount = sizeof kKindNames / sizeof kKindNames[0];

// Listeners that commit whenever they hear a commit would keep the channel busy for
// ever; after this many rounds of commits made during deliveries the rest is dropped.
constexpr int kMostRounds = 16;

}  // namespace

std::vector<ChangeSet> ChangeSet::EachKind() {
  std::vector<ChangeSet> kinds;
  for (unsigned bit = 0; bit < kKindCount; ++bit) kinds.push_back(FromBits(1u << bit));
  return kinds;
}

ChangeSet AllChanges() {
  ChangeSet all;
  for (ChangeSet kind : ChangeSet::EachKind()) all |= kind;
  return all;
}

std::string ChangeNames(ChangeSet changes) {
  std::string names;
  for (unsigned bit = 0; bit < kKindCount; ++bit) {
    if ((changes.bits() & (1u << bit)) == 0) continue;
    if (!names.empty()) names += "|";
    names += kKindNames[bit];
  }
  return names;
}

struct ChangeListenerEntry {
  std::weak_ptr<ChangeChannelState> channel;
  std::string name;
  ChangeSet kinds;
  ListenerStage stage = ListenerStage::Windows;
  ModelChannel::Listener listener;
  bool alive = true;
};

struct ChangeChannelState {
  // In delivery order: by stage, then by registration.
  std::vector<std::shared_ptr<ChangeListenerEntry>> entries;
  bool delivering = false;
  // Commits made during a delivery, delivered once it is done.
  ChangeSet pending;
  const ChangeListenerEntry* pendingSkip = nullptr;
  bool pendingFromOthers = false;
  // Tasks waiting for the delivery to end, in the order they were asked for.
  std::vector<std::function<void()>> afterDelivery;

  void Remove(const ChangeListenerEntry* entry) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [entry](const auto& e) { return e.get() == entry; }),
                  entries.end());
  }
};

ChangeSubscription& ChangeSubscription::operator=(ChangeSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    entry_ = std::move(other.entry_);
  }
  return *this;
}

ChangeSubscription::~ChangeSubscription() { Reset(); }

void ChangeSubscription::Reset() {
  if (!entry_) return;
  entry_->alive = false;
  if (auto channel = entry_->channel.lock()) channel->Remove(entry_.get());
  entry_.reset();
}

bool ChangeSubscription::Active() const { return entry_ && entry_->alive && !entry_->channel.expired(); }

ModelChannel::ModelChannel() : state_(std::make_shared<ChangeChannelState>()) {}

ModelChannel::~ModelChannel() = default;

ChangeSubscription ModelChannel::Listen(std::string name, ChangeSet kinds, ListenerStage stage, Listener listener) {
  auto entry = std::make_shared<ChangeListenerEntry>();
  entry->channel = state_;
  entry->name = std::move(name);
  entry->kinds = kinds;
  entry->stage = stage;
  entry->listener = std::move(listener);
  auto& entries = state_->entries;
  const auto after = std::upper_bound(entries.begin(), entries.end(), stage,
                                      [](ListenerStage s, const auto& e) { return s < e->stage; });
  entries.insert(after, entry);
  return ChangeSubscription(std::move(entry));
}

void ModelChannel::Commit(ChangeSet changes, const ChangeSubscription* from) {
  if (changes.Empty()) return;
  if (changes.Any(kModelChanges)) ++version_;
  const ChangeListenerEntry* skip = from ? from->entry_.get() : nullptr;
  ChangeChannelState& state = *state_;
  if (state.delivering) {
    // Left out only when every commit of the round comes from the same listener.
    if (state.pending.Empty()) {
      state.pendingSkip = skip;
    } else if (state.pendingSkip != skip) {
      state.pendingFromOthers = true;
    }
    state.pending |= changes;
    return;
  }
  DeliverAll(changes, skip);
  // Each task may commit in turn, delivered as any commit outside a delivery.
  std::vector<std::function<void()>> tasks;
  tasks.swap(state.afterDelivery);
  for (const auto& task : tasks) task();
}

void ModelChannel::AfterDelivery(std::function<void()> task) {
  if (!task) return;
  if (state_->delivering) state_->afterDelivery.push_back(std::move(task));
  else task();
}

void ModelChannel::DeliverAll(ChangeSet changes, const ChangeListenerEntry* skip) {
  ChangeChannelState& state = *state_;
  // A listener that throws (memory ran out in a calculation) leaves the channel open
  // for the next commit; what was queued meanwhile goes with it.
  struct Delivering {
    ChangeChannelState& state;
    explicit Delivering(ChangeChannelState& s) : state(s) { state.delivering = true; }
    ~Delivering() {
      state.delivering = false;
      state.pending = ChangeSet();
      state.pendingSkip = nullptr;
      state.pendingFromOthers = false;
    }
  } delivering(state);
  Deliver(changes, version_, skip);
  for (int round = 1; !state.pending.Empty(); ++round) {
    const ChangeSet next = state.pending;
    const ChangeListenerEntry* nextSkip = state.pendingFromOthers ? nullptr : state.pendingSkip;
    state.pending = ChangeSet();
    state.pendingSkip = nullptr;
    state.pendingFromOthers = false;
    if (round >= kMostRounds) {
      // A listener that commits in a circle is a fault of the program, not of the board.
      GetHost().Log(0, "Changes still committed by their listeners after " +
                           std::to_string(kMostRounds) +  // developer-only
                           " rounds are dropped: " + ChangeNames(next));
      break;
    }
    Deliver(next, version_, nextSkip);
  }
}

void ModelChannel::Deliver(ChangeSet changes, std::uint64_t version, const ChangeListenerEntry* skip) {
  const ModelCommit commit{changes, version};
  // A listener may register or drop listeners; this delivery goes to those of its start.
  const std::vector<std::shared_ptr<ChangeListenerEntry>> entries = state_->entries;
  for (const auto& entry : entries) {
    if (!entry->alive || entry.get() == skip || !entry->kinds.Any(changes)) continue;
    entry->listener(commit);
    if (trace_) trace_(entry->name, commit);
  }
}

std::vector<std::string> ModelChannel::ListenersOf(ChangeSet kinds) const {
  std::vector<std::string> names;
  for (const auto& entry : state_->entries) {
    if (entry->alive && entry->kinds.Any(kinds)) names.push_back(entry->name);
  }
  return names;
}
