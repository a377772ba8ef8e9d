#pragma once
// The player's main window: draws what the engine decides and forwards the
// user's gestures to it. It keeps no run state of its own.
#include <QFont>
#include <QMainWindow>
#include <QPixmap>
#include <memory>
#include <optional>
#include <string>

#include "model/player_engine.h"
#include "model/player_view.h"
#include "platform/interfaces.h"
#include "ui/widgets.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressBar;
class QTableWidget;
class QTextEdit;
class QTimer;

namespace player::ui {

class ClickLabel;
class TickBox;
class TickColumn;
class OneStudentNamesDialog;
class TwoStudentsNamesDialog;
class CountdownDialog;
class CommentDialog;
class PictureWindow;
class StartListDialog;
class StartMenuEditor;

// What the window talks to; anything left empty gets the Qt implementation.
struct PlayerPlatform {
  platform::Dialogs* Dialogs = nullptr;
  platform::Clock* Clock = nullptr;
  platform::Random* Random = nullptr;
  platform::Help* Help = nullptr;
  platform::Sound* Sound = nullptr;
  player::PlayerFiles* Files = nullptr;
  std::string StartFolder;  // empty: the current folder
  // A questionnaire named on the command line (a file opened from the
  // desktop): opened once the window shows, in place of the start menu.
  std::string OpenAtStart;
};

class PlayerWindow : public QMainWindow, public player::PlayerView {
  Q_OBJECT
 public:
  explicit PlayerWindow(PlayerPlatform platform = {});
  ~PlayerWindow() override;

  player::PlayerEngine& Engine() { return *engine_; }
  QTimer* Timer1() const { return timer_; }

  void Render(const player::Screen& screen) override;
  std::string OpenAnswerText() override;
  std::optional<player::NameFields> AskNames(const player::NameRequest& request) override;
  void ShowComment(const std::string& text) override;
  void OpenChronoDialog(int minutes, int seconds) override;
  void SetWindowState(quizdata::WindowState state) override;
  void ShowStartMenu(const std::vector<std::string>& titles) override;
  player::StartMenuSettings EditStartMenu(const player::StartMenuSettings& settings) override;
  void CloseWindow() override;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildWidgets();
  void BuildMenus();
  void LayOut();
  void LayOutAnswers();
  void LayOutList(int w, int h);
  int FitQuestion(int width, int height, int max_h);
  int SmallestTypePixels() const;
  void LayOutNavigation(int width);
  void RebuildAnswerArea();
  void Arrange(QTextEdit* box, const QString& text);
  int AnswerHeight(const QFont& font, int width, const QString& text) const;
  void SetReadOnlyLook(QTextEdit* box);
  void SetTypingLook(QTextEdit* box);
  void ApplyFonts();
  void ShowPicture();
  void ShowPopup(const QPoint& global);
  void SyncMenus();
  // What a screen reader says of a statement: its text and whether it is ticked.
  QString StatementName(int row) const;
  void NameForScreenReaders(const player::Screen& s);
  // Chooses the answer of a box, as a click on it does.
  void AnswerClick(int box);
  // The answer row (0 to 2) under a point of the answer area, or -1.
  int AnswerRowAt(int y) const;

  // Owned defaults for what the platform left empty.
  std::unique_ptr<platform::Dialogs> own_dialogs_;
  std::unique_ptr<platform::Clock> own_clock_;
  std::unique_ptr<platform::Random> own_random_;
  std::unique_ptr<platform::Help> own_help_;
  std::unique_ptr<platform::Sound> own_sound_;
  std::unique_ptr<player::PlayerFiles> own_files_;
  std::unique_ptr<player::PlayerEngine> engine_;

  player::Screen shown_;
  int shown_serial_ = -1;
  bool rendered_ = false;
  QPixmap default_picture_;
  QPixmap picture_;
  QFont list_font_;  // the chosen size; the list may shrink it to fit
  int question_line_ = 1;         // height of a line of the question
  int question_lines_shown_ = 1;  // lines its box shows at once

  // Bands of the client area, named as their panels.
  QWidget* question_band_;     // Panel2
  QWidget* spacer_;            // Panel12
  QWidget* countdown_column_;  // Panel9
  QWidget* tick_column_;       // Panel14
  QWidget* answer_area_;       // Panel15
  QWidget* navigation_band_;   // Panel4
  QWidget* name_band_;         // Panel3
  QWidget* marks_band_;        // Panel1
  // Each widget's objectName is the control name written beside it.
  QTextEdit* question_text_;                      // Memo1
  QTextEdit *answer1_, *answer2_, *answer3_;      // Memo2 (also the typing box), Memo3, Memo4
  QLabel* picture_box_;                           // Image1
  TickBox* tick_boxes_[3];                        // Coche1 to Coche3
  TickColumn* statement_ticks_;                   // DrawGrid1
  QTableWidget* statements_;                      // StringGrid1
  ClickLabel *go_on_, *skip_;                     // Suite, SSRep
  QLabel *first_name_label_, *second_name_label_;  // Label1, Label2
  QLabel *mark_label_, *first_mark_label_;        // Note, Note2
  QProgressBar *percent_gauge_, *first_percent_gauge_, *countdown_gauge_;  // Gauge1, Gauge2, Gauge3
  QTimer* timer_;

  QMenu *file_menu_, *options_menu_, *font_menu_, *window_menu_, *evaluation_menu_;
  QAction *open_action_, *close_action_, *quit_action_;
  QAction *very_large_font_, *large_font_, *medium_font_, *small_font_;
  QAction *in_order_, *shuffled_, *one_student_, *two_students_;
  QAction *correction_, *correction_with_comment_, *countdown_action_;
  QAction *normal_size_, *maximized_, *mark_out_of_20_, *percentage_, *no_evaluation_;
  QAction *result_file_action_, *help_action_;

  OneStudentNamesDialog* one_student_names_;
  TwoStudentsNamesDialog* two_students_names_;
  CountdownDialog* countdown_dialog_;
  CommentDialog* comment_dialog_;
  PictureWindow* picture_window_;
  StartListDialog* start_list_;
  StartMenuEditor* start_editor_;
  QAction* start_menu_action_;
  bool shown_once_ = false;
  std::string open_at_start_;
  DoubleClickGuard row_guards_[3];  // the answer rows, clicked beside their boxes
};

}  // namespace player::ui
