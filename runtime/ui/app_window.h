// The application window of the run time: the one main window behind every
// form, with the caption, background, icon and status bar the shell sets.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>

class QLabel;

namespace zarn::ui {

class AppWindow : public QMainWindow {
  Q_OBJECT

 public:
  AppWindow();
  ~AppWindow() override;

  // The window of this process, or nullptr before one was made.
  static AppWindow* instance();

  void set_caption(const QString& caption) { setWindowTitle(caption); }
  QString caption() const { return windowTitle(); }
  void set_background(const QColor& colour);
  QColor background() const;
  // False when the file cannot be read as an image; the icon is left as it was.
  bool set_icon_file(const QString& host_path);
  void set_close_box(bool enabled);
  // Shows the window maximised, once the window manager made it so.
  void show_maximised();
  bool close_box() const { return close_box_; }
  void set_sizable(bool sizable);
  bool sizable() const { return sizable_; }
  // Brings a minimised window back as a normal one of half its size, centred
  // on the screen, so that a dialog raised over it is seen.
  void restore_half_size();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  friend void set_status_text(const QString&);
  void show_status(const QString& text);

  bool close_box_ = true;
  bool sizable_ = true;
  QLabel* status_ = nullptr;
};

// The status-bar message; kept also while no application window exists, so
// that forms may set it at any time.
void set_status_text(const QString& text);
QString status_text();

}  // namespace zarn::ui
