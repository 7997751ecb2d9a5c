// mess_box: the one dialog for every message and question of the shell and
// of the module applications. Texts are code page 1250. The answer is the
// number of the pressed button: "O.K." 1, "Zrušiť" 2, "Abort" 3, "Opäť" 4,
// "Ignor" 5, "Áno" 6, "Nie" 7.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zarn {

// The ninth argument: bold flags, one letter per line ("A" bold), or the
// number of the line a separator is drawn under.
struct Zvyr {
  Zvyr(std::string flags) : value(std::move(flags)) {}
  Zvyr(const char* flags) : value(std::string(flags)) {}
  Zvyr(int separator) : value(separator) {}
  std::variant<std::string, int> value;
};

int mess_box(const std::string& mess1, const std::string& mess2, const std::string& mess3,
             const std::string& mess4, const std::string& mess5, const std::string& mess6, int kod_mb,
             const std::string& capt);
int mess_box(const std::string& mess1, const std::string& mess2, const std::string& mess3,
             const std::string& mess4, const std::string& mess5, const std::string& mess6, int kod_mb,
             const std::string& capt, const Zvyr& zvyr);
// Lines 7 and 8 are taken only in this form, with ten or more arguments.
int mess_box(const std::string& mess1, const std::string& mess2, const std::string& mess3,
             const std::string& mess4, const std::string& mess5, const std::string& mess6, int kod_mb,
             const std::string& capt, const Zvyr& zvyr, const std::string& mess7y,
             const std::string& mess8y = {});

// One call as the box received it.
struct MessBoxCall {
  std::array<std::string, 8> lines;
  int code = 0;
  std::string title;
  std::string bold;   // the flags; six blanks when none were given
  int separator = 0;  // 0: none
};

// The box's code split into its three fields.
struct MessBoxCode {
  int buttons = 0;
  int icon = 0;
  int default_button = 0;
  static MessBoxCode split(int kod_mb);
};

// Tests of the box's callers: a queued answer is returned by the next box
// without showing it. While a test has recording on, every call, shown or
// answered, is kept; it is off otherwise, so that a working day's boxes are
// not collected for nothing.
class MessBoxSeam {
 public:
  static void answer_next(int answer);
  static void record(bool on);
  static const std::vector<MessBoxCall>& calls();
  // Clears the queued answers and the recorded calls; recording stays as it is.
  static void reset();
};

namespace dialogs {

// Programs without a user (zarnadm): boxes are not shown but answered by ZARN_ANSWERS (or
// ui::set_scripted_answers) and then by their default button, and `report` is told of each box
// with its answer. An empty function shows boxes again.
void set_unattended(std::function<void(const MessBoxCall& call, int answer)> report);

}  // namespace dialogs
}  // namespace zarn
