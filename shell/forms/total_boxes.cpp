#include "shell/forms/total_boxes.h"

#include "runtime/ui/fonts.h"
#include "shell/forms/control_base.h"

namespace zarn::forms {

TotalBox::TotalBox(const QColor& disabled_background, QWidget* parent) : MaskEdit(parent) {
  set_mask("999999999999.99");
  setFont(ui::run_font("Arial", 8));
  setReadOnly(true);
  setAlignment(Qt::AlignRight);
  control_ = attach(this, {[this] { return value(); }, [this](const expr::Value& v) { set_value(v); }},
                    {Surface::kField, {kTotalBlue, kWhite}, {kTotalBlue, disabled_background}});
  set_value(expr::Value::numeric(0));
  setEnabled(false);
}

void TotalBox::set_total(double v) { control_->set_value(expr::Value::numeric(v)); }

Textinvt::Textinvt(QWidget* parent) : TotalBox(kGrey, parent) {}
Textinvti::Textinvti(QWidget* parent) : TotalBox(kGreen, parent) {}
Textinvtp::Textinvtp(QWidget* parent) : TotalBox(kGreen, parent) {}

}  // namespace zarn::forms
