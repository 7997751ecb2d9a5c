#include "shell/dialogs/calc_engine.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zarn::dialogs {
namespace {

// More digits than a double keeps would show digits that are not there.
constexpr std::size_t kMaxDigits = 15;
constexpr std::string_view kKeys = "+-*/=\r,.QRNASZ\b";

}  // namespace

bool CalcEngine::key(char c) {
  const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool was_clear = last_clear_;
  last_clear_ = false;
  if (k == 'C') {
    last_clear_ = !was_clear;
    if (was_clear) {
      acc_ = 0;
      pending_ = Op::kNone;
      operand_ = false;
    }
    clear();
    return true;
  }
  // While an error is shown only C works; the other keys are taken and do nothing.
  if (error_) return k != 0 && (std::isdigit(static_cast<unsigned char>(k)) || kKeys.find(k) != std::string_view::npos);
  switch (k) {
    case ',':
    case '.': mark(); return true;
    case '+':
    case '-':
    case '*':
    case '/': operation(static_cast<Op>(k)); return true;
    case '=':
    case '\r': equals(); return true;
    case '\b': backspace(); return true;
    case 'Q': {
      const double v = value();
      if (v < 0) error_ = true;
      else show(std::sqrt(v));
      operand_ = true;
      return true;
    }
    case 'R': show(memory_); operand_ = true; return true;
    case 'N':
      if (typing_) negative_ = !negative_;
      else show(-value());
      operand_ = true;
      return true;
    case 'A': memory_ += value(); show(value()); return true;
    case 'S': memory_ -= value(); show(value()); return true;
    case 'Z': memory_ = 0; return true;
    default: break;
  }
  if (std::isdigit(static_cast<unsigned char>(k))) {
    digit(k);
    return true;
  }
  return false;
}

void CalcEngine::load(double v) {
  *this = CalcEngine{};
  show(v);
  operand_ = true;
}

double CalcEngine::value() const {
  if (error_) return 0;
  if (!typing_) return shown_;
  const double v = entry_.empty() ? 0 : std::strtod(entry_.c_str(), nullptr);
  return negative_ ? -v : v;
}

std::optional<double> CalcEngine::result() {
  if (error_) return std::nullopt;
  equals();
  if (error_) return std::nullopt;
  return value();
}

std::string CalcEngine::display() const {
  if (error_) return "E";
  std::string text;
  if (typing_) {
    text = entry_.empty() ? "0" : entry_;
    if (text.front() == '.') text.insert(text.begin(), '0');
    if (negative_) text.insert(text.begin(), '-');
  } else {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", shown_ == 0 ? 0.0 : shown_);  // no "-0"
    text = buf;
  }
  for (char& ch : text)
    if (ch == '.') ch = ',';
  return text;
}

void CalcEngine::digit(char d) {
  if (!typing_) {
    entry_.clear();
    negative_ = false;
    typing_ = true;
  }
  std::size_t digits = 0;
  for (char ch : entry_) digits += ch != '.';
  if (digits >= kMaxDigits) return;
  if (entry_ == "0") entry_.clear();
  entry_ += d;
  operand_ = true;
}

void CalcEngine::mark() {
  if (!typing_) {
    entry_.clear();
    negative_ = false;
    typing_ = true;
  }
  if (entry_.find('.') == std::string::npos) entry_ += '.';
  operand_ = true;
}

void CalcEngine::backspace() {
  if (typing_ && !entry_.empty()) entry_.pop_back();
}

void CalcEngine::operation(Op op) {
  if (pending_ == Op::kNone) acc_ = value();
  else if (operand_) apply();
  if (error_) return;
  show(acc_);
  pending_ = op;
  operand_ = false;
}

void CalcEngine::equals() {
  if (pending_ != Op::kNone && operand_) apply();
  if (error_) return;
  show(pending_ != Op::kNone ? acc_ : value());
  pending_ = Op::kNone;
  operand_ = false;
}

void CalcEngine::clear() {
  error_ = false;
  show(0);
  operand_ = false;
}

void CalcEngine::show(double v) {
  if (!std::isfinite(v)) {
    error_ = true;
    return;
  }
  shown_ = v;
  typing_ = false;
  entry_.clear();
  negative_ = false;
}

void CalcEngine::apply() {
  const double b = value();
  switch (pending_) {
    case Op::kAdd: acc_ += b; break;
    case Op::kSub: acc_ -= b; break;
    case Op::kMul: acc_ *= b; break;
    case Op::kDiv:
      if (b == 0) {
        error_ = true;
        return;
      }
      acc_ /= b;
      break;
    case Op::kNone: acc_ = b; break;
  }
  if (!std::isfinite(acc_)) error_ = true;
}

}  // namespace zarn::dialogs
