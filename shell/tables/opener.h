// The shell's table opener: every table of the catalogue is opened through zarn_ot_, given its
// alias. The opener finds the file, creates it when it is missing and the caller allows it
// (exist_f), upgrades an old structure, opens or rebuilds its index file and sets the order.
//
// The protocol is that of the run's variables: the caller sets exist_f before the call; after
// it the table is open and selected, or not open with uz_exist_f false (the file does not
// exist), or not open with uz_exist_f true (the error went to the error handler).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zarn::tables {

enum class Outcome { kOpened, kCreated, kUpgraded, kMissing, kFailed };

// What the call did, for callers that report it (the maintenance program).
struct OpenResult {
  Outcome outcome = Outcome::kFailed;
  int error = 0;          // failed: the run-time error number
  std::string path;       // the table's shell path, once known
  std::string index_path; // its index file's shell path, when it has one
  bool open() const { return outcome != Outcome::kMissing && outcome != Outcome::kFailed; }
};

// ex: exclusive (honoured on a network installation; a single-user one always opens
// exclusively). ag: open a second time under al_agp.
OpenResult zarn_ot_(std::string_view al, bool ex = false, bool ag = false, std::string_view al_agp = {});

// Opens a table through the running module's opener ("zarn" + app_name + "ot", which knows the
// module's own tables) by the name the module gives it, or through zarn_ot_ outside a module.
void open_through_module(std::string_view name);

// Opens dir + name under alias in a new work area (a second time under alias2 when again),
// and stamps the code page into a table without a mark, or into an empty one for which a code
// page was noted. Throws the run-time error of the open.
void dos_file(const std::string& dir, const std::string& name, const std::string& alias, bool again = false,
              const std::string& alias2 = {}, std::optional<int> noted_code_page = std::nullopt);

// Inserts the column nm (type zt, width zd) into the open user table after its first ix fields
// (100 appends it, filling a module's rights column by the rights rule), then opens the table
// again through the opener, which rebuilds its index. False when the column could not be
// inserted (reported; outside a module zarn(2) is then 0, and the shell ends) or the table not
// opened again.
bool add_user_column(const std::string& nm, int ix, char zt, int zd);

// Closes the table of alias, removing an index file the opener made for this open alone.
void close_table(std::string_view alias);
// Closes every table, removing the index files the opener made for single opens.
void close_all_tables();

// The table type byte for a new table: 3 (plain, readable by older programs) on an
// installation whose tables are not in 1250, when every field is C, N, D or L; else 0x30.
uint8_t type_byte_for(int code_page, bool plain_fields);

}  // namespace zarn::tables
