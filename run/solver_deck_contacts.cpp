// What the calculation tells of the contacts of heat sinks whose list says other than
// where the sink and its target stand.
#include <cmath>

#include "model/host.h"
#include "model/number_format.h"
#include "model/obj_cooling.h"
#include "run/solver_deck.h"

void SolverDeck::ReportContactStates(Messages& said) const {
  ForEachPlacedObject([&](int, const CPartObj& o) {
    if (!o.HasTag(tags::kCool)) return;
    const auto& sink = static_cast<const CPartObj_Cool&>(o);
    for (int e = 0; e < sink.ContactCount(); ++e) {
      const int listed = sink.objState[e];
      const CPartObj* part = ContactTarget(sink, e);
      if (listed == kContactNotComputed || (!part && !sink.IsBoardContact(e))) continue;
      const int stands = sink.StateWhereTheyStand(part);
      const std::string target = part ? part->LongName : TranslateText("$PCB");
      const std::string mm = FormatText("%g", std::fabs(sink.GapTo(part)));
      const auto say = [&](const char* key) {
        said.Note(FillPlaceholders(TranslateText(key), {sink.LongName, target, mm}));
      };
      if (stands == kContactInterference && ContactWritten(sink, e)) {
        say(part ? "$SINKREACHESINTO" : "$SINKREACHESINTOBOARD");
      } else if (listed == kContactGap && stands != kContactGap) {
        say(sink.objTIM[e] ? "$SINKTIMNOROOM" : "$SINKGAPTOUCHES");
      } else if (!part && listed != kContactGap && stands == kContactGap) {
        // A component said to touch is joined wherever it stands (board_consistency.h).
        say("$SINKBOARDAPART");
      }
    }
  });
}
