#include "runtime/ui/key_codes.h"

#include <array>

namespace zarn::ui {
namespace {

struct KeyCode {
  int code;
  QKeyCombination key;
};

// Codes of the keyboard reader of the run time (its INKEY numbers).
constexpr std::array<KeyCode, 14> kCodes{{
    {kKeyHome, Qt::Key_Home},
    {kKeyPgDn, Qt::Key_PageDown},
    {kKeyRight, Qt::Key_Right},
    {kKeyUp, Qt::Key_Up},
    {kKeyEnd, Qt::Key_End},
    {kKeyTab, Qt::Key_Tab},
    {kKeyEnter, Qt::Key_Return},
    {kKeyBacktab, QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab)},
    {kKeyPgUp, Qt::Key_PageUp},
    {kKeyLeft, Qt::Key_Left},
    {kKeyDown, Qt::Key_Down},
    {kKeyEsc, Qt::Key_Escape},
    {kKeySpace, Qt::Key_Space},
    {kKeyCtrlF1, QKeyCombination(Qt::ControlModifier, Qt::Key_F1)},
}};

int g_last_key = 0;

}  // namespace

std::optional<int> key_code(QKeyCombination key) {
  Qt::Key k = key.key();
  Qt::KeyboardModifiers mods = key.keyboardModifiers() & ~Qt::KeypadModifier;
  if (k == Qt::Key_Enter) k = Qt::Key_Return;
  // Shift+Tab arrives as Backtab with or without the Shift it was typed with.
  if (k == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
  for (const KeyCode& c : kCodes)
    if (c.key.key() == k && c.key.keyboardModifiers() == mods) return c.code;
  return std::nullopt;
}

std::optional<QKeyCombination> code_key(int code) {
  for (const KeyCode& c : kCodes)
    if (c.code == code) return c.key;
  return std::nullopt;
}

int last_key() { return g_last_key; }

void note_key(QKeyCombination key) {
  if (auto code = key_code(key))
    g_last_key = *code;
  else if (key.key() >= Qt::Key_Space && key.key() <= Qt::Key_AsciiTilde)
    g_last_key = static_cast<int>(key.key());
  else
    g_last_key = 0;
}

}  // namespace zarn::ui
