#include "runtime/index/index_check.h"

#include <map>

#include "runtime/index/index_error.h"

namespace runtime::index {

namespace {

void check_structure(TagSet::OpenFile& f) {
  std::map<std::string, char> pads;
  for (auto& t : f.tags) pads[t->name] = key_pad(t->type);
  f.index->check(pads);
}

// The tag holds exactly what a fresh build would give it.
void check_entries(TagSet& tags, TagSet::Tag& t) {
  // Sorted in memory: a check may run where nothing can be written.
  EntrySorter sorted(t.length, t.def.unique, "");
  tags.sort_entries(t, sorted);
  std::vector<IndexEntry> want;
  while (auto e = sorted.next()) want.push_back({std::string(e->first), e->second});
  std::vector<IndexEntry> have = t.tree().entries();
  if (want == have) return;
  size_t i = 0;
  while (i < want.size() && i < have.size() && want[i] == have[i]) ++i;
  std::string at = i < have.size() ? "record " + std::to_string(have[i].recno) : "the end";
  throw IndexError(error::kIndexDamaged,
                   t.where() + ": holds " + std::to_string(have.size()) +
                       " keys where the table gives " + std::to_string(want.size()) +
                       "; first difference at entry " + std::to_string(i + 1) + " (" + at + ")");
}

}  // namespace

size_t check_tags(TagSet& tags) {
  size_t checked = 0;
  for (auto& f : tags.files()) {
    check_structure(*f);
    for (auto& t : f->tags) {
      if (!t->unusable.empty()) throw IndexError(error::kIndexDoesNotMatch, t->unusable);
      check_entries(tags, *t);
      ++checked;
    }
  }
  return checked;
}

std::vector<std::string> tag_problems(TagSet& tags) {
  std::vector<std::string> out;
  for (auto& f : tags.files()) {
    try {
      check_structure(*f);
    } catch (const RuntimeError& e) {
      out.push_back(e.what());
      continue;  // its entries cannot be read reliably
    }
    for (auto& t : f->tags) {
      if (!t->unusable.empty()) {
        out.push_back("not checked: " + t->unusable);
        continue;
      }
      try {
        check_entries(tags, *t);
      } catch (const RuntimeError& e) {
        out.push_back(e.what());
      }
    }
  }
  return out;
}

}  // namespace runtime::index
