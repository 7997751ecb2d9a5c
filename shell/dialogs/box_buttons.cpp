#include "shell/dialogs/box_buttons.h"

#include "shell/dialogs/mess_box.h"

namespace zarn::dialogs {

std::vector<int> offered_answers(int kod_mb) {
  std::vector<int> answers;
  for (int member : kSets[button_set(MessBoxCode::split(kod_mb).buttons)])
    answers.push_back(kButtons[member - 1].answer);
  return answers;
}

int default_answer(int kod_mb) {
  const MessBoxCode code = MessBoxCode::split(kod_mb);
  const std::vector<int>& members = kSets[button_set(code.buttons)];
  const int count = static_cast<int>(members.size());
  const int def = code.default_button < count ? code.default_button : 0;
  return kButtons[members[static_cast<std::size_t>(def)] - 1].answer;
}

}  // namespace zarn::dialogs
