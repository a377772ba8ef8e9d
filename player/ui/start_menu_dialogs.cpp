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
  tableau_ = Named(new QTableWidget(this), "tableau");
  tableau_->setColumnCount(1);
  tableau_->horizontalHeader()->hide();
  tableau_->verticalHeader()->hide();
  tableau_->verticalHeader()->setMinimumSectionSize(1);
  tableau_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tableau_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tableau_->setFrameShape(QFrame::NoFrame);
  tableau_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tableau_->setSelectionMode(QAbstractItemView::SingleSelection);
  tableau_->setShowGrid(true);
  tableau_->setToolTip("Double-cliquez pour lancer le questionnaire");
  QFont f(style::kSans);
  f.setPixelSize(19);
  f.setBold(true);
  tableau_->setFont(f);
  // Black on a fixed grey, white on a navy selection: both read at well over
  // 4.5:1, whatever the desktop's colours (the style's lighter highlight under
  // white text does not).
  QPalette p = tableau_->palette();
  const QColor grey(159, 159, 159);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Base, grey);
    p.setColor(group, QPalette::Text, Qt::black);
    p.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  tableau_->setPalette(p);
  tableau_->installEventFilter(this);
  connect(tableau_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0) Select(row);
  });
  connect(tableau_, &QTableWidget::cellClicked, this, [this](int row) { Select(row); });
  connect(tableau_, &QTableWidget::cellDoubleClicked, this, [this](int row) { Choose(row); });
}

void StartListDialog::Select(int row) {
  // The blank row of an empty list stands for no questionnaire.
  if (row < titles_) selected_ = row;
  if (Selected) Selected(row);
}

void StartListDialog::Choose(int row) {
  if (row < 0 || !Chosen) return;
  if (Chosen(row))
    accept();
  else
    selected_ = -1;
}

void StartListDialog::reject() {
  if (selected_ >= 0 && Chosen)
    Choose(selected_);
  else
    QDialog::reject();
}

bool StartListDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tableau_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Choose(tableau_->currentRow());
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void StartListDialog::Run(const std::vector<std::string>& titles) {
  titles_ = static_cast<int>(titles.size());
  selected_ = -1;
  const int rows = std::max(1, titles_);
  int width = kListWidth;
  tableau_->blockSignals(true);
  tableau_->clearContents();
  tableau_->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    const QString title = r < static_cast<int>(titles.size()) ? Q(titles[r]) : QString();
    auto* item = new QTableWidgetItem(title);
    item->setData(Qt::AccessibleTextRole, title);
    tableau_->setItem(r, 0, item);
    tableau_->setRowHeight(r, kListRowHeight + 1);
    width = std::max(width, static_cast<int>(title.size()) * kListFontPixels);
  }
  // The first row is current without counting as a choice: only a gesture chooses.
  tableau_->setCurrentCell(0, 0);
  tableau_->blockSignals(false);
  setFixedSize(width, (kListRowHeight + 1) * rows);
  tableau_->setGeometry(0, 0, width, height());
  tableau_->setColumnWidth(0, width);
  CentreOnScreen(this);
  tableau_->setFocus();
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
  Tableau_ = Named(new QTableWidget(player::kMenuRows, 2, this), "Tableau");
  Tableau_->setHorizontalHeaderLabels({"TITRE", "EMPLACEMENT"});
  Tableau_->verticalHeader()->hide();
  Tableau_->setColumnWidth(0, 225);
  Tableau_->setColumnWidth(1, 225);
  Tableau_->setTabKeyNavigation(true);
  Tableau_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  Tableau_->setGeometry(10, 50, 462, Tableau_->horizontalHeader()->sizeHint().height() + 10 * 24 + 4);
  for (int r = 0; r < player::kMenuRows; ++r) Tableau_->setRowHeight(r, 24);
  const int below = Tableau_->geometry().bottom() + 10;
  CheckBox1_ = Named(new QCheckBox("Affichage du menu au lancement de Testivo", this), "CheckBox1");
  CheckBox2_ = Named(new QCheckBox(QString::fromUtf8("Fermeture de Testivo à la fin d'un questionnaire"), this),
                     "CheckBox2");
  Parcourir_ = Named(new QPushButton("&Parcourir", this), "Parcourir");
  Ok_ = Named(new QPushButton("&Ok", this), "Ok");
  CheckBox1_->setGeometry(10, below, 360, 24);
  CheckBox2_->setGeometry(10, below + 32, 360, 24);
  Parcourir_->setGeometry(382, below, 90, 26);
  Ok_->setGeometry(382, below + 32, 90, 26);
  setFixedSize(482, below + 68);
  connect(Tableau_, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    row_ = row;
    column_ = column;
  });
  connect(Parcourir_, &QPushButton::clicked, this, &StartMenuEditor::BrowseForCell);
  connect(Ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void StartMenuEditor::BrowseForCell() {
  if (column_ != 1 || row_ < 0 || !Browse) return;
  if (const auto chosen = Browse()) Tableau_->setItem(row_, 1, new QTableWidgetItem(Q(*chosen)));
}

player::StartMenuSettings StartMenuEditor::Edit(const player::StartMenuSettings& settings) {
  for (int r = 0; r < player::kMenuRows; ++r) {
    Tableau_->setItem(r, 0, new QTableWidgetItem(Q(settings.Rows[r].Title)));
    Tableau_->setItem(r, 1, new QTableWidgetItem(Q(settings.Rows[r].Path)));
  }
  CheckBox1_->setChecked(settings.ShowAtStart);
  CheckBox2_->setChecked(settings.CloseAfterRun);
  Tableau_->setCurrentCell(0, 0);
  row_ = column_ = 0;
  CentreOnScreen(this);
  exec();
  // Leaving the current cell hands a cell being typed into back to the grid.
  Tableau_->setCurrentIndex(QModelIndex());
  player::StartMenuSettings out;
  out.ShowAtStart = CheckBox1_->isChecked();
  out.CloseAfterRun = CheckBox2_->isChecked();
  for (int r = 0; r < player::kMenuRows; ++r) {
    auto text = [&](int c) { return Tableau_->item(r, c) ? Tableau_->item(r, c)->text().toStdString() : std::string(); };
    out.Rows[r] = {text(0), text(1)};
  }
  return out;
}

}  // namespace player::ui
