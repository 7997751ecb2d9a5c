// The numeric key codes that forms test ("the last key was 5") and the Qt keys they stand for.
#pragma once

#include <QKeyCombination>
#include <optional>

namespace zarn::ui {

// The code of a key press, nothing for a key without one.
std::optional<int> key_code(QKeyCombination key);
// The key a code stands for; nothing for a code of no key in the table.
std::optional<QKeyCombination> code_key(int code);

// Codes named by the forms.
inline constexpr int kKeyUp = 5, kKeyDown = 24, kKeyRight = 4, kKeyLeft = 19, kKeyPgDn = 3,
                     kKeyPgUp = 18, kKeyEsc = 27, kKeyEnter = 13, kKeyTab = 9, kKeyBacktab = 15,
                     kKeySpace = 32, kKeyHome = 1, kKeyEnd = 6, kKeyCtrlF1 = 94;

// The code of the last key press that reached any widget of the program (0 before the first).
int last_key();
void note_key(QKeyCombination key);

}  // namespace zarn::ui
