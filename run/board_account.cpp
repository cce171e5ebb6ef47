#include "run/board_account.h"

#include "model/document.h"
#include "model/obj_cooling.h"
#include "model/told_list.h"
#include "run/board_consistency.h"
#include "run/input_checks.h"

std::vector<std::string> BoardNotes(Document& doc) {
  ResolveSinkTargets(doc);
  std::vector<std::string> notes;
  // A board given too small a size puts every part off it: the first few are named.
  if (const std::vector<std::string> off = ObjectsOffTheBoard(doc); !off.empty())
    notes.push_back(ToldLines(off).substr(1));
  for (std::string& line : ObjectRelationNotes(doc)) notes.push_back(std::move(line));
  return notes;
}
