// Global key trapping: a map from keys, named as the forms name them, to
// commands; a stack on which every dialog saves the caller's map before it
// sets its own; keystrokes stuffed into the input and the type-ahead buffer.
#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn::ui {

// Key names: "F1".."F12", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Enter",
// "Esc", "Tab", "Space", "Backspace", "Left", "Right", "Up", "Down", the letters
// "A".."Z" and digits "0".."9", each optionally prefixed by "Shift+", "Ctrl+"
// and "Alt+" (in any order, any case): "Ctrl+F12", "Shift+F11", "Ctrl+PgUp".
std::optional<QKeyCombination> parse_key(std::string_view name);
// The canonical name of a key ("Ctrl+Shift+F5"), the inverse of parse_key.
std::string key_name(QKeyCombination key);

struct Binding {
  enum class Kind { kCommand, kInert, kStuff };
  Kind kind = Kind::kCommand;
  std::string name;  // the command's name, shown when maps are compared
  std::function<void()> action;
  QString keys;      // Kind::kStuff: the keystrokes put into the input instead
};

class KeyMap {
 public:
  // Unknown key names are programming errors: std::invalid_argument.
  void bind(std::string_view key, std::string name, std::function<void()> action);
  // The key does nothing here; pressing it runs the trap's inert action.
  void inert(std::string_view key);
  // Pressing the key types `keys` instead.
  void stuff(std::string_view key, QString keys);
  // The key gets no assignment and does its ordinary work again.
  void clear(std::string_view key);
  void clear_all() { bindings_.clear(); }

  // A plain letter binding answers the letter with and without Shift.
  const Binding* find(QKeyCombination key) const;
  const Binding* find(std::string_view key) const;
  bool empty() const { return bindings_.empty(); }
  // "Ctrl+F12 kontr", "F5 inert", "A stuff á", one line per key in key order:
  // two maps with the same description behave the same.
  std::vector<std::string> describe() const;

 private:
  std::map<int, Binding> bindings_;
};

class KeyTrap : public QObject {
  Q_OBJECT

 public:
  // The trap of this process; the first call installs it on the application.
  static KeyTrap& instance();

  KeyMap& map() { return map_; }
  void save() { saved_.push_back(map_); }
  // Puts back the map saved last; std::logic_error when nothing was saved.
  void restore();
  std::size_t saved_depth() const { return saved_.size(); }

  void set_inert_action(std::function<void()> action) { inert_ = std::move(action); }
  // Every command of a key runs through the runner, so that the shell's statement guard can take
  // what it throws: nothing a command throws may leave into Qt's event loop.
  using Runner = std::function<void(const std::function<void()>& command)>;
  void set_command_runner(Runner runner) { runner_ = std::move(runner); }

  void stuff(const QString& keys);
  void clear_typeahead();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void customEvent(QEvent* event) override;

 private:
  KeyTrap();
  void run(const Binding& binding);

  KeyMap map_;
  std::vector<KeyMap> saved_;
  std::function<void()> inert_;
  Runner runner_;
  bool discarding_ = false;
};

// Saves the caller's map for the lifetime of a dialog and puts it back after.
class SavedKeyMap {
 public:
  SavedKeyMap() { KeyTrap::instance().save(); }
  ~SavedKeyMap() { KeyTrap::instance().restore(); }
  SavedKeyMap(const SavedKeyMap&) = delete;
  SavedKeyMap& operator=(const SavedKeyMap&) = delete;
};

// Keystrokes typed into whatever has the focus when they are taken from the
// buffer, after the events already queued.
inline void stuff_keys(const QString& keys) { KeyTrap::instance().stuff(keys); }
// Drops keystrokes typed or stuffed but not yet taken.
inline void clear_typeahead() { KeyTrap::instance().clear_typeahead(); }

}  // namespace zarn::ui
