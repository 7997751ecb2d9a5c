#include "shell/tables/redirect.h"

#include "runtime/dbf/table.h"
#include "runtime/error/runtime_error.h"
#include "runtime/index/table_indexes.h"
#include "shell/core/session.h"
#include "shell/startup/paths.h"
#include "shell/tables/opener_state.h"
#include "shell/util/text.h"

namespace zarn::tables {

namespace {

constexpr int kRedirectKeyWidth = 10;

runtime::disk::Disk& disk() { return publics().disk(); }

// The parent of a directory path ("C:\ZARN\FIRMA\DATA\" -> "C:\ZARN\FIRMA\").
std::string parent_dir(const std::string& dir) {
  std::string d = dir;
  if (!d.empty() && d.back() == '\\') d.pop_back();
  const auto slash = d.find_last_of('\\');
  return slash == std::string::npos ? std::string() : d.substr(0, slash + 1);
}

// The trimmed target of the key, or "" when CESTY.DBF has none (or cannot be read).
std::string lookup(const std::string& key) {
  const std::string table_path = publics().pathik(3) + "CESTY.DBF";
  if (publics().pathik(3).empty() || !disk().exists(table_path)) return {};
  const std::string saved_name = var_text("zarnnaz");
  set_var_text("zarnnaz", "CESTY");  // errors on the way name the right file
  struct Restore {
    std::string name;
    ~Restore() { set_var_text("zarnnaz", name); }
  } restore{saved_name};
  try {
    runtime::dbf::OpenOptions options;
    options.exclusive = false;
    auto table = runtime::dbf::Table::open(disk().host_path(table_path).string(), options);
    runtime::index::TableIndexes indexes(*table);
    const std::string index_path = disk().host_path(publics().pathik(2) + "CESTY.IDX").string();
    if (!disk().exists(publics().pathik(2) + "CESTY.IDX")) {
      if (!table->lock_file()) return {};
      indexes.create_idx(index_path, {"", "upper(nazovalik)"});
      table->unlock_all();
    } else {
      indexes.open_index(index_path);
    }
    indexes.set_order_file(index_path);
    if (!indexes.seek(expr::Value::character(pad(upper(key), kRedirectKeyWidth)), {.exact = true})) return {};
    return trim(table->value("cesta").as_text());
  } catch (const runtime::RuntimeError&) {
    return {};
  }
}

// A target without "\" names a company directory beside the installation's directories, on the
// drive given before ":" when there is one.
std::string target_directory(const std::string& target) {
  if (target.find('\\') != std::string::npos) return target.back() == '\\' ? target : target + "\\";
  std::string root = parent_dir(publics().pathik(7));  // the program directory's parent
  std::string name = target;
  if (const auto colon = name.find(':'); colon != std::string::npos) {
    const std::string drive = name.substr(0, colon + 1);
    name = name.substr(colon + 1);
    if (root.size() >= 2 && root[1] == ':') root = drive + root.substr(2);
  }
  return root + name + "\\";
}

// The target must be a path of the shell on a mapped drive: a redirect never reaches outside.
std::string checked(const std::string& dir, const std::string& key) {
  try {
    (void)disk().host_path(dir);  // 202 for a path on no mapped drive
    return upper(disk().full_path(dir));
  } catch (const runtime::RuntimeError&) {
    throw runtime::RuntimeError(runtime::error::kInvalidPath, "CESTY.DBF " + upper(key) + ": " + dir);
  }
}

}  // namespace

bool is_company_slot(int slot) {
  for (int s : {0, 6, 7, 10, 13, 14, 18, 19})
    if (s == slot) return false;
  return true;
}

TablePaths cestar(std::string_view naz_al, bool idla, int patx) {
  TablePaths p;
  const bool company = !idla || is_company_slot(patx);
  if (!idla) {
    p.pt = publics().pathik(1);
    p.pt2 = publics().pathik(2);
  } else {
    p.pt = publics().pathik(patx);
    p.pt2 = company ? publics().pathik(2) : p.pt;
  }
  const std::string key(naz_al);
  const std::string target = key.empty() ? std::string() : lookup(key);
  if (target.empty()) return p;
  const std::string dir = target_directory(target);
  if (!idla) p.pt = dir + "DATA\\";
  else p.pt = company ? dir + upper(std::string(path_word(patx))) + "\\" : dir;
  p.pt = checked(p.pt, key);
  if (p.pt.back() != '\\') p.pt += "\\";
  p.pt2 = company ? parent_dir(p.pt) + "INDEXY\\" : p.pt;
  return p;
}

}  // namespace zarn::tables
