#include "ui/results_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "model/list_layout.h"
#include "quizdata/text.h"
#include "ui/about_box.h"
#include "ui/browser_menus.h"
#include "ui/delete_by_criterion_dialog.h"
#include "ui/editor_panel.h"
#include "ui/file_management_dialog.h"
#include "ui/result_table_model.h"
#include "ui/results_panel.h"
#include "ui/tutorial_window.h"

namespace results::ui {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Ansi(quizdata::Cp1252View bytes) { return Q(quizdata::Cp1252ToUtf8(bytes)); }
quizdata::Cp1252String Cp1252(const QString& s) { return quizdata::Utf8ToCp1252(s.toStdString()).Bytes; }

}  // namespace

ResultsWindow::ResultsWindow(Services services, std::filesystem::path program_folder, std::string player,
                             reports::DateTimeTexts texts)
    : services_(services), player_(std::move(player)) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Q(kCaptionStart));
  resize(580, 430);
  if (const QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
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
  BuildPanels();
  panels_->addWidget(editor_panel_);
  panel_widgets_[static_cast<size_t>(Panel::Questionnaire)] = editor_panel_;
  BuildPreview();
  menus_->MapCommands();
  BuildPrinter();
  editor_panel_->Attach(browser_->Editor(), browser_->Files().ProgramFolder());
  ConnectCommands();
  criterion_dialog_ = new DeleteByCriterionDialog(this);
  file_management_ = new FileManagementDialog(services_.Dialogs, services_.Help, this);
  about_box_ = new AboutBox(this);
  connect(criterion_dialog_, &DeleteByCriterionDialog::DeleteAllClicked, this, [this] {
    browser_->Pane().DeleteMatching(Cp1252(criterion_dialog_->Searched()), false);
    criterion_dialog_->close();
  });
  connect(criterion_dialog_, &DeleteByCriterionDialog::DeleteOneByOneClicked, this, [this] {
    browser_->Pane().DeleteMatching(Cp1252(criterion_dialog_->Searched()), true);
    criterion_dialog_->close();
  });
  connect(criterion_dialog_, &DeleteByCriterionDialog::Closed, this, [this] { SetListSelectionMode(true); });
  connect(file_management_, &FileManagementDialog::DeleteFilesClicked, this, [this](const QStringList& files) {
    std::vector<std::string> v;
    for (const QString& f : files) v.push_back(f.toStdString());
    browser_->Files().DeleteFiles(v);
  });

  // The hourglass stays until the settings have been read.
  setCursor(Qt::WaitCursor);
  browser_->Start();
  menus_->PlaceViewButtons();
  SortChecksChanged();
  RecentFilesChanged();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::BuildPanels() {
  auto* liste = new QWidget(panels_);
  liste->setObjectName(QStringLiteral("panListe"));
  panels_->addWidget(liste);
  panel_widgets_[static_cast<size_t>(Panel::List)] = liste;

  grid_ = new QTableView(liste);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  table_ = new ResultTableModel(browser_->List(), grid_);
  grid_->setModel(table_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setHighlightSections(false);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideNone);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setMouseTracking(true);
  grid_->viewport()->installEventFilter(this);
  grid_->installEventFilter(this);
  SetListSelectionMode(true);
  auto* layout = new QVBoxLayout(liste);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);

  menus_->AddListMenu(grid_);

  results_panel_ = new ResultsPanel(panels_);
  panels_->addWidget(results_panel_);
  panel_widgets_[static_cast<size_t>(Panel::Results)] = results_panel_;
  connect(results_panel_, &ResultsPanel::FileClicked, this, [this](int i) { browser_->Views().SelectGroupFile(i); });
  connect(results_panel_, &ResultsPanel::QuestionClicked, this, [this](int i) { browser_->Views().SelectQuestion(i); });
  connect(results_panel_, &ResultsPanel::QuestionHelpRequested, this,
          [this] { services_.Help.Context(browser_->Views().QuestionListHelpContext()); });

  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (!current.isValid()) return;
            browser_->Pane().SelectCell(current.column(), current.row() + 1);
            RefreshCriterion();
          });
  connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) browser_->Pane().SelectionSpan(top, bottom);
  });

  auto* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar1"));
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    // The last panel runs to the end of the bar, so that the reasons and
    // hints it shows are read whole.
    if (i < 3) label->setFixedWidth(100);
    else label->setMinimumWidth(100);
    // A reason longer than the panel is read from its start, and whole in its tool tip.
    label->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    bar->addWidget(label, i < 3 ? 0 : 1);
    status_panels_[static_cast<size_t>(i)] = label;
  }
}

void ResultsWindow::SetListSelectionMode(bool rows) {
  criterion_mode_ = !rows;
  grid_->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  grid_->setSelectionMode(rows ? QAbstractItemView::ContiguousSelection : QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setSectionResizeMode(rows ? QHeaderView::Interactive : QHeaderView::Fixed);
  if (rows && browser_->Pane().CurrentRow() > 0) SelectRow(browser_->Pane().CurrentRow());
}

void ResultsWindow::SelectAllRows() {
  if (table_->rowCount() == 0) return;
  grid_->selectionModel()->select(
      QItemSelection(table_->index(0, 0), table_->index(table_->rowCount() - 1, reports::kColumnCount - 1)),
      QItemSelectionModel::ClearAndSelect);
}

std::pair<int, int> ResultsWindow::SelectionRows() const {
  // Ranges, not indexes: a whole list of thousands of rows is one range.
  int top = 0, bottom = 0;
  for (const QItemSelectionRange& r : grid_->selectionModel()->selection()) {
    if (top == 0 || r.top() + 1 < top) top = r.top() + 1;
    if (r.bottom() + 1 > bottom) bottom = r.bottom() + 1;
  }
  if (top == 0 && grid_->currentIndex().isValid()) top = bottom = grid_->currentIndex().row() + 1;
  return {top, bottom};
}

void ResultsWindow::ResizeListColumns() {
  const auto widths = ColumnWidths(grid_->viewport()->width());
  for (int c = 0; c < reports::kColumnCount; ++c) grid_->setColumnWidth(c, widths[static_cast<size_t>(c)]);
}

void ResultsWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  menus_->PlaceViewButtons();
  ResizeListColumns();
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == grid_->viewport() && e->type() == QEvent::MouseMove) {
    const auto [top, bottom] = SelectionRows();
    if (top > 0) browser_->Pane().SelectionSpan(top, bottom);
  } else if (watched == grid_->viewport() && e->type() == QEvent::Resize) {
    ResizeListColumns();
  } else if (watched == grid_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    services_.Help.Context(20);
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void ResultsWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (shown_) return;
  shown_ = true;
  menus_->PlaceViewButtons();
  ResizeListColumns();
  // Once the window is on screen, so that a message about a start file has
  // the window behind it.
  QTimer::singleShot(0, this, [this] {
    browser_->ReadSettings();
    unsetCursor();
  });
}

void ResultsWindow::closeEvent(QCloseEvent* e) {
  if (criterion_dialog_->isVisible()) criterion_dialog_->close();
  if (!browser_->Editor().CloseQuery()) {
    e->ignore();
    return;
  }
  if (browser_->Close()) {
    if (TutorialWindow* tutorial = editor_panel_->Tutorial()) tutorial->close();
    services_.Help.Close();
    e->accept();
  } else {
    e->ignore();
  }
}

void ResultsWindow::ShowList() {
  const auto [top, bottom] = SelectionRows();
  browser_->ShowList(top, bottom);
  grid_->setFocus();
}

void ResultsWindow::ShowSelectedResults() {
  const auto [top, bottom] = SelectionRows();
  if (top > 0) browser_->ShowResults(top, bottom);
}

void ResultsWindow::ShowResults(const ResultsScreen& screen) {
  menus_->CheckView(browser_->Views().GraphChecked(), browser_->Views().AnalysisChecked());
  results_panel_->Show(screen);
}

void ResultsWindow::DeleteSelectedRows() {
  const auto [top, bottom] = SelectionRows();
  if (top > 0) browser_->Pane().DeleteRows(top, bottom);
}

void ResultsWindow::DeleteByCriterion() {
  SetListSelectionMode(false);
  const int row = std::max(browser_->Pane().CurrentRow(), 1);
  if (row <= table_->rowCount()) {
    const QModelIndex i = table_->index(row - 1, browser_->Pane().CriterionColumn());
    grid_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  }
  criterion_dialog_->SetCriterion(Ansi(browser_->Pane().CriterionField()), Ansi(browser_->Pane().CriterionText()));
  criterion_dialog_->show();
  criterion_dialog_->raise();
}

void ResultsWindow::RefreshCriterion() {
  if (criterion_dialog_ && criterion_dialog_->isVisible())
    criterion_dialog_->SetCriterion(Ansi(browser_->Pane().CriterionField()), Ansi(browser_->Pane().CriterionText()));
}

void ResultsWindow::ManageResultFiles() {
  auto list = [](const std::vector<std::string>& v) {
    QStringList out;
    for (const std::string& s : v) out << Q(s);
    return out;
  };
  auto back = [](const QStringList& l) {
    std::vector<std::string> out;
    for (const QString& s : l) out.push_back(s.toStdString());
    return out;
  };
  FileManagementDialog& d = *file_management_;
  d.SetLists(list(browser_->Files().StartFiles()), list(browser_->Files().DeleteList()), browser_->Files().KeepBoxChecked());
  if (d.exec() == QDialog::Accepted)
    browser_->Files().ApplyFileManagement(back(d.StartFiles()), back(d.DeleteFiles()), d.KeepChecked());
  else
    browser_->Files().KeepFileManagement(back(d.StartFiles()), back(d.DeleteFiles()), d.KeepChecked());
}

void ResultsWindow::StartPlayer() {
  // What the shell reports is not ours to show.
  services_.Shell.Start(player_, {});
}

void ResultsWindow::ShowPanel(Panel panel) {
  if (QWidget* w = panel_widgets_[static_cast<size_t>(panel)]) panels_->setCurrentWidget(w);
}

void ResultsWindow::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void ResultsWindow::SetStatus(int panel, const std::string& text) {
  QLabel* label = status_panels_[static_cast<size_t>(panel)];
  label->setText(Q(text));
  label->setToolTip(panel == 3 ? Q(text) : QString());
}

void ResultsWindow::RowsChanged() {
  table_->Refresh();
  // A reset drops the selection; the current row stays the model's.
  if (!criterion_mode_ && browser_->Pane().CurrentRow() > 0 && browser_->Pane().CurrentRow() <= table_->rowCount())
    SelectRow(browser_->Pane().CurrentRow());
}

void ResultsWindow::SelectRow(int row) {
  table_->Refresh();
  if (row < 1 || row > table_->rowCount()) {
    grid_->selectionModel()->clearSelection();
    return;
  }
  const int column = std::max(grid_->currentIndex().column(), 0);
  const QModelIndex i = table_->index(row - 1, criterion_mode_ ? browser_->Pane().CriterionColumn() : column);
  grid_->selectionModel()->setCurrentIndex(
      i, criterion_mode_ ? QItemSelectionModel::ClearAndSelect
                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid_->scrollTo(i);
}

void ResultsWindow::ScrollToLast() { grid_->scrollToBottom(); }

void ResultsWindow::SortChecksChanged() { menus_->CheckSortKey(browser_->Pane().CheckedSortKey()); }

void ResultsWindow::RecentFilesChanged() {
  for (RecentKind kind : {RecentKind::Bilan, RecentKind::Qcm})
    menus_->ShowRecentFiles(kind, browser_->Settings().Recent(kind).Paths());
}

void ResultsWindow::SetDeleteCaption(const std::string& caption) { menus_->Action("edSupprimer")->setText(Q(caption)); }

void ResultsWindow::SetEnabledCommands(const CommandSet& enabled) { menus_->SetEnabledCommands(enabled); }

}  // namespace results::ui
