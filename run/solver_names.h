#pragma once
// Names as the solver reads them: one token with no blank, comma or comment mark,
// and distinct between objects, so that every region, condition and heat source lands
// on the object it was written for.
#include <string>
#include <unordered_map>

class CPartObj;
class Document;
class ImportProgress;

// A name made safe as one solver token.
std::string SolverToken(const std::string& name);

// The token of every object's LongName, its first 100 bytes, made distinct: the second
// object of a name gets "_2", the third "_3", and so on (skipping names that are taken).
class SolverNames {
 public:
  // A board of hundreds of thousands of objects takes a second or more: `progress`,
  // when given, hears that the cells' stage is under way every few thousand of them.
  explicit SolverNames(const Document& doc, const ImportProgress* progress = nullptr);
  const std::string& operator()(const CPartObj& object) const;

 private:
  std::unordered_map<const CPartObj*, std::string> names_;
};
