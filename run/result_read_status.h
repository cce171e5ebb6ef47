#pragma once
// How the reading of a result file ended.
enum class ResultReadStatus {
  Ok,       // read up to its last key
  Missing,  // the file does not exist or cannot be opened
  Broken,   // damaged, truncated or inconsistent; the user has been told
};
