/*
 * Puts the browser's model on screen as a main window. The window owns the model and is also the
 * view handed to it: user actions go to the model, and calls such as ShowPanel, ShowResults and
 * RowsChanged bring its state to the panel concerned. List rows count from 1, and a top row of 0
 * from SelectionRows means there is nothing to act on. Start runs in the constructor, while the
 * settings are read after the first show; closing needs the consent of both the editor and the
 * model.
 */
#include "ui/results_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLocale>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

#include "ui/about_box.h"
#include "ui/browser_menus.h"
#include "ui/class_grid_window.h"
#include "ui/delete_by_criterion_dialog.h"
#include "ui/editor_panel.h"
#include "ui/file_management_dialog.h"
#include "ui/list_panel.h"
#include "ui/preview_panel.h"
#include "ui/progress_window.h"
#include "ui/results_panel.h"
#include "ui/status_panels.h"
#include "ui/tutorial_window.h"
#include "ui/utf8_text.h"

namespace results::ui {
ResultsWindow::ResultsWindow(Services services, std::filesystem::path program_folder, std::string player,
                             reports::DateTimeTexts texts)
    : services_(services), player_(std::move(player)) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Q(kCaptionStart));
  resize(580, 430);
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Made ahead of the editor panel, whose callback uses menus_, and of BuildPanels, which adds the
  // list's menu to it.
  menus_ = std::make_unique<BrowserMenus>(*this);
  panels_ = new QStackedWidget(this);
  setCentralWidget(panels_);
  // The editor's view comes before the model that is given it; it joins
  // the panels in its turn.
  editor_panel_ = new EditorPanel(
      services_.Help, this,
      [this](bool wrap, bool tutorial) { menus_->CheckEditor(wrap, tutorial); }, panels_);
  browser_ = std::make_unique<Browser>(*this, *editor_panel_, services_.Dialogs, std::move(program_folder),
                                       std::move(texts));
  browser_->Views().SetDecimalSeparator(QLocale().decimalPoint().toStdString());
  criterion_dialog_ = new DeleteByCriterionDialog(this);
  // Needs the browser and the criterion dialog, which the list panel is given. The commands are
  // mapped after it, once the list's menu has been added.
  BuildPanels();
  menus_->MapCommands();
  printer_ = std::make_unique<BrowserPrinter>(services_.Dialogs, browser_->Files().ProgramFolder());
  // The window keeps ownership and the browser gets a bare pointer, so printer_ must outlive any
  // printing.
  browser_->Printing().SetPrinter(printer_.get());
  editor_panel_->Attach(browser_->Editor(), browser_->Files().ProgramFolder());
  ConnectCommands();
  file_management_ = new FileManagementDialog(services_.Dialogs, services_.Help, this);
  about_box_ = new AboutBox(this);
  connect(file_management_, &FileManagementDialog::DeleteFilesClicked, this,
          [this](const std::vector<std::string>& files) { browser_->Files().DeleteFiles(files); });

  // The hourglass stays until the settings have been read.
  setCursor(Qt::WaitCursor);
  browser_->Start();
  menus_->PlaceViewButtons();
  SortChecksChanged();
  RecentFilesChanged();
}

// Defined here, where BrowserMenus and StatusPanels are complete types: the unique_ptr members
// need that to delete them.
ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::BuildPanels() {
  list_panel_ = new ListPanel(browser_->List(), browser_->Pane(), services_.Help, criterion_dialog_, panels_);
  menus_->AddListMenu(list_panel_->Grid());
  results_panel_ = new ResultsPanel(panels_);
  connect(results_panel_, &ResultsPanel::FileClicked, this, [this](int i) { browser_->Views().SelectGroupFile(i); });
  connect(results_panel_, &ResultsPanel::QuestionClicked, this, [this](int i) { browser_->Views().SelectQuestion(i); });
  connect(results_panel_, &ResultsPanel::QuestionHelpRequested, this,
          [this] { services_.Help.Context(browser_->Views().QuestionListHelpContext()); });
  preview_panel_ = new PreviewPanel(*browser_, panels_);
  // The stack shows the first one, the list, until the model switches.
  const std::pair<Panel, QWidget*> panels[] = {{Panel::List, list_panel_},
                                               {Panel::Results, results_panel_},
                                               {Panel::Questionnaire, editor_panel_},
                                               {Panel::Preview, preview_panel_}};
  // Each widget is also filed under its Panel value, so ShowPanel does not depend on the order of
  // stacking.
  for (const auto& [panel, widget] : panels) {
    panels_->addWidget(widget);
    panel_widgets_[static_cast<size_t>(panel)] = widget;
  }

  status_panels_ = std::make_unique<StatusPanels>(statusBar());
}

void ResultsWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // The constructor calls resize before menus_ and list_panel_ exist. Qt holds back the resize
  // event of a hidden widget until it is shown, so both are there by the time this runs.
  menus_->PlaceViewButtons();
  list_panel_->FitColumns();
}

void ResultsWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // A later show, such as after minimising, must not read the settings again.
  if (shown_) return;
  shown_ = true;
  menus_->PlaceViewButtons();
  list_panel_->FitColumns();
  // Once the window is on screen, so that a message about a start file has
  // the window behind it.
  QTimer::singleShot(0, this, [this] {
    browser_->ReadSettings();
    unsetCursor();
  });
}

void ResultsWindow::closeEvent(QCloseEvent* e) {
  if (criterion_dialog_->isVisible()) criterion_dialog_->close();
  // The editor is asked first, and its refusal ends the matter before the browser is asked to
  // close. The tutorial, the class grid and the help are closed only once both have agreed, so a
  // refused close leaves them open. The criterion dialog goes in either case.
  if (!browser_->Editor().CloseQuery()) {
    e->ignore();
    return;
  }
  if (browser_->Close()) {
    if (TutorialWindow* tutorial = editor_panel_->Tutorial()) tutorial->close();
    if (class_grid_) class_grid_->close();
    services_.Help.Close();
    e->accept();
  } else {
    e->ignore();
  }
}

void ResultsWindow::ShowList() {
  const auto [top, bottom] = list_panel_->SelectionRows();
  browser_->ShowList(top, bottom);
  list_panel_->Grid()->setFocus();
}

void ResultsWindow::ShowSelectedResults() {
  const auto [top, bottom] = list_panel_->SelectionRows();
  if (top > 0) browser_->ShowResults(top, bottom);
}

void ResultsWindow::ShowResults(const ResultsScreen& screen) {
  menus_->CheckView(browser_->Views().GraphChecked(), browser_->Views().AnalysisChecked());
  results_panel_->Show(screen);
  // The grid is offered while a group shows, and an open grid follows the group
  // (its source, the selection's positions among them, gathered only then).
  const bool group = GroupShown(*browser_);
  browser_->Frame().Enable(Command::ClassGrid, group);
  // Taking the value without a test rests on ShownGroup holding one whenever GroupShown is true.
  if (group && class_grid_ && class_grid_->isVisible()) class_grid_->Follow(*ShownGroup(*browser_));
}

void ResultsWindow::ShowClassGrid() {
  const std::optional<GridSource> group = ShownGroup(*browser_);
  if (!group) return;
  if (!class_grid_) class_grid_ = new ClassGridWindow(services_.Dialogs, this);
  // Read again: the file may have changed since the grid was last open.
  if (!class_grid_->Show(*group)) return;
  class_grid_->show();
  class_grid_->raise();
  class_grid_->activateWindow();
}

void ResultsWindow::DeleteSelectedRows() {
  const auto [top, bottom] = list_panel_->SelectionRows();
  if (top > 0) browser_->Pane().DeleteRows(top, bottom);
}

void ResultsWindow::ManageResultFiles() {
  ResultFileSet& files = browser_->Files();
  FileManagementDialog& d = *file_management_;
  // The dialog is one object used again, so it is filled from the model each time. On cancel its
  // lists and box still go back to the model, by KeepFileManagement instead of
  // ApplyFileManagement.
  d.SetLists(files.StartFiles(), files.DeleteList(), files.KeepBoxChecked());
  if (d.exec() == QDialog::Accepted) files.ApplyFileManagement(d.StartFiles(), d.DeleteFiles(), d.KeepChecked());
  else files.KeepFileManagement(d.StartFiles(), d.DeleteFiles(), d.KeepChecked());
}

void ResultsWindow::StartPlayer() {
  // What the shell reports is not ours to show.
  services_.Shell.Start(player_, {});
}

void ResultsWindow::ShowPanel(Panel panel) {
  if (QWidget* w = panel_widgets_[static_cast<size_t>(panel)]) panels_->setCurrentWidget(w);
  // The arrow keys move through the rows as soon as a list shows.
  if (panel == Panel::List) list_panel_->Grid()->setFocus();
}

void ResultsWindow::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void ResultsWindow::SetStatus(int panel, const std::string& text) { status_panels_->SetText(panel, text); }

void ResultsWindow::RowsChanged() {
  // The list panel comes first, then the progress window, found by its object name among this
  // window's children; with none made, nothing more is done.
  list_panel_->RowsChanged();
  // An open progress window follows the rows listed.
  if (auto* progress = findChild<ProgressWindow*>(QStringLiteral("FenetreProgression"))) progress->ListChanged();
}

void ResultsWindow::SelectRow(int row) { list_panel_->SelectRow(row); }

void ResultsWindow::SelectRows(int top, int bottom) { list_panel_->SelectRows(top, bottom); }

void ResultsWindow::ScrollToLast() { list_panel_->ScrollToLast(); }

std::pair<std::array<int, reports::kColumnCount>, int> ResultsWindow::ListColumnWidths() {
  return list_panel_->ColumnsOnScreen();
}

void ResultsWindow::SortChecksChanged() { menus_->CheckSortKey(browser_->Pane().CheckedSortKey()); }

void ResultsWindow::RecentFilesChanged() {
  // Both menus are refilled whichever list changed, as the call does not say which.
  for (RecentKind kind : {RecentKind::Bilan, RecentKind::Qcm})
    menus_->ShowRecentFiles(kind, browser_->Settings().Recent(kind).Paths());
}

void ResultsWindow::SetDeleteCaption(const std::string& caption) { menus_->Action("edSupprimer")->setText(Q(caption)); }

void ResultsWindow::SetEnabledCommands(const CommandSet& enabled) { menus_->SetEnabledCommands(enabled); }

void ResultsWindow::ShowPreview() {
  // The browser is handed this window before BuildPanels makes the preview panel, hence the test.
  if (preview_panel_) preview_panel_->Apply();
}

void ResultsWindow::PrinterSetup() { printer_->Setup(this); }

}  // namespace results::ui
