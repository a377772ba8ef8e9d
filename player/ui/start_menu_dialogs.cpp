/*
 * Shows two modal dialogs: a list from which a questionnaire is started, and an editor for the
 * titles and paths. Neither starts or saves anything itself. The list reports rows through the
 * callbacks Selected and Chosen, and Chosen decides whether it may close; the editor hands its
 * contents back as a return value. Callbacks have to be set before the dialog runs, since Run and
 * Edit block until it closes; an unset one is skipped.
 */
#include "ui/start_menu_dialogs.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

#include "ui/window_style.h"

namespace player::ui {

using style::Named;
using style::Q;

namespace {

constexpr int kListRowHeight = 50;
constexpr int kListWidth = 250;
constexpr int kListFontPixels = 10;  // the dialog's own font, by which titles widen it

// Uses half the widget's current size, so it has to come after the size is fixed. The available
// area leaves out taskbars and docks.
void CentreOnScreen(QWidget* w) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    w->move(screen->availableGeometry().center() - w->rect().center());
}

}  // namespace

StartListDialog::StartListDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("TquestDep");
  setWindowTitle("Questionnaires");
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont own(style::kSans);
  own.setPixelSize(kListFontPixels);
  setFont(own);
  table_ = Named(new QTableWidget(this), "tableau");
  table_->setColumnCount(1);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  // Lowers the style's own minimum so that it cannot override the row heights set in Run.
  table_->verticalHeader()->setMinimumSectionSize(1);
  // No scroll bars are needed, because Run makes the dialog as large as all its rows.
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setFrameShape(QFrame::NoFrame);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setShowGrid(true);
  table_->setToolTip("Double-cliquez pour lancer le questionnaire");
  QFont f(style::kSans);
  f.setPixelSize(19);
  f.setBold(true);
  table_->setFont(f);
  // Black on a fixed grey, white on a navy selection: both read at well over
  // 4.5:1, whatever the desktop's colours (the style's lighter highlight under
  // white text does not).
  QPalette p = table_->palette();
  const QColor grey(159, 159, 159);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Base, grey);
    p.setColor(group, QPalette::Text, Qt::black);
    p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  table_->setPalette(p);
  // Lets eventFilter see Enter before the table handles the key.
  table_->installEventFilter(this);
  // Covers moves by keyboard as well as by mouse. The row is -1 when no cell is current.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) Select(row);
  });
  // Needed for a click on the row that is already current, such as the first one after opening,
  // which changes no cell. A click on another row fires both signals, so Selected can be called
  // twice for the same row.
  connect(table_, &QTableWidget::cellClicked, this, [this](int row) { Select(row); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row) { Choose(row); });
}

void StartListDialog::Select(int row) {
  // The blank row of an empty list stands for no questionnaire.
  if (row < titles_) selected_ = row;
  // The callback is called for the blank row too: with an empty list a click passes 0, although
  // there is no title 0.
  if (Selected) Selected(row);
}

// Chosen has the last word. If it returns true the dialog closes; if false it stays open and the
// selection is forgotten, so the next attempt to close is not turned into the same choice again.
void StartListDialog::Choose(int row) {
  if (row < 0 || !Chosen) return;
  if (Chosen(row))
    accept();
  else
    selected_ = -1;
}

// QDialog sends both Escape and the close box here. With a row selected this becomes a choice: if
// Chosen refuses, the dialog stays open and selected_ is -1, so a second close goes through to
// QDialog::reject.
void StartListDialog::reject() {
  if (selected_ >= 0 && Chosen)
    Choose(selected_);
  else
    QDialog::reject();
}

bool StartListDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == table_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Takes the current row, not selected_, so Enter works on the first row right after opening,
      // before anything has been selected. Choose ignores -1.
      Choose(table_->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Can be called again with other titles: the rows and the selection start afresh each time.
void StartListDialog::Run(const std::vector<std::string>& titles) {
  titles_ = static_cast<int>(titles.size());
  selected_ = -1;
  // An empty list still shows one blank row, so the dialog never has zero height.
  const int rows = std::max(1, titles_);
  int width = kListWidth;
  // Without this, setCurrentCell below would reach Select and mark row 0 as selected, and merely
  // closing the list would then start the first questionnaire.
  table_->blockSignals(true);
  table_->clearContents();
  table_->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const QString title = r < static_cast<int>(titles.size()) ? Q(titles[r]) : QString();
    auto* item = new QTableWidgetItem(title);
    item->setData(Qt::AccessibleTextRole, title);
    table_->setItem(r, 0, item);
    table_->setRowHeight(r, kListRowHeight + 1);
    // Counts 10 pixels per character: a title of 30 characters widens the list to 300, while
    // titles of up to 25 leave it at 250.
    width = std::max(width, static_cast<int>(title.size()) * kListFontPixels);
  }
  // The first row is current without counting as a choice: only a gesture chooses.
  table_->setCurrentCell(0, 0);
  table_->blockSignals(false);
  // Each row takes 51 pixels, the extra one for its grid line, so three rows give a height of 153.
  setFixedSize(width, (kListRowHeight + 1) * rows);
  table_->setGeometry(0, 0, width, height());
  table_->setColumnWidth(0, width);
  CentreOnScreen(this);
  table_->setFocus();
  // The return code is not needed, as the choice has already gone out through Chosen.
  exec();
}

StartMenuEditor::StartMenuEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("TForm4");
  setModal(true);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* explanation = Named(new QLabel(QString::fromUtf8(
                                           "Définissez les titres et chemin d'accès des questionnaires "
                                           "qui apparaîtront dans un menu, lors du lancement de Testivo."),
                                       this),
                            "Label1");
  explanation->setWordWrap(true);
  explanation->setGeometry(10, 8, 462, 36);
  table_ = Named(new QTableWidget(player::kMenuRows, 2, this), "Tableau");
  table_->setHorizontalHeaderLabels({"TITRE", "EMPLACEMENT"});
  table_->verticalHeader()->hide();
  table_->setColumnWidth(0, 225);
  table_->setColumnWidth(1, 225);
  table_->setTabKeyNavigation(true);
  table_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The header height depends on the font, so it is asked for; ten rows of 24 pixels and 4 more
  // complete the height. Everything underneath is placed from the table's bottom edge.
  table_->setGeometry(10, 50, 462, table_->horizontalHeader()->sizeHint().height() + 10 * 24 + 4);
  for (int r = 0; r < player::kMenuRows; ++r) table_->setRowHeight(r, 24);
  const int below = table_->geometry().bottom() + 10;
  show_at_start_ = Named(new QCheckBox("Affichage du menu au lancement de Testivo", this), "CheckBox1");
  close_after_run_ = Named(new QCheckBox(QString::fromUtf8("Fermeture de Testivo à la fin d'un questionnaire"), this),
                     "CheckBox2");
  browse_ = Named(new QPushButton("&Parcourir", this), "Parcourir");
  ok_ = Named(new QPushButton("&Ok", this), "Ok");
  show_at_start_->setGeometry(10, below, 360, 24);
  close_after_run_->setGeometry(10, below + 32, 360, 24);
  browse_->setGeometry(382, below, 90, 26);
  ok_->setGeometry(382, below + 32, 90, 26);
  setFixedSize(482, below + 68);
  // Remembers the cell that BrowseForCell fills. Both values become -1 when Edit clears the
  // current cell.
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    row_ = row;
    column_ = column;
  });
  connect(browse_, &QPushButton::clicked, this, &StartMenuEditor::BrowseForCell);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

// Acts only in the path column, on a valid row. A cancelled choice leaves the cell as it was;
// otherwise the table takes over the new item and deletes the old one.
void StartMenuEditor::BrowseForCell() {
  if (column_ != 1 || row_ < 0 || !Browse) return;
  if (const auto chosen = Browse()) table_->setItem(row_, 1, new QTableWidgetItem(Q(*chosen)));
}

player::StartMenuSettings StartMenuEditor::Edit(const player::StartMenuSettings& settings) {
  for (int r = 0; r < player::kMenuRows; ++r) {
    table_->setItem(r, 0, new QTableWidgetItem(Q(settings.Rows[r].Title)));
    table_->setItem(r, 1, new QTableWidgetItem(Q(settings.Rows[r].Path)));
  }
  show_at_start_->setChecked(settings.ShowAtStart);
  close_after_run_->setChecked(settings.CloseAfterRun);
  table_->setCurrentCell(0, 0);
  // Set directly as well, since currentCellChanged is not emitted if the cell was already current.
  row_ = column_ = 0;
  CentreOnScreen(this);
  exec();
  // Leaving the current cell hands a cell being typed into back to the grid.
  table_->setCurrentIndex(QModelIndex());
  player::StartMenuSettings out;
  out.ShowAtStart = show_at_start_->isChecked();
  out.CloseAfterRun = close_after_run_->isChecked();
  for (int r = 0; r < player::kMenuRows; ++r) {
    // A cell without an item gives a null pointer and is read as empty text.
    auto text = [&](int c) { return table_->item(r, c) ? table_->item(r, c)->text().toStdString() : std::string(); };
    out.Rows[r] = {text(0), text(1)};
  }
  return out;
}

}  // namespace player::ui
