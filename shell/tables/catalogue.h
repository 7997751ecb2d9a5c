// The catalogue of the shell's own tables: for every alias its file, its directories, the key
// under which the company's redirection table may send it elsewhere, when it is created and
// upgraded, its structure, its index file with the tags, and the order set after opening.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/dbf/table.h"
#include "runtime/index/table_indexes.h"

namespace zarn::tables {

// How the file name is made.
enum class FileRule {
  kFixed,             // the name as it stands
  kInstallation,      // prefix + kInstallation number + ".DBF"
  kYear,              // prefix + last two digits of the kYear + ".DBF"
  kModuleDate,       // module code + "DATE" (+ "W" / "T") + ".DBF"
  kSystemTemplate,   // "_sys" + zarn(7) positions 41-44 (or "zarn") + ".dbo"
};

enum class Creation {
  kNever,          // absent: uz_exist_f false
  kEmpty,          // the kEmpty structure
  kFromTemplate,  // a copy of the template in pathik6 when present, else the kEmpty structure
};

struct FieldDef {
  std::string_view name;
  char type;
  int width;  // 0: the type's own width
  int decimals = 0;
};

struct TagDef {
  std::string_view name;
  std::string_view key;
  std::string_view filter = {};
  bool unique = false;
};

struct TableDef {
  std::string_view alias;
  FileRule rule;
  std::string_view file;  // the name, or the prefix for the rules that add to it
  int slot;               // path slot of the table
  int index_slot;         // path slot of its index file
  std::string_view redirect;  // key in CESTY.DBF; empty: never redirected
  bool redirect_by_slot;      // the redirect follows the path slot (cestar with idla)
  Creation creation;
  std::string_view template_file;  // from_template: the template in pathik6
  // Upgraded when the table has fewer fields than this; 0: never. The user table instead gets
  // each missing base field inserted at its place.
  int upgrade_below;
  std::span<const FieldDef> fields;
  std::string_view index_file;  // "" none; for the year rule the name's "yy" is the year
  std::span<const TagDef> tags;
  std::string_view order;
};

// The entry of an alias (case blind); nothing for a name the catalogue does not hold.
const TableDef* find_table(std::string_view alias);
std::span<const TableDef> catalogue();

// The structure to create the table with.
std::vector<runtime::dbf::FieldSpec> structure_of(const TableDef& def);
std::vector<runtime::index::TagDefinition> tags_of(const TableDef& def);

// What the file name rules read.
struct NameContext {
  std::string installation_number;  // 4 characters
  int year = 0;
  std::string module_code;  // zmen_app when set, else app_name; "GE" for the shell
  std::string template_suffix;  // zarn(7) positions 41-44
};

// The file name (upper case, with extension) of the table, and of its index file ("" none).
// alias_variant is the alias asked for, whose last letter picks the zarndate variant.
std::string file_name(const TableDef& def, const NameContext& ctx, std::string_view alias_variant = {});
std::string index_file_name(const TableDef& def, const NameContext& ctx);

// The fields of the user table that hold scrambled text, read and written without conversion.
inline constexpr std::string_view kScrambledFields[] = {"meno", "kod", "heslo", "firma", "work"};
// The user table's base fields: the first 15 of its structure.
inline constexpr int kUserBaseFields = 15;

}  // namespace zarn::tables
