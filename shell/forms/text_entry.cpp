#include "shell/forms/text_entry.h"

#include <QScrollBar>

#include "runtime/ui/fonts.h"
#include "runtime/ui/key_codes.h"
#include "runtime/ui/qt_text.h"
#include "shell/core/session.h"
#include "shell/forms/control_base.h"
#include "shell/util/dates.h"
#include "shell/util/variables.h"

namespace zarn::forms {
namespace {

constexpr const char* kDateMask = "99.99.9999";
constexpr std::string_view kCozadane = "cozadane";
constexpr std::string_view kDlzkaroku = "dlzkaroku";

const ControlColours kTextColours{Surface::kField, {kBlack, kWhite}, {kBlack, kLightYellow}};

std::string trimmed(std::string s) {
  size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The first year of the two-digit-year window, zarn(9); 0 when the session has none.
int first_year() {
  auto* z = vars().find(kZarn);
  if (!z || !z->is_array || z->size() < 9) return 0;
  const expr::Value& v = z->elements[8];
  return v.type == expr::Type::kNumeric ? static_cast<int>(v.number) : 0;
}

}  // namespace

Textear::Textear(QWidget* parent, const std::string& mask) : MaskEdit(parent) {
  setFont(ui::run_font("Arial", 10));
  control_ = attach(this, {[this] { return value(); }, [this](const expr::Value& v) { set_value(v); }},
                    kTextColours);
  control_->double_click = nic;
  control_->right_click = nic;
  control_->middle_click = nic;
  connect(this, &MaskEdit::edited, control_, &ui::BoundControl::changed_by_user);
  set_input_mask(mask);
}

void Textear::set_input_mask(const std::string& mask) {
  set_mask(mask);
  setProperty("zarn_select_on_entry", !mask.empty() && mask[0] == '9' && mask != kDateMask);
}

Textearx::Textearx(QWidget* parent, const std::string& mask) : Textear(parent, mask) {
  chain(control_->got_focus, [this] {
    vars().set(kCozadane, expr::Value::boolean(true));
    const std::string& m = this->mask();
    set_first_key_replace(m.size() > 1 && (m[0] == '!' || m[0] == 'X'));
  });
  connect(this, &MaskEdit::edited, this, [] {
    if (vars().defined(kCozadane)) vars().set(kCozadane, expr::Value::boolean(false));
  });
  chain(control_->lost_focus, [this] {
    set_first_key_replace(false);
    vars().release(kCozadane);
  });
}

TDatum::TDatum(QWidget* parent) : Textear(parent, kDateMask) {
  control_->key_press = [this](QKeyCombination key, const QString&) {
    vars().set(kDlzkaroku, expr::Value::numeric(static_cast<double>(trimmed(ui::to1250(text())).size())));
    if (key.key() == Qt::Key_Space && key.keyboardModifiers() == Qt::NoModifier) {
      setSelection(6, 4);
      return true;
    }
    return false;
  };
  control_->valid = [this] {
    auto len = zarn::number(vars(), kDlzkaroku);
    expr::Value v = value();
    if (len && *len < 10 && v.type == expr::Type::kDate && first_year() > 0) {
      int64_t day = v.stamp;
      r_20_correct(day, first_year());
      control_->set_value(expr::Value::date(day));
    }
    vars().release(kDlzkaroku);
    return true;
  };
}

Editmemo::Editmemo(QWidget* parent) : QPlainTextEdit(parent) {
  setFont(ui::run_font("Arial", 10));
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  control_ = attach(this,
                    {[this] { return expr::Value::character(ui::to1250(toPlainText().replace('\n', "\r\n"))); },
                     [this](const expr::Value& v) { setPlainText(ui::qs(v.text).replace("\r\n", "\n")); }},
                    kTextColours);
  connect(this, &QPlainTextEdit::textChanged, control_, &ui::BoundControl::changed_by_user);
  // Enter types a line break here instead of moving on.
  control_->key_press = [this](QKeyCombination key, const QString&) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
      insertPlainText("\n");
      return true;
    }
    return false;
  };
}

}  // namespace zarn::forms
