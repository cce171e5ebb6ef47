#pragma once
// What model, reader and calculation code has to tell the user, collected instead of
// shown: each message has a kind, its text (already in the interface language, as the
// user reads it) and where it comes from (a file, an object, a field; may be empty).
// The caller shows them: the window in message boxes (errors, warnings, information)
// and in the message pane (notes); batch runs and the headless tools print them.
#include <functional>
#include <string>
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
};

class Messages {
 public:
  void Add(MessageKind kind, std::string text, std::string where = {});
  void Error(std::string text, std::string where = {}) { Add(MessageKind::Error, std::move(text), std::move(where)); }
  void Warning(std::string text, std::string where = {}) {
    Add(MessageKind::Warning, std::move(text), std::move(where));
  }
  void Info(std::string text, std::string where = {}) { Add(MessageKind::Info, std::move(text), std::move(where)); }
  void Note(std::string text, std::string where = {}) { Add(MessageKind::Note, std::move(text), std::move(where)); }
  // Appends the other collection's messages, in their order.
  void Append(const Messages& other);

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const Message& operator[](std::size_t i) const { return items_[i]; }
  std::vector<Message>::const_iterator begin() const { return items_.begin(); }
  std::vector<Message>::const_iterator end() const { return items_.end(); }
  void clear() { items_.clear(); }

  // Whether any message is of this kind.
  bool Has(MessageKind kind) const;
  // The texts, in order (of every kind, or of one).
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(MessageKind kind) const;

 private:
  std::vector<Message> items_;
};

// The messages as the programs without a window print them, one line each: those the
// window shows in a box as "KALVO: <text>" (the box's caption), notes as they are.
std::string ConsoleText(const Messages& messages);

// Answers a question with Yes and No buttons (the text in the interface language):
// true for Yes. An operation that needs an answer from the user takes one of these
// from its caller; without one the answer is Yes.
using YesNoQuestion = std::function<bool(const std::string& question)>;
