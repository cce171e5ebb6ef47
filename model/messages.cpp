#include "model/messages.h"

#include "model/host.h"
#include "model/terminal_text.h"
#include "model/told_list.h"

#include <algorithm>

namespace {

// Where the names go in the sentence of a line that joins messages about several.
constexpr char kNamesMark = '\x01';

std::size_t KindIndex(MessageKind kind) { return static_cast<std::size_t>(kind); }

// The sentence of a message with its `where` taken out (its first appearance), so that
// the same sentence about another object has the same shape; a message whose text does
// not hold its `where` keeps its whole text, and joins only the same text.
std::string ShapeOf(const Message& m) {
  std::string shape(1, static_cast<char>('0' + KindIndex(m.kind)));
  const std::size_t at = m.where.empty() ? std::string::npos : m.text.find(m.where);
  if (at == std::string::npos) return shape + '\x02' + m.text;
  return shape + m.text.substr(0, at) + kNamesMark + m.text.substr(at + m.where.size());
}

bool HasNames(const std::string& shape) { return shape.size() > 1 && shape[1] != '\x02'; }

}  // namespace

void Messages::Add(MessageKind kind, std::string text, std::string where) {
  Take(Message{kind, std::move(text), std::move(where), 1}, nullptr);
}

void Messages::Take(const Message& message, const Joined* joined) {
  const std::size_t k = KindIndex(message.kind);
  said_[k] += message.count;
  if (joined && joined->shape.empty()) {  // another collection's counting line
    CountLeftOut(message.kind, message.count);
    return;
  }
  std::string shape = joined ? joined->shape : ShapeOf(message);
  const auto held = byShape_.find(shape);
  if (held == byShape_.end()) {
    if (linesOfKind_[k] >= kMaxMessageLines) {
      CountLeftOut(message.kind, message.count);
      return;
    }
    ++linesOfKind_[k];
    byShape_.emplace(shape, items_.size());
    items_.push_back(message);
    if (joined) {
      joined_.push_back(*joined);
      joined_.back().stale = false;
    } else {
      Joined fresh;
      fresh.shape = std::move(shape);
      if (HasNames(fresh.shape)) {
        fresh.names.push_back(message.where);
        fresh.seen.insert(std::hash<std::string>()(message.where));
      }
      joined_.push_back(std::move(fresh));
    }
    return;
  }
  const std::size_t index = held->second;
  Joined& into = joined_[index];
  items_[index].count += message.count;
  const auto meet = [&into](const std::string& name) {
    if (into.seen.insert(std::hash<std::string>()(name)).second && into.names.size() < kToldItems)
      into.names.push_back(name);
  };
  if (!joined) {
    if (HasNames(into.shape)) meet(message.where);
  } else {
    for (const std::string& name : joined->names) meet(name);
    into.seen.insert(joined->seen.begin(), joined->seen.end());
  }
  // Rendered when read: a flood joins into a line without making its text each time.
  if (!into.stale) {
    into.stale = true;
    stale_.push_back(index);
  }
}

void Messages::Settle() const {
  for (const std::size_t index : stale_) {
    Render(index);
    joined_[index].stale = false;
  }
  stale_.clear();
}

// The line of a held message as the user reads it: the names it joined, the first few
// of them, and how often it was said.
void Messages::Render(std::size_t index) const {
  Message& m = items_[index];
  const Joined& j = joined_[index];
  std::size_t said = 1;
  if (HasNames(j.shape)) {
    std::string names;
    for (std::size_t i = 0; i < j.names.size(); ++i) names += (i ? ", " : "") + ShownName(j.names[i]);
    if (j.seen.size() > j.names.size())
      names += " " + FillPlaceholders(TranslateText("$VALUESMORE"), {std::to_string(j.seen.size() - j.names.size())});
    const std::size_t mark = j.shape.find(kNamesMark);
    m.text = j.shape.substr(1, mark - 1) + names + j.shape.substr(mark + 1);
    said = j.seen.size();
  } else {
    m.text = j.shape.substr(2);
  }
  if (m.count > said) m.text += " " + FillPlaceholders(TranslateText("$MESSAGETIMES"), {std::to_string(m.count)});
}

void Messages::CountLeftOut(MessageKind kind, std::size_t count) {
  const std::size_t k = KindIndex(kind);
  leftOut_[k] += count;
  if (leftOutLine_[k] == 0) {
    items_.push_back(Message{kind, {}, {}, 0});
    joined_.emplace_back();
    leftOutLine_[k] = items_.size();
  }
  Message& line = items_[leftOutLine_[k] - 1];
  line.count = leftOut_[k];
  line.text = FillPlaceholders(TranslateText("$MESSAGESMORE"), {std::to_string(leftOut_[k])});
}

void Messages::Append(const Messages& other) {
  if (&other == this) {
    const Messages copy = *this;
    Append(copy);
    return;
  }
  other.Settle();
  for (std::size_t i = 0; i < other.items_.size(); ++i) Take(other.items_[i], &other.joined_[i]);
}

void Messages::clear() { *this = Messages(); }

bool Messages::Has(MessageKind kind) const {
  Settle();
  return std::any_of(items_.begin(), items_.end(), [kind](const Message& m) { return m.kind == kind; });
}

std::vector<std::string> Messages::Texts() const {
  Settle();
  std::vector<std::string> texts;
  for (const Message& m : items_) texts.push_back(m.text);
  return texts;
}

std::vector<std::string> Messages::Texts(MessageKind kind) const {
  Settle();
  std::vector<std::string> texts;
  for (const Message& m : items_) {
    if (m.kind == kind) texts.push_back(m.text);
  }
  return texts;
}

std::string ConsoleText(const Messages& messages) {
  std::string text;
  for (const Message& m : messages) {
    if (m.kind != MessageKind::Note) text += "KALVO: ";
    text += ShownOnTerminal(m.text);
    text += '\n';
  }
  return text;
}
