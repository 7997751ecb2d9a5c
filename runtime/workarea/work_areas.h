// The numbered work areas of a session. Tables are opened by alias into the selected area;
// one area is current, and the one current before it is remembered. Expressions read the
// current area's fields unqualified and any open area's as alias.field or alias->field.
//
//   WorkAreas areas(&run_context);
//   areas.use("/data/faktury.dbf");                 // area 1, alias FAKTURY
//   areas.select(0);                                // the lowest free area
//   areas.use("/data/faktury.dbf", {.alias = "F2"}); // the same file a second time
//   areas.select("faktury");
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/expr/context.h"
#include "runtime/expr/record_source.h"
#include "runtime/workarea/work_area.h"

namespace runtime::workarea {

struct UseOptions {
  std::string alias;  // "" for the file's name without its extension
  bool exclusive = true;
  bool read_only = false;
  // Character fields read and written without code page conversion for this open.
  std::vector<std::string> raw_fields = {};
};

class WorkAreas : public zarn::expr::WorkAreas {
 public:
  static constexpr int kMaxAreas = 32767;

  // base: settings, variables and functions for filters and index keys (its areas are these).
  explicit WorkAreas(const zarn::expr::Context* base = nullptr);
  // The work areas of a run: they evaluate in `run` itself, whose areas they become, so that a
  // setting changed in the run later holds for filters and keys too.
  explicit WorkAreas(zarn::expr::Context& run);
  ~WorkAreas() override;
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // Opens the table in the selected area, closing what that area held. Error 24 when another
  // area has the alias; the structural index opens with the table.
  WorkArea& use(const std::string& path, const UseOptions& options = {});
  // Selects area number (1 .. kMaxAreas; 0: the lowest free one) or the area of an alias
  // (error 13 when no area has it).
  void select(int number);
  void select(std::string_view alias);
  // Selects the area that was current before the last selection.
  void select_previous();
  int selected() const { return selected_; }
  int previous() const { return previous_; }
  int lowest_free() const;

  // The selected area's table; error 52 when it holds none.
  WorkArea& current_area();
  WorkArea* find(std::string_view alias);
  WorkArea* find(int number);
  bool used(std::string_view alias) { return find(alias) != nullptr; }
  bool used(int number) { return find(number) != nullptr; }

  void close();  // the selected area
  void close(std::string_view alias);
  void close_all();  // every area; area 1 becomes current

  // The context expressions of this session evaluate in: the base with these work areas.
  zarn::expr::Context& context() { return *ctx_; }
  // Evaluates with area number current for the time of fn (a filter reads its own area).
  template <class F>
  auto in_area(int number, F&& fn) {
    struct Back {
      WorkAreas& a;
      int was;
      ~Back() { a.selected_ = was; }
    } back{*this, selected_};
    selected_ = number;
    return fn();
  }

  // The expression language's view.
  zarn::expr::RecordSource* current() override;
  zarn::expr::RecordSource* area(std::string_view upper_alias) override;
  zarn::expr::RecordSource* area(int number) override;

 private:
  class Slot;
  Slot& slot(int number);
  void close_area(int number);

  zarn::expr::Context own_;  // a copy of the base, unless the areas work in a run's context
  zarn::expr::Context* ctx_ = &own_;
  std::map<int, std::unique_ptr<Slot>> slots_;  // kept once made: expressions bind to them
  int selected_ = 1;
  int previous_ = 1;
};

std::string upper_alias(std::string_view text);

}  // namespace runtime::workarea
