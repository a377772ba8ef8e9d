#pragma once
// The browser's main window: holds the Browser model and the panels, menus and
// status bar that render it, and passes the user's commands on to it.
#include <QMainWindow>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "model/browser.h"
#include "platform/interfaces.h"
#include "ui/browser_printer.h"

class QStackedWidget;

namespace results::ui {

class AboutBox;
class BrowserMenus;
class ClassGridWindow;
class DeleteByCriterionDialog;
class EditorPanel;
class FileManagementDialog;
class ListPanel;
class PreviewPanel;
class ResultsPanel;
class StatusPanels;

struct Services {
  platform::Dialogs& Dialogs;
  platform::Help& Help;
  platform::Shell& Shell;
};

class ResultsWindow : public QMainWindow, public BrowserView {
  Q_OBJECT
 public:
  // program_folder: the folder current at start; player: the player's program;
  // texts: how the list writes dates, usually the system's formats.
  ResultsWindow(Services services, std::filesystem::path program_folder, std::string player,
                reports::DateTimeTexts texts);
  ~ResultsWindow() override;

  Browser& Model() { return *browser_; }
  // The questionnaire panel, the editor model's view.
  EditorPanel& QuestionnairePanel() { return *editor_panel_; }
  DeleteByCriterionDialog* CriterionDialog() { return criterion_dialog_; }
  FileManagementDialog* FileManagement() { return file_management_; }
  // The class-by-question grid's window, once opened.
  ClassGridWindow* ClassGrid() { return class_grid_; }

  // BrowserView
  void ShowPanel(Panel panel) override;
  void SetEnabledCommands(const CommandSet& enabled) override;
  void SetCaption(const std::string& caption) override;
  void SetStatus(int panel, const std::string& text) override;
  void RowsChanged() override;
  void SelectRow(int row) override;
  void ScrollToLast() override;
  void SortChecksChanged() override;
  void RecentFilesChanged() override;
  void SetDeleteCaption(const std::string& caption) override;
  void ShowResults(const ResultsScreen& screen) override;
  void ShowPreview() override;
  std::pair<std::array<int, reports::kColumnCount>, int> ListColumnWidths() override;
  void SelectRows(int top, int bottom) override;
  void PrinterSetup() override;

  // Where prints go; tests point it at a PDF file.
  platform::qt::QtPrinter& Printer() { return *printer_; }

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void BuildPanels();
  // results_window_commands.cpp: the buttons and entries to the model
  void ConnectCommands();
  void ShowView(void (ResultsViews::*display)());  // literal, graph or analysis
  void ShowList();
  void ShowSelectedResults();
  void DeleteSelectedRows();
  void ManageResultFiles();
  void StartPlayer();
  // "&Grille classe × questions ...": the group shown, in the grid's window.
  void ShowClassGrid();

  Services services_;
  std::string player_;
  std::unique_ptr<Browser> browser_;
  std::unique_ptr<BrowserMenus> menus_;
  std::unique_ptr<BrowserPrinter> printer_;
  std::array<QWidget*, kPanelCount> panel_widgets_{};
  QStackedWidget* panels_ = nullptr;
  ListPanel* list_panel_ = nullptr;
  ResultsPanel* results_panel_ = nullptr;
  PreviewPanel* preview_panel_ = nullptr;
  EditorPanel* editor_panel_ = nullptr;
  std::unique_ptr<StatusPanels> status_panels_;
  DeleteByCriterionDialog* criterion_dialog_ = nullptr;
  FileManagementDialog* file_management_ = nullptr;
  AboutBox* about_box_ = nullptr;
  ClassGridWindow* class_grid_ = nullptr;
  bool shown_ = false;
};

}  // namespace results::ui
