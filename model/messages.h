#pragma once
// What model, reader and calculation code has to tell the user, collected instead of
// shown: each message has a kind, its text (already in the interface language, as the
// user reads it) and where it comes from (a file, an object, a field; may be empty).
// The caller shows them: the window in message boxes (errors, warnings, information)
// and in the message pane (notes); batch runs and the headless tools print them.
//
// The collection never floods, whatever its callers do: a message said again (the
// same kind and text) is counted on the line already held; one that differs from a
// held one only by where it comes from (the same sentence about another object,
// section or file) joins that line, which names the first few and counts the rest;
// and past kMaxMessageLines lines of one kind the rest are counted on one last line.
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

enum class MessageKind {
  Error,    // what was asked was not done, or not wholly
  Warning,  // done, but with something the user has to know (data left out, a doubt)
  Info,     // how a command ended, for the user to acknowledge
  Note,     // information for the message pane
};

struct Message {
  MessageKind kind = MessageKind::Error;
  std::string text;
  std::string where;
  // How many messages the line stands for (more than one once like ones were joined).
  std::size_t count = 1;
};

// Distinct lines of one kind a collection holds; the rest are counted on one line.
constexpr std::size_t kMaxMessageLines = 50;

class Messages {
 public:
  void Add(MessageKind kind, std::string text, std::string where = {});
  void Error(std::string text, std::string where = {}) { Add(MessageKind::Error, std::move(text), std::move(where)); }
  void Warning(std::string text, std::string where = {}) {
    Add(MessageKind::Warning, std::move(text), std::move(where));
  }
  void Info(std::string text, std::string where = {}) { Add(MessageKind::Info, std::move(text), std::move(where)); }
  void Note(std::string text, std::string where = {}) { Add(MessageKind::Note, std::move(text), std::move(where)); }
  // Appends the other collection's messages, in their order (joined as Add joins them).
  void Append(const Messages& other);

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const Message& operator[](std::size_t i) const {
    Settle();
    return items_[i];
  }
  std::vector<Message>::const_iterator begin() const {
    Settle();
    return items_.begin();
  }
  std::vector<Message>::const_iterator end() const { return items_.end(); }
  void clear();

  // Whether any message is of this kind.
  bool Has(MessageKind kind) const;
  // How many messages of this kind were said, those joined or counted on one line too.
  std::size_t Said(MessageKind kind) const { return said_[static_cast<std::size_t>(kind)]; }
  // The texts, in order (of every kind, or of one).
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(MessageKind kind) const;

 private:
  // What a held line was made of: its sentence with a mark where the names go, the
  // names joined so far (the first few) and how many distinct ones there were.
  struct Joined {
    std::string shape;
    std::vector<std::string> names;
    std::unordered_set<std::size_t> seen;  // hashes of the names met
    bool stale = false;                    // its line's text waits for Settle
  };
  void Take(const Message& message, const Joined* joined);
  // The texts of lines joined since they were last read, made once when read.
  void Settle() const;
  void Render(std::size_t index) const;
  void CountLeftOut(MessageKind kind, std::size_t count);

  mutable std::vector<Message> items_;
  mutable std::vector<std::size_t> stale_;  // lines whose text waits for Settle
  mutable std::vector<Joined> joined_;      // beside items_, one each
  std::unordered_map<std::string, std::size_t> byShape_;
  std::size_t said_[4] = {0, 0, 0, 0};
  std::size_t linesOfKind_[4] = {0, 0, 0, 0};
  std::size_t leftOut_[4] = {0, 0, 0, 0};
  std::size_t leftOutLine_[4] = {0, 0, 0, 0};  // index + 1 of the counting line
};

// The messages as the programs without a window print them, one line each: those the
// window shows in a box as "KALVO: <text>" (the box's caption), notes as they are.
std::string ConsoleText(const Messages& messages);

// Answers a question with Yes and No buttons (the text in the interface language):
// true for Yes. An operation that needs an answer from the user takes one of these
// from its caller; without one the answer is Yes.
using YesNoQuestion = std::function<bool(const std::string& question)>;
