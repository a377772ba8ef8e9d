#pragma once
// "Tutoriel": the writing rules of a questionnaire and an example, beside the
// questionnaire editor. The header's first section names the other page.
#include <QWidget>

#include <filesystem>
#include <optional>

#include "model/rtf_reader.h"
#include "model/tutorial_placement.h"
#include "platform/interfaces.h"

class QHeaderView;
class QStandardItemModel;
class QTextDocument;
class QTextEdit;

namespace results::ui {

// Fills the document with the text, styles and colours of the page.
void RenderRichText(const RichText& text, QTextDocument& document);

class TutorialWindow : public QWidget {
  Q_OBJECT
 public:
  // Loads the rules when their file exists.
  TutorialWindow(std::filesystem::path rules_file, std::filesystem::path example_file, platform::Help& help,
                 QWidget* parent = nullptr);

  // Places the window beside the main window's frame, within the screen, and shows it.
  void ShowBeside(const QRect& main_frame, const QRect& screen);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place(const WindowRect& frame);
  static void KeepAboveTutorial(QWidget& dialog);
  void HeaderSectionClicked(int section);
  // Leaves the text as it is when the file is missing or unreadable; a page too
  // large to read shows why instead.
  void LoadPage(const std::filesystem::path& file);

  std::filesystem::path rules_file_;
  std::filesystem::path example_file_;
  platform::Help& help_;
  QStandardItemModel* sections_ = nullptr;
  QHeaderView* header_ = nullptr;
  QTextEdit* rich_edit_ = nullptr;
  bool page_read_ = false;
  // Placed again once the window manager has framed the window.
  std::optional<WindowRect> pending_placement_;
};

}  // namespace results::ui
