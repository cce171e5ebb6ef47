#pragma once
// Boards a user can describe that do not fit the grid or the calculation as expected,
// each made from an example project by one change. The calculation tests and the batch
// run tests read the same table, so that every road is tried on every board.
#include <functional>
#include <string>
#include <vector>

class CPartObj;
class Document;

struct OddBoard {
  const char* what;
  const char* example;  // the example project it is made from
  std::function<void(Document&)> change;
  bool calculates;
  const char* says;  // in the message pane (calculating) or a message (stopping)
  const char* also;  // a second name the text holds ("" for none)
  const char* left;  // a component left out, with no result ("" for none)
  // An edit of the project text that no document can hold (a key that is no number).
  std::function<void(std::string&)> text = nullptr;
  // A component whose highest temperature every road gives alike, within low..high
  // (deg C); "" for none.
  const char* part = "";
  double low = 0, high = 0;
};

const std::vector<OddBoard>& OddBoardTable();

// The board written as a project file at `path`; false (with the reason on standard
// error) when the example does not load or the file cannot be written.
bool WriteOddBoard(const OddBoard& board, const std::string& path);

// The board's description as a test name: letters and digits, words joined by "_".
std::string OddBoardName(const OddBoard& board);

// The highest temperature of component `part` as kalvo_calc prints it (its standard
// output) and as the report's temperature table gives it; NaN when it is not there.
double PrintedTemperature(const std::string& calcOutput, const std::string& part);
double ReportedTemperature(const std::string& reportHtml, const std::string& part);

// Moves the first layer's object `name` to `layer`, as the layer combo of its dialog does.
void MoveToLayer(Document& doc, const std::string& name, int layer);

// The object of the board named `name`; throws when there is none.
CPartObj& ObjectNamed(Document& doc, const std::string& name);
