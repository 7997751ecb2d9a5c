#include "runtime/workarea/work_area.h"

#include "runtime/error/runtime_error.h"
#include "runtime/workarea/work_areas.h"

namespace runtime::workarea {

WorkArea::WorkArea(WorkAreas& owner, int number, std::string alias,
                   std::unique_ptr<dbf::Table> table, const zarn::expr::Context* key_context)
    : owner_(owner), number_(number), alias_(std::move(alias)), table_(std::move(table)),
      indexes_(std::make_unique<index::TableIndexes>(*table_, key_context)) {
  take_flags();
}

WorkArea::~WorkArea() {
  indexes_.reset();  // it observes the table
  table_.reset();
}

void WorkArea::take_flags() {
  eof_ = indexes_->eof();
  bof_ = indexes_->bof();
  found_ = indexes_->found();
}

bool WorkArea::visible() {
  if (indexes_->eof()) return true;  // the end is no record to hide
  if (deleted_hidden_ && table_->deleted()) return false;
  if (filter_.empty()) return true;
  return owner_.in_area(number_, [&] { return filter_.test(owner_.context()); });
}

// From where the last movement left the pointer, goes on in direction (+1 or -1) to the first
// visible record. Backwards past the first one the pointer stays on the first visible record
// with BOF set, as a skip before the top does.
void WorkArea::settle(int direction) {
  for (;;) {
    if (indexes_->eof() || visible()) return take_flags();
    if (direction < 0 && indexes_->bof()) {
      go_top();
      bof_ = true;
      return;
    }
    indexes_->skip(direction);
  }
}

void WorkArea::set_order(std::string_view tag) {
  // order() names a single index file by its path, and that name sets it again.
  if (tag.find('/') != std::string_view::npos) indexes_->set_order_file(std::string(tag));
  else indexes_->set_order(tag);
}

void WorkArea::set_filter(std::string_view condition) {
  if (condition.find_first_not_of(' ') == std::string_view::npos) {
    filter_ = zarn::expr::Expression();
    filter_text_.clear();
    return;
  }
  filter_ = zarn::expr::Expression::compile(condition, owner_.context().settings);
  filter_text_ = std::string(condition);
}

void WorkArea::go_top() {
  indexes_->go_top();
  settle(+1);
  if (eof_) bof_ = true;  // nothing visible: at the end and the beginning at once
}

void WorkArea::go_bottom() {
  indexes_->go_bottom();
  settle(-1);
  bof_ = eof_;  // at the end only when nothing is visible, and then at the beginning too
}

void WorkArea::skip(int64_t count) {
  int direction = count < 0 ? -1 : 1;
  uint64_t steps = count < 0 ? uint64_t(-count) : uint64_t(count);
  if (steps == 0) {
    indexes_->skip(0);
    take_flags();
    return;
  }
  for (uint64_t i = 0; i < steps; ++i) {
    indexes_->skip(direction);
    settle(direction);
    if (eof_ || bof_) return;
  }
}

void WorkArea::go_to(uint32_t recno) {
  indexes_->go_to(recno);
  take_flags();
}

bool WorkArea::key_matches(const zarn::expr::Value& key, const index::SeekOptions& opts) {
  const index::TagDefinition* def = indexes_->order_definition();
  if (!def || indexes_->eof()) return false;
  zarn::expr::Expression k = zarn::expr::Expression::compile(def->key, owner_.context().settings);
  zarn::expr::Value have = owner_.in_area(number_, [&] { return k.evaluate(owner_.context()); });
  if (have.type != key.type) return false;
  switch (key.type) {
    case zarn::expr::Type::kCharacter: {
      if (!opts.exact) return have.text.compare(0, key.text.size(), key.text) == 0;
      auto trimmed = [](const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); };
      return trimmed(have.text) == trimmed(key.text);
    }
    case zarn::expr::Type::kNumeric: return have.number == key.number;
    case zarn::expr::Type::kLogical: return have.logical == key.logical;
    default: return have.stamp == key.stamp;
  }
}

bool WorkArea::seek(const zarn::expr::Value& key, index::SeekOptions opts) {
  bool hit = indexes_->seek(key, opts);
  if (hit && visible()) {
    take_flags();
    return true;
  }
  if (!hit && !opts.near) {
    take_flags();
    return false;
  }
  settle(+1);
  found_ = hit && key_matches(key, opts);
  if (!found_ && !opts.near && !eof_) {
    // Only hidden records have the key: not found, at the end as a failed seek leaves it.
    indexes_->go_bottom();
    if (!indexes_->eof()) indexes_->skip(1);
    take_flags();
  }
  return found_;
}

WorkArea::Saved WorkArea::save() const {
  Saved s;
  s.order = indexes_->order_name();
  s.descending = indexes_->order_descending();
  s.recno = eof_ ? 0 : table_->recno();
  return s;
}

void WorkArea::restore(const Saved& saved) {
  if (saved.order.empty()) indexes_->set_natural_order();
  else if (saved.order.find('/') != std::string::npos) indexes_->set_order_file(saved.order);
  else indexes_->set_order(saved.order);
  indexes_->set_descending(saved.descending);
  if (saved.recno == 0 || saved.recno > table_->record_count()) {
    indexes_->go_bottom();
    if (!indexes_->eof()) indexes_->skip(1);
  } else {
    indexes_->go_to(saved.recno);
  }
  take_flags();
}

}  // namespace runtime::workarea
