#include "run/solver_names.h"

#include <unordered_map>
#include <unordered_set>

#include "model/document.h"
#include "model/import_progress.h"

std::string SolverToken(const std::string& name) {
  std::string token;
  token.reserve(name.size());
  for (const char c : name) {
    const bool separator =
        c == ' ' || c == '\t' || c == ',' || c == '!' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
    token += separator ? '_' : c;
  }
  if (token.empty()) return "_";
  if (token[0] == '/') token[0] = '_';
  return token;
}

SolverNames::SolverNames(const Document& doc, const ImportProgress* progress) {
  std::size_t named = 0;
  const auto tell = [&named, progress] {
    if (progress && ++named % 4096 == 0) progress->Report(ImportStep::Cells, 0);
  };
  std::unordered_set<std::string> taken;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      taken.insert(SolverToken(object->LongName));
      tell();
    }
  }
  std::unordered_set<std::string> used;
  // The next number to try for each name: many objects of one name are numbered in
  // one pass instead of trying every number from 2 again for each.
  std::unordered_map<std::string, int> next;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const std::string base = SolverToken(object->LongName);
      std::string name = base;
      int& n = next.emplace(base, 2).first->second;
      while (used.count(name) || (name != base && taken.count(name))) name = base + "_" + std::to_string(n++);
      used.insert(name);
      names_.emplace(object.get(), name);
      tell();
    }
  }
}

const std::string& SolverNames::operator()(const CPartObj& object) const {
  static const std::string unknown = "_";
  const auto it = names_.find(&object);
  return it == names_.end() ? unknown : it->second;
}
