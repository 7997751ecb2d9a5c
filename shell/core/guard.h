// The statement guard: statements that the error handler may repeat or skip run inside it. A
// run-time error goes to the handler of the run, which decides: run the statement again, go on
// after it, or return to a named frame - the running module's main procedure or the shell's -
// abandoning everything called since. Returning to a frame crosses the modal forms opened since
// it was entered: they are closed, and the key map is again the one the frame was entered with.
//
// Exceptions never pass through Qt's event loop. Code that Qt calls (a button's click, a key's
// command, a timer) runs through `slot`: an unwinding that reaches it closes the forms above its
// frame and ends the slot; each form's run_modal then rethrows it, until the frame is reached.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/error/runtime_error.h"

namespace zarn::core {

struct Decision {
  enum class Action { kRetry, kNext, kUnwind };
  Action action = Action::kNext;
  std::string frame;  // unwind: the frame to return to

  static Decision retry() { return {Action::kRetry, {}}; }
  static Decision next() { return {Action::kNext, {}}; }
  static Decision unwind_to(std::string frame) { return {Action::kUnwind, std::move(frame)}; }
};

class ErrorHandler {
 public:
  virtual ~ErrorHandler() = default;
  // The call chain (call_chain()) still holds the statement's program when this is called.
  virtual Decision handle(const runtime::RuntimeError& error) = 0;
};

// The handler of the run; without one a run-time error goes to the guard's caller unhandled.
void set_error_handler(ErrorHandler* handler);
ErrorHandler* error_handler();

// Runs the statement under the handler's decisions.
void guard(const std::function<void()>& statement);

// The shell's main procedure; a module's is the name in its public ret_name.
inline constexpr std::string_view kShellFrame = "zarn";

// A frame that unwinding returns to. Runs `body` as a level of the call chain named `name`;
// true when it finished, false when an unwinding to this frame ended it. An unwinding names its
// frame; the innermost frame of that name takes it, and a name that no frame has goes to the
// outermost frame.
bool frame(std::string_view name, const std::function<void()>& body);

// Returns to the named frame from code that decided so itself rather than through a guarded
// statement's decision (a report that ends, called directly by a program). Frames are found as
// for Decision::unwind_to.
[[noreturn]] void unwind_to(std::string_view frame);

// Code that Qt calls: a guarded statement that lets no exception out. An unwinding, or an
// exception no handler took, leaves through the forms' loops (runtime/ui/forms.h).
void slot(const std::function<void()>& body);

// Key commands run as slots: called once when the program starts.
void install_slot_guard();

// What carries an unwinding from the guard to its frame. Not a run-time error: no guard on the
// way takes it.
struct Unwinding {
  std::string frame;
  int target = 0;  // the frame's serial number
};

}  // namespace zarn::core
