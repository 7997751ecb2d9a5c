// The login form: code and password boxes, the confirming, cancelling and index buttons. The form
// knows nothing of the user table; it asks its checks (kont.cpp) through the callbacks.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zarn::ui {
class SavedKeyMap;
}

namespace zarn::startup {

// What the password box and "OK" find about the typed code.
enum class CodeCheck { kEmpty, kUnknown, kNoPassword, kPassword };

class KontForm : public QDialog {
  Q_OBJECT
 public:
  struct Checks {
    std::function<CodeCheck(const std::string& code)> code;
    // Whether the typed password (8 characters, blank padded) is the code's.
    std::function<bool(const std::string& code, const std::string& password)> password;
    // "IND.": false when the user table could not be opened again (the start ends).
    std::function<bool()> rebuild;
  };
  KontForm(Checks checks, bool network, QWidget* parent = nullptr);
  ~KontForm() override;

  QLineEdit* kod;
  QLineEdit* heslo;
  QPushButton* ok;
  QPushButton* ne;
  QPushButton* ind;

  // The code box as typed (1250, no trailing blanks), and the password box padded to 8.
  std::string code() const;
  std::string password() const;
  void set_pictures(const QString& maska_72, const QString& kalvent);
  void set_info(const QString& version_line, const QString& place_line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void confirm();
  void entering_password();
  void rebuild();
  void refuse(const char* note, QLineEdit* back_to);

  Checks checks_;
  QLabel* maska_;
  QLabel* kalvent_;
  QLabel* verzia_;
  QLabel* miesto_;
  std::unique_ptr<ui::SavedKeyMap> keys_;
};

}  // namespace zarn::startup
