#include "runtime/ui/key_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace zarn::ui {
namespace {

struct NamedKey {
  const char* name;
  Qt::Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Home", Qt::Key_Home},   {"End", Qt::Key_End},       {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown},
    {"Ins", Qt::Key_Insert},  {"Del", Qt::Key_Delete},    {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape},
    {"Tab", Qt::Key_Tab},     {"Space", Qt::Key_Space},   {"Backspace", Qt::Key_Backspace},
    {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
};

constexpr Qt::KeyboardModifiers kModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

bool iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<Qt::Key> parse_base(std::string_view name) {
  for (const auto& k : kNamedKeys)
    if (iequal(name, k.name)) return k.key;
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<Qt::Key>(c);
  }
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f')) {
    int n = 0;
    for (char c : name.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
  }
  return std::nullopt;
}

// The key a press stands for, with Enter on the keypad and the keypad flag folded away.
QKeyCombination normal(QKeyCombination key) {
  Qt::Key k = key.key();
  if (k == Qt::Key_Enter) k = Qt::Key_Return;
  if (k == Qt::Key_Backtab) k = Qt::Key_Tab;
  return QKeyCombination(key.keyboardModifiers() & kModifiers, k);
}

QKeyCombination parse_or_throw(std::string_view name) {
  const auto key = parse_key(name);
  if (!key) throw std::invalid_argument("unknown key name \"" + std::string(name) + "\"");
  return *key;
}

class StuffedKey : public QEvent {
 public:
  static QEvent::Type type() {
    static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  explicit StuffedKey(QChar ch) : QEvent(type()), ch(ch) {}
  QChar ch;
};

}  // namespace

std::optional<QKeyCombination> parse_key(std::string_view name) {
  Qt::KeyboardModifiers mods;
  for (;;) {
    const auto plus = name.find('+');
    if (plus == std::string_view::npos || plus == 0) break;
    const auto prefix = name.substr(0, plus);
    if (iequal(prefix, "Shift")) mods |= Qt::ShiftModifier;
    else if (iequal(prefix, "Ctrl")) mods |= Qt::ControlModifier;
    else if (iequal(prefix, "Alt")) mods |= Qt::AltModifier;
    else return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  const auto base = parse_base(name);
  if (!base) return std::nullopt;
  return QKeyCombination(mods, *base);
}

std::string key_name(QKeyCombination key) {
  key = normal(key);
  std::string out;
  if (key.keyboardModifiers() & Qt::ControlModifier) out += "Ctrl+";
  if (key.keyboardModifiers() & Qt::AltModifier) out += "Alt+";
  if (key.keyboardModifiers() & Qt::ShiftModifier) out += "Shift+";
  const Qt::Key k = key.key();
  for (const auto& nk : kNamedKeys)
    if (nk.key == k) return out + nk.name;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return out + "F" + std::to_string(k - Qt::Key_F1 + 1);
  if ((k >= 'A' && k <= 'Z') || (k >= '0' && k <= '9')) return out + static_cast<char>(k);
  return out + "0x" + std::to_string(static_cast<int>(k));
}

void KeyMap::bind(std::string_view key, std::string name, std::function<void()> action) {
  bindings_[parse_or_throw(key).toCombined()] = Binding{Binding::Kind::kCommand, std::move(name), std::move(action), {}};
}

void KeyMap::inert(std::string_view key) {
  bindings_[parse_or_throw(key).toCombined()] = Binding{Binding::Kind::kInert, "inert", {}, {}};
}

void KeyMap::stuff(std::string_view key, QString keys) {
  bindings_[parse_or_throw(key).toCombined()] = Binding{Binding::Kind::kStuff, "stuff", {}, std::move(keys)};
}

void KeyMap::clear(std::string_view key) { bindings_.erase(parse_or_throw(key).toCombined()); }

const Binding* KeyMap::find(QKeyCombination key) const {
  key = normal(key);
  if (auto it = bindings_.find(key.toCombined()); it != bindings_.end()) return &it->second;
  const Qt::Key k = key.key();
  if (key.keyboardModifiers() == Qt::ShiftModifier && k >= Qt::Key_A && k <= Qt::Key_Z)
    if (auto it = bindings_.find(QKeyCombination(k).toCombined()); it != bindings_.end()) return &it->second;
  return nullptr;
}

const Binding* KeyMap::find(std::string_view key) const {
  const auto it = bindings_.find(parse_or_throw(key).toCombined());
  return it == bindings_.end() ? nullptr : &it->second;
}

std::vector<std::string> KeyMap::describe() const {
  std::vector<std::string> out;
  for (const auto& [combined, b] : bindings_) {
    std::string line = key_name(QKeyCombination::fromCombined(combined)) + " " + b.name;
    if (b.kind == Binding::Kind::kStuff) line += " " + b.keys.toStdString();
    out.push_back(std::move(line));
  }
  return out;
}

KeyTrap::KeyTrap() = default;

KeyTrap& KeyTrap::instance() {
  static KeyTrap* trap = new KeyTrap();  // lives as long as the process
  static bool installed = false;
  if (!installed && qApp) {
    qApp->installEventFilter(trap);
    installed = true;
  }
  return *trap;
}

void KeyTrap::restore() {
  if (saved_.empty()) throw std::logic_error("key map restored without a saved one");
  map_ = std::move(saved_.back());
  saved_.pop_back();
}

void KeyTrap::run(const Binding& binding) {
  switch (binding.kind) {
    case Binding::Kind::kCommand:
      if (!binding.action) break;
      if (runner_) runner_(binding.action);
      else binding.action();
      break;
    case Binding::Kind::kInert:
      if (inert_) inert_();
      break;
    case Binding::Kind::kStuff:
      stuff(binding.keys);
      break;
  }
}

bool KeyTrap::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  // A bound key outranks the shortcuts of menus and widgets: claim it before
  // they see it, so that it arrives as a key press here.
  if (type == QEvent::ShortcutOverride && watched->isWidgetType() && !discarding_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (map_.find(key->keyCombination())) {
      event->accept();
      return true;
    }
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  if (discarding_) return true;
  // A key reaches the window first and then its focus widget; trap it once, at the widget.
  if (type != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const Binding* binding = map_.find(key->keyCombination());
  if (!binding) return false;
  // Copy: the command may change the map it was found in.
  const Binding chosen = *binding;
  run(chosen);
  return true;
}

void KeyTrap::stuff(const QString& keys) {
  for (QChar ch : keys) QCoreApplication::postEvent(this, new StuffedKey(ch));
}

void KeyTrap::customEvent(QEvent* event) {
  if (event->type() != StuffedKey::type()) return;
  const QChar ch = static_cast<StuffedKey*>(event)->ch;
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  const char16_t upper = ch.toUpper().unicode();
  const int code = upper == u'\r' ? int(Qt::Key_Return) : upper <= 0xFF ? int(upper) : int(Qt::Key_unknown);
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(ch));
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch));
  QCoreApplication::sendEvent(target, &press);
  QCoreApplication::sendEvent(target, &release);
}

void KeyTrap::clear_typeahead() {
  QCoreApplication::removePostedEvents(this, StuffedKey::type());
  discarding_ = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  discarding_ = false;
}

}  // namespace zarn::ui
