/*
 * Matches and cuts up one line of drill text at a time and keeps no state between calls, so the
 * functions can be called in any order.
 */
#include "import/excellon_lines.h"

#include <strings.h>

#include <cctype>
#include <cstring>

bool DrillStartsWith(const std::string& line, const char* prefix) {
  // The comparison stops at the line's terminating null, so a line shorter than the prefix simply
  // differs.
  return strncasecmp(line.c_str(), prefix, std::strlen(prefix)) == 0;
}

std::size_t DrillFind(const std::string& line, const char* text) {
  const std::size_t n = std::strlen(text);
  // Written as a sum because size() - n would wrap round for a text longer than the line.
  for (std::size_t i = 0; i + n <= line.size(); ++i)
    if (strncasecmp(line.c_str() + i, text, n) == 0) return i;
  return std::string::npos;
}

std::vector<std::string> DrillItems(const std::string& line, const char* separators) {
  std::vector<std::string> items;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(separators, at)) != std::string::npos) {
    const std::size_t end = line.find_first_of(separators, at);
    // For the last item end is npos, so the length exceeds what is left and substr takes the rest;
    // the next search from npos then ends the loop.
    items.push_back(line.substr(at, end - at));
    at = end;
  }
  return items;
}

bool DrillLetterText(const std::string& part, char letter, std::string& text) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(part[i])) != letter) continue;
    std::size_t end = i + 1;
    while (end < part.size() && !std::isalpha(static_cast<unsigned char>(part[end]))) ++end;
    // For 'I' in "X1.5I-2J3", i is 4 and end 7, giving "-2"; a letter followed directly by another
    // gives an empty text and still true.
    text = part.substr(i + 1, end - i - 1);
    return true;
  }
  return false;
}

bool DrillLineChangesNoHole(const std::string& line, bool inBody) {
  static const char* const kHeader[] = {"FMAT,2", "VER,", "ATC",  "BLKD", "CP,",  "DETECT", "DN",     "DTMDIST",
                                        "EXDA",   "FSB",  "HPCK", "NCSL", "OM48", "OSTOP",  "OTCLMP", "PCKPARAM",
                                        "PF",     "PPR",  "PVS",  "R,",   "SBK",  "SG",     "SIXM",   "TCST",
                                        "UP",     "ZA",   "ZC",   "Z+",   "Z-",   "M47",    "M45"};
  // Dwell, feed override, inspection stops, vision, alignment and peck drilling move
  // no hole.
  static const char* const kBody[] = {"G81", "G40", "G04", "G07", "G34", "G35", "G36", "G37", "G38", "G39", "G45",
                                      "G46", "G47", "M06", "M09", "M47", "M45", "M50", "M51", "M52", "M62", "M63"};
  for (const char* prefix : kBody)
    if (DrillStartsWith(line, prefix)) return true;
  // The body codes above count in the header too, but a header word such as "VER," met in the body
  // returns false, and the reader lists it as not followed.
  if (inBody) return false;
  for (const char* prefix : kHeader)
    if (DrillStartsWith(line, prefix)) return true;
  return false;
}
