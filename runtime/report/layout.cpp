#include "runtime/report/layout.h"

#include <QTemporaryDir>

#include <algorithm>

#include "runtime/disk/host_path.h"
#include "runtime/disk/replace_file.h"
#include "runtime/error/runtime_error.h"
#include "runtime/expr/text.h"
#include "runtime/report/layout_fields.h"

namespace runtime::report {

namespace {

// The memo file of a layout: .frx -> .frt, .lbx -> .lbt, in the letter case of the layout's
// extension (old installations hold upper-case names).
std::string memo_path_of(const std::string& path) {
  std::string ext = disk::extension_of(path);
  std::string memo = ext.empty() ? ".frt" : ext.substr(0, ext.size() - 1) + "t";
  if (!ext.empty() && ext.back() == 'X') memo.back() = 'T';
  return disk::replace_extension(path, memo);
}

bool label_path(const std::string& path) {
  return zarn::expr::upper_1250(disk::extension_of(path)) == ".LBX";
}

// The table engine names a memo file after its table (.fpt), so the pair is read and written
// as a staged copy under those names in a directory of its own.
struct Stage {
  QTemporaryDir dir;
  std::string table() const { return dir.path().toStdString() + "/layout.dbf"; }
  std::string memo() const { return dir.path().toStdString() + "/layout.fpt"; }
};

const dbf::Value kBlank;

}  // namespace

std::string unquote(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  size_t e = text.find_last_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::string_view t = text.substr(b, e - b + 1);
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
    return std::string(t.substr(1, t.size() - 2));
  return std::string(text);
}

std::string quote(std::string_view text) {
  char q = text.find('"') == std::string_view::npos ? '"' : '\'';
  return q + std::string(text) + q;
}

Layout Layout::create_new(bool label) {
  Layout layout;
  layout.label_ = label;
  for (const LayoutField& f : kLayoutFields)
    layout.fields_.push_back({std::string(f.name), f.type, f.type == 'M' ? 0 : f.width, f.decimals});
  size_t header = layout.add_record();
  layout.set_text(header, "PLATFORM", "WINDOWS");
  layout.set_number(header, "OBJTYPE", static_cast<int>(ObjectType::kHeader));
  layout.set_number(header, "OBJCODE", kHeaderObjCode);
  layout.set_number(header, "VPOS", 1);
  return layout;
}

Layout Layout::read(const std::string& path) {
  if (!disk::path_exists(path)) throw RuntimeError(error::kFileNotFound, path, path);
  Layout layout;
  layout.path_ = path;
  layout.label_ = label_path(path);
  Stage stage;
  disk::copy_file(path, stage.table());
  std::string memo = memo_path_of(path);
  if (disk::path_exists(memo)) disk::copy_file(memo, stage.memo());
  try {
    auto table = dbf::Table::open(stage.table(), {.exclusive = true, .read_only = true});
    layout.fields_ = table->structure();
    layout.type_byte_ = table->type_byte();
    layout.code_page_ = table->code_page();
    uint32_t count = table->record_count();
    for (uint32_t r = 1; r <= count; ++r) {
      table->go_to(r);
      LayoutRecord record;
      record.deleted = table->deleted();
      for (int i = 0; i < table->field_count(); ++i)
        if (!table->field(i).system()) record.values.push_back(table->value(i));
      layout.records_.push_back(std::move(record));
    }
  } catch (const RuntimeError& e) {
    // Say which layout: the staged copy's name means nothing to the user.
    throw RuntimeError(e.number(), path + ": " + e.detail(), e.number() == error::kMemoInvalid ? memo : e.name());
  }
  return layout;
}

void Layout::write(const std::string& path) const {
  Stage stage;
  {
    auto table = dbf::Table::create(stage.table(), fields_, {.type_byte = type_byte_, .code_page = code_page_});
    for (const LayoutRecord& record : records_) {
      table->append(record.values);
      if (record.deleted) table->mark_deleted();
    }
    table->close();
  }
  disk::copy_file(stage.table(), path);
  if (disk::path_exists(stage.memo())) disk::copy_file(stage.memo(), memo_path_of(path));
}

std::string Layout::name() const {
  size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

int Layout::field_index(std::string_view name) const {
  std::string upper = zarn::expr::upper_1250(name);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (zarn::expr::upper_1250(fields_[i].name) == upper) return static_cast<int>(i);
  return -1;
}

const dbf::Value& Layout::value(size_t record, std::string_view field) const {
  int i = field_index(field);
  if (i < 0 || record >= records_.size()) return kBlank;
  return records_[record].values[static_cast<size_t>(i)];
}

std::string Layout::text(size_t record, std::string_view field) const {
  const dbf::Value& v = value(record, field);
  if (v.kind() != dbf::Value::Kind::kText) return {};
  std::string t = v.as_text();
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

double Layout::number(size_t record, std::string_view field) const {
  const dbf::Value& v = value(record, field);
  return v.kind() == dbf::Value::Kind::kNumber ? v.as_number() : 0.0;
}

bool Layout::logical(size_t record, std::string_view field) const {
  const dbf::Value& v = value(record, field);
  return v.kind() == dbf::Value::Kind::kLogical && v.as_logical();
}

void Layout::set(size_t record, std::string_view field, dbf::Value value) {
  int i = field_index(field);
  if (i < 0) throw RuntimeError(error::kVariableNotFound, path_ + ": field " + std::string(field), std::string(field));
  records_.at(record).values[static_cast<size_t>(i)] = std::move(value);
}

void Layout::set_text(size_t record, std::string_view field, std::string value) {
  set(record, field, dbf::Value::text(std::move(value)));
}
void Layout::set_number(size_t record, std::string_view field, double value) {
  set(record, field, dbf::Value::number(value));
}
void Layout::set_logical(size_t record, std::string_view field, bool value) {
  set(record, field, dbf::Value::logical(value));
}

size_t Layout::add_record() { return insert_record(records_.size()); }

size_t Layout::insert_record(size_t before) {
  LayoutRecord record;
  record.values.resize(fields_.size());
  before = std::min(before, records_.size());
  records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(before), std::move(record));
  return before;
}

void Layout::remove_record(size_t record) {
  if (record < records_.size()) records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(record));
}

}  // namespace runtime::report
