// What a control is bound to: a memory variable ("x", "m.x"), an element of an array
// ("m.ucet(1,2)") or a field of a work area ("alias.field", "alias->field").
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/expr/context.h"
#include "runtime/expr/value.h"

namespace runtime::workarea {
class WorkArea;
}

namespace zarn::ui {

class BoundSource {
 public:
  enum class Kind { kNone, kVariable, kElement, kField };

  BoundSource() = default;
  // Throws std::invalid_argument for a text that names none of the three.
  static BoundSource parse(std::string_view name);

  Kind kind() const { return kind_; }
  const std::string& text() const { return text_; }  // as given
  const std::string& name() const { return name_; }  // variable, array or field, upper case
  const std::string& alias() const { return alias_; }
  int row() const { return row_; }
  int column() const { return column_; }

  // Fields read and write the current record of the alias's area; an alias that no area has is
  // run-time error 13, a missing field or variable 12 as expressions give them.
  expr::Value read(expr::Context& ctx) const;
  // False when a field's writer refused the write (the record was not locked).
  bool write(expr::Context& ctx, const expr::Value& value) const;

 private:
  Kind kind_ = Kind::kNone;
  std::string text_, name_, alias_;
  int row_ = 0, column_ = 0;
};

// Every write of a bound control into a field goes through the writer: the shell puts its record
// lock around it. The writer calls `write` only when it may, and reports whether it did.
using FieldWriter =
    std::function<bool(runtime::workarea::WorkArea& area, const std::function<void()>& write)>;
void set_field_writer(FieldWriter writer);
// Without a writer set, the write is done directly.
bool write_field(runtime::workarea::WorkArea& area, const std::function<void()>& write);

}  // namespace zarn::ui
