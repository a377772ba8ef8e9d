/*
 * Declares a window that owns a Browser and is itself a BrowserView: model updates such as
 * RowsChanged arrive through that interface, user and system events through the protected Qt
 * overrides. Controls are held as raw pointers that start null, or in maps keyed by string.
 */
#pragma once
// The browser's main window: renders the Browser model and forwards its events.
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <map>
#include <memory>

#include "browser.h"
#include "platform/interfaces.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace results {

class ResultTableModel;
class TEffacer;
class TForm4;
class TForm2;

// Holds references, so a copy still refers to the same three objects, which must outlive the
// window.
struct Services {
  platform::Dialogs& Dialogs;
  platform::Help& Help;
  platform::Shell& Shell;
};

// QMainWindow must stay the first base: moc needs the QObject side first.
class TForm1 : public QMainWindow, public BrowserView {
  Q_OBJECT
 public:
  // program_folder: the folder current at start; player: the player's program.
  TForm1(Services services, std::filesystem::path program_folder, std::string player,
         DateTimeTexts texts = DateTimeTexts());
  ~TForm1() override;

  // Dereferences browser_ unchecked, so it must be set by then.
  Browser& Model() { return *browser_; }
  TEffacer* Effacer() { return effacer_; }
  TForm4* Form4() { return form4_; }

  // BrowserView
  void ShowPanel(const std::string& panel) override;
  void SetEnabled(const std::string& control, bool on) override;
  void SetCaption(const std::string& caption) override;
  void SetStatus(int panel, const std::string& text) override;
  void RowsChanged() override;
  void SelectRow(int row) override;
  void ScrollToLast() override;
  void SortChecksChanged() override;
  void RecentFilesChanged() override;
  void SetDeleteCaption(const std::string& caption) override;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Returning true stops the event before it reaches watched.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QAction* Action(QMenu* menu, const char* name, const QString& text);
  void BuildMenus();
  void BuildToolBar();
  void BuildPanels();
  void BoutonPlace();
  void panListeResize();
  // Qt counts rows from 0, so grid rows 2 to 4 are 3 and 5 here.
  std::pair<int, int> SelectionRows() const;  // 1-based top and bottom, 0 when none
  void SetListSelectionMode(bool rows);
  void edSupprimercritereClick();
  void RefreshCriterion();
  void opGestionfichierClick();
  void ToolButton1Click();

  Services services_;
  std::string player_;
  // Destroyed before the QMainWindow base, so before the child widgets that base deletes.
  std::unique_ptr<Browser> browser_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QWidget*> widgets_;
  QToolBar* toolbar_ = nullptr;
  QStackedWidget* panels_ = nullptr;
  QTableView* grid_ = nullptr;
  ResultTableModel* table_ = nullptr;
  std::array<QLabel*, 4> status_{};
  std::array<QAction*, 5> bi_mem_{}, fi_mem_{};
  QAction* bi_l1_ = nullptr;
  QAction* fi_l5_ = nullptr;
  // Null until assigned, and Effacer() then returns null; the member itself deletes nothing.
  TEffacer* effacer_ = nullptr;
  TForm4* form4_ = nullptr;
  TForm2* form2_ = nullptr;
  bool shown_ = false;
  bool criterion_mode_ = false;
};

}  // namespace results
