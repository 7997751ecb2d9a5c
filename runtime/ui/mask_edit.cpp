#include "runtime/ui/mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>

#include "runtime/dbf/value.h"
#include "runtime/ui/qt_text.h"

namespace zarn::ui {
namespace {

constexpr const char* kDateMask = "99.99.9999";

bool blank_text(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The decimal point typed into a number: what was typed before it moves to the point, as the
// number will be shown ("77" typed into "999999999.99" stands as "       77."), literals of
// the picture staying where they are.
std::string aligned_to_point(const Picture& picture, std::string s) {
  std::string typed;
  for (int p = 0; p < picture.point(); ++p)
    if (picture.editable(p) && s[static_cast<size_t>(p)] != ' ') typed += s[static_cast<size_t>(p)];
  for (int p = picture.point() - 1; p >= 0; --p) {
    if (!picture.editable(p)) continue;
    s[static_cast<size_t>(p)] = typed.empty() ? ' ' : typed.back();
    if (!typed.empty()) typed.pop_back();
  }
  return s;
}

}  // namespace

std::string date_shown(int64_t jd) {
  if (jd == 0) return "  .  .    ";
  int y = 0, m = 0, d = 0;
  runtime::dbf::civil_date(static_cast<int32_t>(jd), y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
  return buf;
}

std::optional<int64_t> date_from_shown(std::string_view s) {
  std::string digits;
  for (char c : s)
    if (c != '.') digits += c;
  if (blank_text(digits)) return 0;
  auto num = [&](size_t from, size_t len) -> int {
    std::string part = digits.substr(from, len);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    while (!part.empty() && part.front() == ' ') part.erase(0, 1);
    if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(part);
  };
  if (digits.size() < 6) return std::nullopt;
  int d = num(0, 2), m = num(2, 2), y = num(4, digits.size() - 4);
  std::string year = digits.substr(4);
  while (!year.empty() && year.back() == ' ') year.pop_back();
  if (y >= 0 && year.size() <= 2) y += 1900;
  if (d < 0 || m < 0 || y < 0 || !runtime::dbf::valid_civil_date(y, m, d)) return std::nullopt;
  return runtime::dbf::julian_day(y, m, d);
}

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::set_mask(const std::string& mask) {
  picture_ = Picture(mask);
  if (!mask.empty()) setMaxLength(picture_.size());
}

std::string MaskEdit::shown() const { return to1250(text()); }

void MaskEdit::put(const std::string& s, int cursor) {
  setText(qs(s));
  setCursorPosition(cursor);
}

void MaskEdit::set_value(const expr::Value& v) {
  type_ = v.type;
  if (picture_.mask().empty() && type_ == expr::Type::kDate) set_mask(kDateMask);
  std::string s;
  if (picture_.mask().empty()) {
    s = v.type == expr::Type::kCharacter ? v.text : std::string();
  } else if (type_ == expr::Type::kNumeric) {
    s = picture_.shown_number(v.number);
  } else if (type_ == expr::Type::kDate) {
    s = date_shown(v.stamp);
  } else {
    s = picture_.shown_text(v.text);
  }
  put(s, 0);
}

expr::Value MaskEdit::value() const {
  std::string s = shown();
  switch (type_) {
    case expr::Type::kNumeric:
      return expr::Value::numeric(picture_.mask().empty() ? std::strtod(s.c_str(), nullptr)
                                                           : picture_.number(s).value_or(0));
    case expr::Type::kDate: return expr::Value::date(date_from_shown(s).value_or(0));
    default: break;
  }
  if (picture_.mask().empty()) {
    if (width_ > 0) s.resize(static_cast<size_t>(width_), ' ');
    return expr::Value::character(s);
  }
  return expr::Value::character(picture_.stored_text(s));
}

void MaskEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Qt selects the whole text on a Tab into the box; an xBase field starts at its first position.
  QTimer::singleShot(0, this, [this] {
    if (property("zarn_select_on_entry").toBool()) selectAll();
    else setCursorPosition(0);
  });
}

bool MaskEdit::type_char(char c) {
  std::string s = shown();
  if (picture_.mask().empty()) return false;
  if (static_cast<int>(s.size()) < picture_.size()) s.resize(static_cast<size_t>(picture_.size()), ' ');
  int pos = hasSelectedText() ? selectionStart() : cursorPosition();
  if (hasSelectedText()) {
    // Typing over a selection empties it, as a fresh entry into the field.
    std::string b = picture_.blank();
    for (int p = selectionStart(); p < selectionStart() + static_cast<int>(selectedText().size()); ++p)
      if (p < picture_.size()) s[static_cast<size_t>(p)] = b[static_cast<size_t>(p)];
  }
  if (first_key_replace_) {
    first_key_replace_ = false;
    if (picture_.previous_editable(pos - 1) < 0) s = picture_.blank();
  }
  if (type_ == expr::Type::kNumeric && (c == '.' || c == ',') && picture_.point() >= 0) {
    put(aligned_to_point(picture_, s), picture_.point() + 1);
    return true;
  }
  int at = picture_.next_editable(pos);
  if (at < 0) return false;
  auto accepted = picture_.accept(at, c);
  if (!accepted) return false;
  s[static_cast<size_t>(at)] = *accepted;
  int after = picture_.next_editable(at + 1);
  put(s, after < 0 ? picture_.size() : after);
  return true;
}

void MaskEdit::keyPressEvent(QKeyEvent* event) {
  if (picture_.mask().empty()) {
    QString before = text();
    QLineEdit::keyPressEvent(event);
    if (width_ > 0 && text().size() > width_) setText(before);
    if (text() != before) emit edited();
    return;
  }
  QString typed = event->text();
  bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (plain && typed.size() == 1 && typed[0].isPrint()) {
    std::string c = to1250(typed);
    if (type_char(c[0])) emit edited();
    else QApplication::beep();
    return;
  }
  std::string s = shown();
  switch (event->key()) {
    case Qt::Key_Backspace: {
      int at = picture_.previous_editable(cursorPosition() - 1);
      if (at < 0) return;
      s[static_cast<size_t>(at)] = ' ';
      put(s, at);
      emit edited();
      return;
    }
    case Qt::Key_Delete: {
      int at = picture_.next_editable(cursorPosition());
      if (at < 0) return;
      s[static_cast<size_t>(at)] = ' ';
      put(s, at);
      emit edited();
      return;
    }
    default:
      // Movement and the keys of the form; pasting would bypass the mask.
      if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) return;
      QLineEdit::keyPressEvent(event);
  }
}

}  // namespace zarn::ui
