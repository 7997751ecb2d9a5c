#include "shell/forms/text_check.h"

#include <set>

#include "runtime/expr/text.h"
#include "runtime/ui/bound_source.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/core/run_context.h"
#include "shell/forms/control_base.h"
#include "shell/util/text.h"

namespace zarn::forms {
namespace {

// The answer variables of the live yes/no fields: two fields on a.b and c.b would otherwise
// share b_text_, one overwriting the other's answer and the first destroyed releasing it.
std::set<std::string>& live_names() {
  static std::set<std::string> names;
  return names;
}

std::string clean(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '(' || c == ')' || c == ' ') continue;
    out += c == ',' ? '_' : c;
  }
  return out;
}

std::string distinct_name(const std::string& bound, const std::string& derived) {
  std::string key = expr::upper_1250(derived);
  if (!live_names().count(key)) return derived;
  // The whole bound name tells the fields apart: a.b -> a_b_text_.
  std::string full = clean(bound);
  for (char& c : full)
    if (c == '.' || c == '-' || c == '>') c = '_';
  std::string name = full + "_text_";
  for (int n = 2; live_names().count(expr::upper_1250(name)); ++n) name = full + "_" + std::to_string(n) + "_text_";
  return name;
}

}  // namespace

std::string text_check_name(std::string_view bound) {
  size_t dot = bound.rfind('.');
  std::string_view last = dot == std::string_view::npos ? bound : bound.substr(dot + 1);
  return clean(last) + "_text_";
}

TextCheck::TextCheck(QWidget* parent, const std::string& bound, const std::string& top,
                     const std::optional<std::string>& initial)
    : Textear(parent, "!") {
  answer_ = distinct_name(bound, text_check_name(bound));
  live_names().insert(expr::upper_1250(answer_));
  if (!top.empty()) move(x(), std::atoi(top.c_str()));
  bool yes = false;
  if (initial) {
    yes = expr::upper_1250(*initial) == ".T.";
  } else {
    expr::Value v = ui::BoundSource::parse(bound).read(core::run_context());
    yes = v.type == expr::Type::kLogical && v.logical;
  }
  vars().set(answer_, expr::Value::character(yes ? "A" : "N"));
  control_->comment = bound;
  control_->set_source(answer_);
  control_->status_text = ui::qs(t1250("... možno zadať odpoveď \"A\"-áno alebo \"N\"-nie; <F1> - mení hodnotu"));
  setFixedWidth(static_cast<int>(layout_metric("sirka_tbc", 14)) + 12);
  control_->valid = [this] {
    std::string answer = ui::to1250(text());
    if (answer != "A" && answer != "N") {
      ui::wait_window(ui::rejected_note(ui::qs(t1250("povolená odpoveď je len \"A\" alebo \"N\""))));
      return false;
    }
    return ui::BoundSource::parse(control_->comment).write(core::run_context(), expr::Value::boolean(answer == "A"));
  };
  control_->double_click = [this] { flip(); };
}

TextCheck::~TextCheck() {
  live_names().erase(expr::upper_1250(answer_));
  vars().release(answer_);
}

void TextCheck::flip() {
  control_->set_value(expr::Value::character(ui::to1250(text()) == "A" ? "N" : "A"));
}

}  // namespace zarn::forms
