#pragma once
// The one road by which a change of the board reaches whatever follows it. A user
// action is one commit that names what it changed; the channel hands the commit to
// every listener registered for one of those kinds: first the model's own followers
// (the analysis grid, the calculation), then the undo history, then the panes and
// dialogs, the board view's frame last. A listener hears nothing it did not register
// for, so a window that must follow a kind of change registers for it or is found
// missing by the tests that list who must hear what.
//
// Every commit that changes the model itself (not only what is selected or shown)
// advances the model version, so that work done for one state of the model, such as
// a calculation, can tell whether the model has moved on since.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a commit changed; a commit names one or more.
enum class Change : unsigned {
  Objects = 1u << 0,       // objects made or removed, renamed, or moved to another layer
  ObjectValues = 1u << 1,  // objects moved, resized, turned, or their values edited
  Layers = 1u << 2,        // the layer stack: count, names, thicknesses, copper
  Settings = 1u << 3,      // board-wide settings: size, mesh, environment, enclosure, analysis
  Project = 1u << 4,       // the whole model replaced: a project read (undo and redo too)
  Selection = 1u << 5,     // which objects are selected
  ActiveLayer = 1u << 6,   // the layer and side being edited
  Visibility = 1u << 7,    // which layers and objects are shown
  Camera = 1u << 8,        // the camera came to rest
  Display = 1u << 9,       // only the picture: the next frame of the board view
  ResultMode = 1u << 10,   // the result display was switched on (with new results) or off
};

// A set of kinds of change.
class ChangeSet {
 public:
  constexpr ChangeSet() = default;
  constexpr ChangeSet(Change change) : bits_(static_cast<unsigned>(change)) {}  // NOLINT: a kind is a set

  constexpr bool Has(Change change) const { return (bits_ & static_cast<unsigned>(change)) != 0; }
  constexpr bool Any(ChangeSet other) const { return (bits_ & other.bits_) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr ChangeSet operator|(ChangeSet other) const { return FromBits(bits_ | other.bits_); }
  ChangeSet& operator|=(ChangeSet other) {
    bits_ |= other.bits_;
    return *this;
  }
  constexpr bool operator==(ChangeSet other) const { return bits_ == other.bits_; }
  constexpr bool operator!=(ChangeSet other) const { return bits_ != other.bits_; }
  constexpr unsigned bits() const { return bits_; }

  // Every kind, one set each, in the order of their bits.
  static std::vector<ChangeSet> EachKind();

 private:
  static constexpr ChangeSet FromBits(unsigned bits) {
    ChangeSet set;
    set.bits_ = bits;
    return set;
  }
  unsigned bits_ = 0;
};

constexpr ChangeSet operator|(Change a, Change b) { return ChangeSet(a) | ChangeSet(b); }

// The kinds that change the model (and so its version): what a calculation or a saved
// project would see differently, apart from the selection and the view's values.
inline constexpr ChangeSet kModelChanges =
    Change::Objects | Change::ObjectValues | Change::Layers | Change::Settings | Change::Project;

// Every kind.
ChangeSet AllChanges();

// A kind's name for messages and test output ("Objects", "Settings", ...); several
// kinds are joined by "|".
std::string ChangeNames(ChangeSet changes);

// One commit as a listener hears it.
struct ModelCommit {
  ChangeSet changes;
  std::uint64_t version = 0;  // the model version after the commit
};

// When a listener hears a commit, relative to the others: stages in this order, and
// within a stage the order of registration.
enum class ListenerStage {
  Model,    // the model's own followers: the analysis grid, the calculation
  History,  // the undo history, which keeps the state the model stage left
  Windows,  // panes and dialogs that show the model
  Drawing,  // the board view's frame, drawn last
};

class ModelChannel;
struct ChangeChannelState;
struct ChangeListenerEntry;

// A listener's registration; the listener hears commits while it lives. Dropping it,
// or resetting it, ends the registration (the channel may already be gone).
class ChangeSubscription {
 public:
  ChangeSubscription() = default;
  ChangeSubscription(ChangeSubscription&&) noexcept = default;
  ChangeSubscription& operator=(ChangeSubscription&& other) noexcept;
  ~ChangeSubscription();
  void Reset();
  bool Active() const;

 private:
  friend class ModelChannel;
  explicit ChangeSubscription(std::shared_ptr<ChangeListenerEntry> entry) : entry_(std::move(entry)) {}
  std::shared_ptr<ChangeListenerEntry> entry_;
};

class ModelChannel {
 public:
  using Listener = std::function<void(const ModelCommit&)>;

  ModelChannel();
  ~ModelChannel();
  ModelChannel(const ModelChannel&) = delete;
  ModelChannel& operator=(const ModelChannel&) = delete;

  // Registers `listener` under `name` for commits that name one of `kinds`.
  [[nodiscard]] ChangeSubscription Listen(std::string name, ChangeSet kinds, ListenerStage stage, Listener listener);

  // Commits one user action's changes. A commit made while another is being delivered
  // (a listener that changes the model in turn) is delivered once that one is done,
  // together with any other made meanwhile. `from` is left out of the delivery: the
  // listener that made the change shows it already.
  void Commit(ChangeSet changes, const ChangeSubscription* from = nullptr);

  // Runs `task` once the commit being delivered, and those its listeners made in turn,
  // reached every listener; at once when no commit is being delivered. What a listener
  // has to tell the user waits so until the windows show the state it speaks of.
  void AfterDelivery(std::function<void()> task);

  // Counts the commits that changed the model (kModelChanges); 0 for a new document.
  std::uint64_t Version() const { return version_; }

  // The names of the listeners registered for one of `kinds`, in delivery order.
  std::vector<std::string> ListenersOf(ChangeSet kinds) const;

  // Told every delivery, after the listener ran: who heard which commit. For tests and
  // traces; null to stop.
  using Trace = std::function<void(const std::string& listener, const ModelCommit& commit)>;
  void SetTrace(Trace trace) { trace_ = std::move(trace); }

 private:
  // Delivers a commit and the rounds of commits its listeners made.
  void DeliverAll(ChangeSet changes, const ChangeListenerEntry* skip);
  void Deliver(ChangeSet changes, std::uint64_t version, const ChangeListenerEntry* skip);

  std::shared_ptr<ChangeChannelState> state_;
  std::uint64_t version_ = 0;
  Trace trace_;
};
