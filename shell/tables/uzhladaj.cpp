#include "shell/tables/uzhladaj.h"

#include <cstdlib>

#include "runtime/dbf/codepage.h"
#include "shell/core/run_context.h"
#include "shell/core/session.h"
#include "shell/tables/opener_state.h"
#include "shell/util/collation_key.h"
#include "shell/util/scramble.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr size_t kCodeWidth = 8;
constexpr size_t kNameWidth = 30;

struct Mode {
  std::string_view tag;
  int first_field;   // scramble number of the first key (company 6 or code 2)
  bool with_work;    // the second key is the work (field number 7)
};
// Indexed by |mode| - 1.
constexpr Mode kModes[] = {
    {"_kodw", 2, false}, {"_firmaw", 6, false}, {"_workw", 6, true},
    {"_firma_x", 6, false}, {"_work_x", 6, true}, {"_meno", 1, false},
};

// The key in stored form, as the tag holds it (bytes in the table's code page).
std::string stored_key(int mode, std::string_view key1, std::string_view key2, int code_page) {
  const Mode& m = kModes[std::abs(mode) - 1];
  if (mode < 0) return std::string(key1) + (m.with_work ? std::string(key2) : std::string());
  std::string key = zahes(pad(key1, kCodeWidth), m.first_field, code_page, scramble_shifts());
  if (m.with_work) key += zahes(pad(key2, kCodeWidth), 7, code_page, scramble_shifts());
  return key;
}

// Walks the tag's order and compares the stored fields: for tables whose code page differs
// from the shell's, where a key typed in 1250 would not meet the stored bytes.
bool walk(runtime::workarea::WorkArea& a, int mode, const std::string& key, const std::string& name_key, int cp) {
  runtime::dbf::Table& t = a.table();
  const int kod = t.field_index("kod"), firma = t.field_index("firma"), work = t.field_index("work"),
            meno = t.field_index("meno");
  for (a.go_top(); !a.eof(); a.skip()) {
    std::string value;
    switch (std::abs(mode)) {
      case 1: value = t.raw(kod); break;
      case 2: case 4: value = t.raw(firma); break;
      case 3: case 5: value = t.raw(firma) + t.raw(work); break;
      case 6:
        if (csx(odhes(t.raw(meno), 1, cp, scramble_shifts()), publics().xtabs()) == name_key) return true;
        continue;
    }
    if (value == key) return true;
  }
  return false;
}

}  // namespace

bool uzhladaj(std::string_view alias, int mode, std::string_view key1, std::string_view key2) {
  if (mode == 0 || std::abs(mode) > 6 || mode == -6) return false;
  auto& areas = core::work_areas();
  runtime::workarea::WorkArea* a = areas.find(alias);
  if (!a) return false;
  const int cp = a->table().code_page() ? a->table().code_page() : runtime::dbf::kShellCodePage;
  const Mode& m = kModes[std::abs(mode) - 1];
  const std::string name_key = std::abs(mode) == 6 ? csx(pad(key1, kNameWidth), publics().xtabs()) : std::string();
  const std::string key = std::abs(mode) == 6 ? name_key : stored_key(mode, key1, key2, cp);

  const std::string order = a->order();
  bool found = false;
  a->set_order(m.tag);
  if (cp == runtime::dbf::kShellCodePage) {
    found = a->seek(expr::Value::character(key), {.exact = true});
  } else {
    found = walk(*a, mode, key, name_key, cp);
  }
  const uint32_t recno = a->recno();
  const bool at_end = a->eof();
  if (order.empty()) a->set_natural_order();
  else a->set_order(order);
  if (!at_end) a->go_to(recno);
  return found;
}

}  // namespace zarn::tables
