#include "runtime/workarea/work_areas.h"

#include <cctype>

#include "runtime/error/runtime_error.h"
#include "runtime/expr/table_source.h"

namespace runtime::workarea {

std::string upper_alias(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  std::string out(first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1));
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

namespace {

std::string alias_of_path(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
  return upper_alias(base.substr(0, base.find('.')));
}

}  // namespace

// An area as expressions see it. The slot of a number outlives the tables opened in it, so an
// expression bound to it notices a new table by the layout version, never by a reused address.
class WorkAreas::Slot : public zarn::expr::RecordSource {
 public:
  std::unique_ptr<WorkArea> area;

  void attach(std::unique_ptr<WorkArea> a) {
    fields_ = std::make_unique<zarn::expr::TableSource>(a->table());
    area = std::move(a);
    layout_changed();
  }
  void detach() {
    fields_.reset();
    area.reset();
    layout_changed();
  }

  int field_slot(std::string_view upper_name) const override {
    return fields_ ? fields_->field_slot(upper_name) : -1;
  }
  void read_field(int slot, zarn::expr::Value& out) const override { fields_->read_field(slot, out); }
  // A new table in the area changes the layout, so no test outlives the table it reads.
  std::unique_ptr<zarn::expr::FieldTest> field_test(int slot, zarn::expr::Relation relation,
                                                    const zarn::expr::Value& constant,
                                                    bool constant_first) const override {
    return fields_ ? fields_->field_test(slot, relation, constant, constant_first) : nullptr;
  }
  bool deleted() const override { return fields_ && fields_->deleted(); }
  int64_t recno() const override { return area ? area->recno() : 0; }
  int64_t reccount() const override { return area ? area->table().record_count() : 0; }
  bool eof() const override { return !area || area->eof(); }
  bool bof() const override { return !area || area->bof(); }
  bool found() const override { return area && area->found(); }

 private:
  std::unique_ptr<zarn::expr::TableSource> fields_;
};

WorkAreas::WorkAreas(const zarn::expr::Context* base) {
  if (base) own_ = *base;
  own_.areas = this;
}

WorkAreas::WorkAreas(zarn::expr::Context& run) : ctx_(&run) { run.areas = this; }

WorkAreas::~WorkAreas() { close_all(); }

WorkAreas::Slot& WorkAreas::slot(int number) {
  auto& s = slots_[number];
  if (!s) s = std::make_unique<Slot>();
  return *s;
}

WorkArea& WorkAreas::use(const std::string& path, const UseOptions& options) {
  std::string alias = upper_alias(options.alias.empty() ? alias_of_path(path) : options.alias);
  if (alias.empty()) throw RuntimeError(error::kInvalidArgument, "no alias for " + path);
  if (WorkArea* other = find(alias); other && other->number() != selected_)
    throw RuntimeError(error::kAliasInUse, "area " + std::to_string(other->number()), alias);
  close_area(selected_);
  // The area's indexes take up the upkeep at once (work_area.cpp), so that their keys are
  // evaluated with this session's functions and settings.
  dbf::OpenOptions open;
  open.exclusive = options.exclusive;
  open.read_only = options.read_only;
  open.raw_fields = options.raw_fields;
  open.index_upkeep = false;
  auto table = dbf::Table::open(path, open);
  Slot& s = slot(selected_);
  s.attach(std::make_unique<WorkArea>(*this, selected_, alias, std::move(table), ctx_));
  return *s.area;
}

void WorkAreas::select(int number) {
  if (number == 0) number = lowest_free();
  if (number < 1 || number > kMaxAreas)
    throw RuntimeError(error::kInvalidArgument, "work area " + std::to_string(number));
  if (number != selected_) previous_ = selected_;
  selected_ = number;
}

void WorkAreas::select(std::string_view alias) {
  WorkArea* a = find(alias);
  if (!a) throw RuntimeError(error::kAliasNotFound, {}, upper_alias(alias));
  select(a->number());
}

void WorkAreas::select_previous() { select(previous_); }

int WorkAreas::lowest_free() const {
  int n = 1;
  for (const auto& [number, s] : slots_) {
    if (number > n) break;
    if (s->area) n = number + 1;
  }
  if (n > kMaxAreas) throw RuntimeError(error::kInvalidArgument, "every work area is in use");
  return n;
}

WorkArea& WorkAreas::current_area() {
  WorkArea* a = find(selected_);
  if (!a) throw RuntimeError(error::kNoTableInArea, "work area " + std::to_string(selected_));
  return *a;
}

WorkArea* WorkAreas::find(std::string_view alias) {
  std::string upper = upper_alias(alias);
  for (auto& [number, s] : slots_)
    if (s->area && s->area->alias() == upper) return s->area.get();
  return nullptr;
}

WorkArea* WorkAreas::find(int number) {
  auto it = slots_.find(number);
  return it == slots_.end() ? nullptr : it->second->area.get();
}

void WorkAreas::close_area(int number) {
  auto it = slots_.find(number);
  if (it != slots_.end()) it->second->detach();
}

void WorkAreas::close() { close_area(selected_); }

void WorkAreas::close(std::string_view alias) {
  if (WorkArea* a = find(alias)) close_area(a->number());
}

void WorkAreas::close_all() {
  for (auto& [number, s] : slots_) s->detach();
  selected_ = previous_ = 1;
}

zarn::expr::RecordSource* WorkAreas::current() { return area(selected_); }

zarn::expr::RecordSource* WorkAreas::area(std::string_view upper_alias) {
  WorkArea* a = find(upper_alias);
  return a ? slots_[a->number()].get() : nullptr;
}

zarn::expr::RecordSource* WorkAreas::area(int number) {
  auto it = slots_.find(number);
  return it != slots_.end() && it->second->area ? it->second.get() : nullptr;
}

}  // namespace runtime::workarea
