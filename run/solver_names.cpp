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

namespace {

// The solver tells regions apart by their first 256 characters, and a contact's region
// holds two names: each name is kept within this many bytes (cut at a character's
// start), so that names made distinct stay distinct in every region named after them.
constexpr std::size_t kKeptNameBytes = 100;

std::string KeptToken(const std::string& name) {
  std::string token = SolverToken(name);
  if (token.size() <= kKeptNameBytes) return token;
  std::size_t cut = kKeptNameBytes;
  while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;
  token.resize(cut);
  return token;
}

}  // namespace

SolverNames::SolverNames(const Document& doc, const ImportProgress* progress) {
  std::size_t named = 0;
  const auto tell = [&named, progress] {
    if (progress && ++named % 4096 == 0) progress->Report(ImportStep::Cells, 0);
  };
  std::unordered_set<std::string> taken;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      taken.insert(KeptToken(object->LongName));
      tell();
    }
  }
  std::unordered_set<std::string> used;
  // The next number to try for each name: many objects of one name are numbered in
  // one pass instead of trying every number from 2 again for each.
  std::unordered_map<std::string, int> next;
  for (const auto& layer : doc.Layers) {
    for (const auto& object : layer->Objects) {
      const std::string base = KeptToken(object->LongName);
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
