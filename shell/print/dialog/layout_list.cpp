#include "shell/print/dialog/layout_list.h"

#include <cmath>

#include "runtime/dbf/table.h"
#include "shell/util/text.h"

namespace zarn::print {

namespace {

std::optional<double> number_field(runtime::dbf::Table& t, int index) {
  if (index < 0) return std::nullopt;
  return t.value(index).as_number();
}

bool variant_is(const LayoutEntry& e, int variant) {
  return variant > 0 && e.c_konk && std::lround(std::fabs(*e.c_konk)) == variant;
}

}  // namespace

std::vector<LayoutEntry> read_layout_entries(runtime::dbf::Table& list) {
  const int name = list.field_index("menoobrazu"), text = list.field_index("text_tlac"),
            param = list.field_index("tlac_param"), konk = list.field_index("c_konk"),
            special = list.field_index("specfrx"), od = list.field_index("rok_od"),
            po = list.field_index("rok_do");
  std::vector<LayoutEntry> out;
  const uint32_t count = list.record_count();
  for (uint32_t r = 1; r <= count; ++r) {
    list.go_to(r);
    LayoutEntry e;
    e.recno = r;
    if (name >= 0) e.menoobrazu = trim(list.value(name).as_text());
    if (text >= 0) e.text_tlac = list.value(text).as_text();
    if (param >= 0) e.tlac_param = trim(list.value(param).as_text());
    e.c_konk = number_field(list, konk);
    e.specfrx = special >= 0 && list.value(special).as_logical();
    e.rok_od = number_field(list, od);
    e.rok_do = number_field(list, po);
    out.push_back(std::move(e));
  }
  return out;
}

FilteredList filter_layouts(const std::vector<LayoutEntry>& all, const PrintKind& kind,
                            const ListFilter& f,
                            const std::function<bool(const std::string& file)>& exists) {
  FilteredList out;
  const int second = kind.second_variant ? f.konkret2 : 0;
  const bool has_konk = !all.empty() && all.front().c_konk.has_value();
  bool own_only = false;
  if (f.konkret1 > 0 && has_konk) {
    for (const LayoutEntry& e : all) {
      if (!variant_is(e, f.konkret1)) continue;
      out.variants_used = exists(e.menoobrazu);
      own_only = *e.c_konk < 0;
      break;
    }
  }
  const bool has_years = !all.empty() && all.front().rok_od.has_value();
  if (kind.year_filter_needs_variant)
    out.years_applied = has_years && f.tlac_od > 0 && out.variants_used;
  else
    out.years_applied =
        has_years && (f.tlac_od > 0 || (f.tlac_do >= f.tlac_od && f.tlac_do <= 9998));

  for (const LayoutEntry& e : all) {
    if (e.menoobrazu.empty()) continue;
    if (e.specfrx && !exists(e.menoobrazu)) continue;
    if (out.variants_used) {
      const long k = std::lround(*e.c_konk);
      const bool keep = own_only ? variant_is(e, f.konkret1) || variant_is(e, second)
                                 : k == 0 || k == f.konkret1 || (second > 0 && k == second);
      if (!keep) continue;
    }
    if (out.years_applied) {
      const double od = e.rok_od.value_or(0), po = e.rok_do.value_or(0);
      if (!(od <= f.tlac_do && (po >= f.tlac_od || po == 0))) continue;
    }
    out.entries.push_back(e);
  }
  return out;
}

std::vector<std::string> empty_list_message(const FilteredList& list, const ListFilter& f) {
  if (list.years_applied) {
    std::string first = f.tlac_od == f.tlac_do ? "Pre rok " + std::to_string(std::lround(f.tlac_od))
                                               : t1250("Pre zvolené obdobie");
    return {first + t1250(" nie je zatiaľ žiadny tlačový výstup.")};
  }
  return {t1250("V zozname tlačových výstupov"), t1250("nie je žiaden dostupný obraz."), "",
          t1250("Modul je nutné preinštalovať!")};
}

}  // namespace zarn::print
