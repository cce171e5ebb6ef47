#include "model/name_number.h"

void IncrementNameNumber(std::string& name) {
  std::size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size()) {
    name += '2';
    return;
  }
  // Decimal increment of the digit run itself, so no length of it can overflow;
  // leading zeros go, as printing the number would drop them.
  std::size_t first = start;
  while (first + 1 < name.size() && name[first] == '0') ++first;
  std::string digits = name.substr(first);
  std::size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) digits.insert(digits.begin(), '1');
  else ++digits[i - 1];
  name.replace(start, std::string::npos, digits);
}
