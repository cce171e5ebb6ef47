/*
 * Compares each message by kind and text, not by where it comes from, with the told list as it
 * grows, and adds unmatched ones to both lists.
 */
#include "model/messages_once.h"

#include <algorithm>

Messages AppendNew(Messages& told, const Messages& said) {
  Messages added;
  // A copy, so that `said` may be `told` itself.
  const std::vector<Message> fresh(said.begin(), said.end());
  for (const Message& m : fresh) {
    const bool held =
        std::any_of(told.begin(), told.end(), [&m](const Message& t) { return t.kind == m.kind && t.text == m.text; });
    if (held) continue;
    told.Add(m.kind, m.text, m.where);
    added.Add(m.kind, m.text, m.where);
  }
  return added;
}
