// One work area: a table open under an alias, with its indexes and current order, a filter and
// the deleted-records setting. Navigation here passes over the records that the filter or the
// setting hides; the table and its indexes underneath see every record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/dbf/table.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/value.h"
#include "runtime/index/table_indexes.h"

namespace runtime::workarea {

class WorkAreas;

class WorkArea {
 public:
  // The table's indexes (its structural index, kept in step on every write) are made with
  // key_context's functions and settings.
  WorkArea(WorkAreas& owner, int number, std::string alias, std::unique_ptr<dbf::Table> table,
           const zarn::expr::Context* key_context);
  ~WorkArea();
  WorkArea(const WorkArea&) = delete;
  WorkArea& operator=(const WorkArea&) = delete;

  int number() const { return number_; }
  const std::string& alias() const { return alias_; }  // upper case
  dbf::Table& table() { return *table_; }
  index::TableIndexes& indexes() { return *indexes_; }

  // Orders: a tag of the open index files, or an open single index file by its path (as
  // order() names it), in its own direction (indexes().set_descending
  // reverses it), or the natural order.
  void set_order(std::string_view tag);
  void set_natural_order() { indexes_->set_natural_order(); }
  std::string order() const { return indexes_->order_name(); }

  // A condition in the expression language, read in this area (its fields unqualified); ""
  // removes it. A text that does not compile is refused and the old filter stays.
  void set_filter(std::string_view condition);
  const std::string& filter() const { return filter_text_; }
  // Deleted records hidden (on) or shown (off).
  void set_deleted_hidden(bool hidden) { deleted_hidden_ = hidden; }
  bool deleted_hidden() const { return deleted_hidden_; }

  // Navigation over the visible records in the current order.
  void go_top();
  void go_bottom();
  void skip(int64_t count = 1);
  void go_to(uint32_t recno);  // any record, visible or not, as the run time's GO does
  // Seeks in the current order; a hidden record with the key is passed over to the next
  // visible one, which is found when it has the key too.
  bool seek(const zarn::expr::Value& key, index::SeekOptions opts = {});
  uint32_t recno() const { return table_->recno(); }
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  bool found() const { return found_; }
  // Whether the current record passes the filter and the deleted setting.
  bool visible();

  // The order and the record, to be put back after work in another order.
  struct Saved {
    std::string order;  // as order() gives it
    bool descending = false;  // the direction it was read in
    uint32_t recno = 0;  // 0: at the end of the file
  };
  Saved save() const;
  void restore(const Saved& saved);

 private:
  void settle(int direction);
  void take_flags();
  bool key_matches(const zarn::expr::Value& key, const index::SeekOptions& opts);

  WorkAreas& owner_;
  int number_;
  std::string alias_;
  std::unique_ptr<dbf::Table> table_;
  std::unique_ptr<index::TableIndexes> indexes_;
  std::string filter_text_;
  zarn::expr::Expression filter_;
  bool deleted_hidden_ = false;
  bool eof_ = false, bof_ = false, found_ = false;
};

}  // namespace runtime::workarea
