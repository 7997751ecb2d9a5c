#include "shell/forms/spinners.h"

#include <QEvent>
#include <QLineEdit>
#include <algorithm>

#include "runtime/ui/fonts.h"
#include "runtime/ui/qt_text.h"
#include "runtime/ui/wait_window.h"
#include "shell/forms/control_base.h"
#include "shell/util/text.h"

namespace zarn::forms {

Textspn::Textspn(QWidget* parent) : Spinner(parent) {
  setFont(ui::run_font("Arial", 10));
  setSingleStep(1);
  control_ = attach(this,
                    {[this] { return expr::Value::numeric(value()); },
                     [this](const expr::Value& v) { setValue(static_cast<int>(v.number)); }},
                    {Surface::kField, {kBlack, kWhite}, {kBlack, kLightYellow}});
  control_->double_click = nic;
  // The clicks land on the text part inside the spinner.
  lineEdit()->installEventFilter(this);
  connect(this, &Spinner::edited, control_, [this] {
    control_->store();
    control_->changed_by_user();
  });
}

bool Textspn::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
    nic();
    return true;
  }
  return Spinner::eventFilter(watched, event);
}

Mesiac::Mesiac(QWidget* parent) : Textspn(parent) {
  // Stepping runs over 0 .. 13, where 0 stands for 12 and 13 for 1.
  set_digits(2);
  set_range(1, 12, Ends::kWrap);
  control_->status_text = ui::qs(t1250("... poradové číslo mesiaca"));
  setFixedWidth(static_cast<int>(2 * layout_metric("sirka_sp", 8) + 32));
  chain(control_->got_focus, [this] { remembered_ = value(); });
  control_->valid = [this] {
    if (!in_range()) {
      ui::wait_window(ui::rejected_note(ui::qs(t1250("nepovolené číslo mesiaca"))));
      setValue(std::clamp(remembered_, 1, 12));
    }
    return true;
  };
}

RokM::RokM(QWidget* parent) : Textspn(parent) {
  set_digits(4);
  set_range(1900, 2100, Ends::kClamp);
  control_->status_text = ui::qs(t1250("... poradové číslo roku"));
  setFixedWidth(static_cast<int>(4 * layout_metric("sirka_sp", 8) + 32));
  control_->valid = [this] {
    setValue(std::clamp(value(), 1900, 2100));
    return true;
  };
}

}  // namespace zarn::forms
