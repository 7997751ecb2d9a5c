// The desk calculator behind F10: a register, one pending operation, a memory. It executes as
// a pocket calculator does: 2 * 3 + 4 = gives 10, an operation applies when the next one is
// pressed or when the result is asked for.
#pragma once

#include <optional>
#include <string>

namespace zarn::dialogs {

class CalcEngine {
 public:
  // One key as the user types it: digits, "," or "." (decimal mark), + - * /, "=" or "\r",
  // Q square root, R memory recall, N change of sign, A M+, S M-, Z MC, C clear entry (a second
  // C in a row clears the result), "\b" deletes the last digit typed. Letters in either case.
  // False for a key the calculator does not take.
  bool key(char c);

  // The register becomes this value, as if it had just been recalled; nothing is pending.
  void load(double value);

  // The register as shown.
  double value() const;
  // Completes a pending operation and returns the register; nothing while an error is shown
  // (division by zero, square root of a negative number, overflow).
  std::optional<double> result();

  bool error() const { return error_; }
  double memory() const { return memory_; }
  // "12,5", "-0,25", "E" after an error; a number being typed shows as typed ("3,").
  std::string display() const;

 private:
  enum class Op : char { kNone = 0, kAdd = '+', kSub = '-', kMul = '*', kDiv = '/' };

  void digit(char d);
  void mark();
  void backspace();
  void operation(Op op);
  void equals();
  void clear();
  // The register takes a computed value and the typed number ends.
  void show(double v);
  void apply();

  double acc_ = 0;    // the left operand of the pending operation
  Op pending_ = Op::kNone;
  double shown_ = 0;  // the register while no number is being typed
  std::string entry_;  // digits and at most one "." while a number is being typed
  bool typing_ = false;
  bool negative_ = false;  // sign of the number being typed
  bool operand_ = false;   // the register holds a new operand since the last operation key
  bool last_clear_ = false;
  bool error_ = false;
  double memory_ = 0;
};

}  // namespace zarn::dialogs
