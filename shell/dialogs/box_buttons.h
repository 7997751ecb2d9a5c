// The buttons of the message box: the seven kinds with their answers, and the sets that the
// first field of the box's code chooses.
#pragma once

#include <array>
#include <vector>

namespace zarn::dialogs {

struct ButtonKind {
  const char* caption;  // UTF-8
  int answer;
};
// c1 .. c7 in member order; the answer of a button is the same in every set.
inline constexpr ButtonKind kButtons[7] = {
    {"O.K.", 1}, {"Zrušiť", 2}, {"Abort", 3}, {"Opäť", 4}, {"Ignor", 5}, {"Áno", 6}, {"Nie", 7},
};

// The button sets, left to right, as member numbers c1 .. c7.
inline const std::vector<int> kSets[7] = {{1}, {1, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7}, {4, 2}, {6, 2}};

// The set of a box's code: codes past the last set show the first.
inline int button_set(int buttons) { return buttons >= 0 && buttons <= 6 ? buttons : 0; }

// The answers a box of this code offers, and the answer of its default button.
std::vector<int> offered_answers(int kod_mb);
int default_answer(int kod_mb);

}  // namespace zarn::dialogs
