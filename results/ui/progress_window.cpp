/*
 * Shows one pupil's results as a table and a chart, with buttons to print them or save them as
 * PDF. The pupil comes from a row of the browser's list or from the dialog, and view_ keeps the
 * choice. Render then refills the labels, the table, the chart and the Tab order from view_. Table
 * row, chart point and point widget share one index. Focusing a point selects its table row, and
 * the table's change of row highlights the point, so both ways of choosing end in RowChosen.
 */
#include "ui/progress_window.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "model/browser.h"
#include "platform/qt/qt_canvas.h"
#include "quizdata/nearest_cp1252.h"
#include "ui/utf8_text.h"

namespace results::ui {
namespace {

// A point of the chart as a screen reader and the keyboard reach it: it draws
// nothing (the chart does), takes the focus, and says which point it is.
class ChartPointMark : public QWidget {
 public:
  // The index counts from 0, while the object name counts from 1: index 0 is "PointProgression1".
  // The chosen function is called with the index when the widget gets the focus.
  ChartPointMark(QWidget* chart, int index, std::function<void(int)> chosen)
      : QWidget(chart), index_(index), chosen_(std::move(chosen)) {
    setObjectName(QStringLiteral("PointProgression%1").arg(index + 1));
    // One point at a time is on the Tab key's path (the first, then the last one reached); the arrows go
    // from point to point, so Tab leaves the chart at once however many points it has.
    setFocusPolicy(index == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  // Clicks, arrow keys and Tab all give the focus, so reporting the point here covers the three of
  // them. The other points lose their place on the Tab path in the same step, which keeps exactly
  // one there.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    for (ChartPointMark* m : parentWidget()->findChildren<ChartPointMark*>(Qt::FindDirectChildrenOnly))
      m->setFocusPolicy(m == this ? Qt::StrongFocus : Qt::ClickFocus);
    chosen_(index_);
  }
  void mousePressEvent(QMouseEvent*) override { setFocus(Qt::MouseFocusReason); }
  // Keys not listed go to the base class, which leaves them to the parent widgets; that is how
  // Escape pressed on a point can still close the window.
  void keyPressEvent(QKeyEvent* e) override {
    const auto& marks = parentWidget()->findChildren<ChartPointMark*>(Qt::FindDirectChildrenOnly);
    int to = -1;
    switch (e->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up: to = index_ - 1; break;
      case Qt::Key_Right:
      case Qt::Key_Down: to = index_ + 1; break;
      case Qt::Key_Home: to = 0; break;
      case Qt::Key_End: to = static_cast<int>(marks.size()) - 1; break;
      default: QWidget::keyPressEvent(e); return;
    }
    // An index outside the points matches no widget, so Left on the first point (-1) and Right on
    // the last one leave the focus where it is.
    for (ChartPointMark* m : marks)
      if (m->index_ == to) m->setFocus(Qt::OtherFocusReason);
  }

 private:
  int index_;
  std::function<void(int)> chosen_;
};

// A name field's conversion as the player's fields make it, each side of the
// cursor on its own so that the cursor stays after what was typed.
void ConvertAsTyped(QLineEdit* field) {
  // textEdited is emitted for the user's edits and not for setText, so the correction below
  // doesn't call this function again.
  QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString& typed) {
    const auto recordable = [](const QString& s) {
      return QString::fromStdString(quizdata::RecordableName(s.toStdString()));
    };
    const int at = field->cursorPosition();
    const QString before = recordable(typed.left(at));
    const QString text = before + recordable(typed.mid(at));
    // setText would clear the undo history and the selection, so text that needs no conversion is
    // left untouched.
    if (text == typed) return;
    field->setText(text);
    // The converted part may differ in length from what was typed: if 3 characters before the
    // cursor became 4, the cursor goes after the fourth.
    field->setCursorPosition(static_cast<int>(before.size()));
  });
}

QStringList ProgressStrings(const std::vector<std::string>& texts) {
  QStringList out;
  for (const std::string& t : texts) out << Q(t);
  return out;
}

// Offers the texts that contain what was typed at any place and in either case, so a forename
// finds an entry that starts with the surname. It runs each time the dialog opens, hence the
// disposal of the completer from the time before.
void OfferCompletions(QLineEdit* field, const std::vector<std::string>& texts) {
  auto* completer = new QCompleter(ProgressStrings(texts), field);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  if (QCompleter* old = field->completer()) old->deleteLater();
  field->setCompleter(completer);
}

}  // namespace

// ---- the chart ----

ProgressChart::ProgressChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CourbeProgression"));
  setAccessibleName(QStringLiteral("Courbe de progression"));
  setMinimumHeight(160);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// Replaces the points together with their widgets. Names and descriptions are matched to points by
// index, and a point beyond the end of either list gets an empty text.
void ProgressChart::SetPoints(std::vector<reports::ChartPoint> points, std::string legend,
                              const std::vector<std::string>& names, const std::vector<std::string>& descriptions) {
  points_ = std::move(points);
  legend_ = std::move(legend);
  // An index into the old points could name another point, or none, among the new ones.
  selected_.reset();
  for (QWidget* m : marks_) delete m;
  marks_.clear();
  for (size_t i = 0; i < points_.size(); ++i) {
    auto* mark = new ChartPointMark(this, static_cast<int>(i), [this](int point) { emit PointChosen(point); });
    const QString name = i < names.size() ? Q(names[i]) : QString();
    const QString description = i < descriptions.size() ? Q(descriptions[i]) : QString();
    mark->setAccessibleName(name);
    mark->setAccessibleDescription(description);
    mark->setToolTip(name + QLatin1Char('\n') + description);
    // A child added to a parent that is already visible stays hidden until it is shown.
    mark->show();
    marks_.push_back(mark);
  }
  PlaceMarks();
  update();
}

void ProgressChart::SetSelected(std::optional<size_t> point) {
  if (selected_ == point) return;
  selected_ = point;
  update();
}

// The drawing area inside the margins. PlaceMarks and paintEvent both take it from here, which
// keeps the point widgets over the drawn points.
reports::ChartArea ProgressChart::Area() const {
  const QRect r = rect().adjusted(8, 6, -8, -4);
  return {r.left(), r.top(), r.width(), r.height()};
}

// QFontInfo gives a size in pixels even for a font set in points, for which QFont::pixelSize
// returns -1. The floor of 8 bounds the size given to the chart.
int ProgressChart::FontPixels() const { return std::max(QFontInfo(font()).pixelSize(), 8); }

// Lays the invisible widgets over the chart's points, using the same area, points and font size as
// the drawing. Changing one of these in paintEvent alone would part the two.
void ProgressChart::PlaceMarks() {
  const reports::ChartGeometry g = reports::ProgressChartGeometry(Area(), points_, FontPixels());
  // The widget is a little larger than the drawn marker and at least 14 pixels wide, to be easy to
  // hit: a Marker of 3 gives 11, raised to 14, and a Marker of 6 gives 17.
  const int side = std::max(2 * g.Marker + 5, 14);
  for (size_t i = 0; i < marks_.size() && i < g.Pupil.size(); ++i)
    marks_[i]->setGeometry(g.Pupil[i].first - side / 2, g.Pupil[i].second - side / 2, side, side);
}

void ProgressChart::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The points move with the chart's size, and their widgets don't follow unless they are placed
  // again.
  PlaceMarks();
}

void ProgressChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (points_.empty()) {
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Aucun résultat à montrer."));
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  platform::qt::QtCanvas canvas(&painter);
  reports::DrawProgressChart(canvas, Area(), points_, {font().family().toStdString(), FontPixels(), legend_, selected_});
}

// ---- the pupil's dialog ----

PupilDialog::PupilDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DialogueEleve"));
  setWindowTitle(QStringLiteral("Progression d'un élève"));
  setModal(true);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("NomEleve"));
  group_ = new QLineEdit(this);
  group_->setObjectName(QStringLiteral("GroupeEleve"));
  group_->setPlaceholderText(QStringLiteral("tous les groupes"));
  ConvertAsTyped(name_);
  ConvertAsTyped(group_);
  auto* hint = new QLabel(QStringLiteral("Le nom tel que la liste le montre : NOM PRÉNOM, ou PRÉNOM NOM pour le "
                                         "second de deux élèves. Sans groupe, l'élève est cherché dans tous les "
                                         "groupes."),
                          this);
  hint->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Nom :"), name_);
  form->addRow(QStringLiteral("&Groupe :"), group_);
  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("Annuler"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Nothing to look up while the name is blank.
  connect(name_, &QLineEdit::textChanged, this,
          [this](const QString& text) { ok_->setEnabled(!text.trimmed().isEmpty()); });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(hint);
  layout->addWidget(buttons);
  setMinimumWidth(380);
}

// Runs the dialog filled with the given name and group, and returns the two texts, or nothing when
// it is cancelled. The dialog is reused, so fields, button and completions are set afresh on each
// call.
std::optional<std::pair<std::string, std::string>> PupilDialog::Ask(const std::string& name,
                                                                    const std::string& group,
                                                                    const std::vector<std::string>& names,
                                                                    const std::vector<std::string>& groups) {
  name_->setText(Q(name));
  group_->setText(Q(group));
  // textChanged is not emitted when the text stays the same. On a first call with an empty name
  // the field is already empty, and OK would stay enabled without this line.
  ok_->setEnabled(!name_->text().trimmed().isEmpty());
  OfferCompletions(name_, names);
  OfferCompletions(group_, groups);
  // With the name selected, typing replaces the previous pupil at once.
  name_->selectAll();
  name_->setFocus();
  if (exec() != QDialog::Accepted) return std::nullopt;
  return std::make_pair(name_->text().toStdString(), group_->text().toStdString());
}

// ---- the window ----

ProgressWindow::ProgressWindow(Browser& browser, platform::Dialogs& dialogs, QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(browser), view_(browser.List(), browser.Files(), dialogs) {
  setObjectName(QStringLiteral("FenetreProgression"));
  // The browser's own window alone keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The separator follows the application's default locale and is set before the first Render asks
  // the view for its texts.
  view_.SetDecimalSeparator(QLocale().decimalPoint().toStdString());
  dialog_ = new PupilDialog(this);

  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("EnTeteProgression"));
  QFont big = caption_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  caption_->setFont(big);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("ResumeProgression"));

  table_ = new QTableWidget(0, static_cast<int>(reports::kProgressColumns), this);
  table_->setObjectName(QStringLiteral("TableProgression"));
  table_->setAccessibleName(QStringLiteral("Résultats de l'élève"));
  QStringList headers;
  for (const std::string& h : reports::ProgressHeaders()) headers << Q(h);
  table_->setHorizontalHeaderLabels(headers);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One whole row at a time, since a row stands for one point and the chart highlights a single
  // one.
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->setVisible(false);
  // Tab leaves the table for the chart's points, as a keyboard user expects.
  table_->setTabKeyNavigation(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column 1 takes the width left over; the other columns fit their contents.
  table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  connect(table_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { RowChosen(row); });

  chart_ = new ProgressChart(this);
  // selectRow also moves the current cell, so currentCellChanged follows and RowChosen highlights
  // the point in the chart.
  connect(chart_, &ProgressChart::PointChosen, this, [this](int point) { table_->selectRow(point); });

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->setObjectName(QStringLiteral("SeparationProgression"));
  splitter->addWidget(table_);
  splitter->addWidget(chart_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);
  // Neither the table nor the chart can be dragged down to nothing.
  splitter->setChildrenCollapsible(false);

  auto* note = new QLabel(Q(reports::ClassAverageNote()), this);
  note->setObjectName(QStringLiteral("NoteProgression"));
  note->setWordWrap(true);

  const auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  other_ = button("AutreEleve", QStringLiteral("&Autre élève ..."));
  print_ = button("ImprimerProgression", QStringLiteral("&Imprimer"));
  pdf_ = button("PdfProgression", QStringLiteral("Enregistrer en &PDF ..."));
  QPushButton* close_button = button("FermerProgression", QStringLiteral("&Fermer"));
  connect(other_, &QPushButton::clicked, this, [this] { ChoosePupil(); });
  // The browser's dialogs belong to its own window, which they bring forward: this one comes back after them.
  connect(print_, &QPushButton::clicked, this, [this] {
    view_.Print(browser_.Printing().Printer());
    ComeBack();
  });
  connect(pdf_, &QPushButton::clicked, this, [this] {
    view_.SavePdf(browser_.Printing().Printer());
    ComeBack();
  });
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(other_);
  buttons->addWidget(print_);
  buttons->addWidget(pdf_);
  buttons->addStretch(1);
  buttons->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  layout->addWidget(summary_);
  layout->addWidget(splitter, 1);
  layout->addWidget(note);
  layout->addLayout(buttons);
  resize(780, 600);
  // No pupil has been chosen yet: this first pass sets the labels, and Print and PDF are disabled
  // if there are no cells.
  Render();
}

// Keeps one window per owner, found again by its object name and deleted with the owner. The row
// is tried first; if the view refuses it, the dialog asks for a pupil. When that fails too, a
// window that already has a pupil is shown with that one, and a window without any is returned
// without being shown.
ProgressWindow* ProgressWindow::ShowFor(QWidget* owner, Browser& browser, platform::Dialogs& dialogs, int row) {
  auto* window = owner->findChild<ProgressWindow*>(QStringLiteral("FenetreProgression"));
  if (!window) window = new ProgressWindow(browser, dialogs, owner);
  if (window->view_.ChooseRow(row)) window->Render();
  else if (!window->ChoosePupil() && !window->view_.HasPupil()) return window;
  if (!window->placed_) {
    // Centred on the browser's screen the first time; where the user left it afterwards.
    window->placed_ = true;
    if (const QScreen* screen = owner->screen()) {
      const QRect free = screen->availableGeometry();
      // Shrinking to the free area comes before centring, because the position is worked out from
      // the window's size.
      window->resize(window->size().boundedTo(free.size()));
      window->move(free.center() - window->rect().center());
    }
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void ProgressWindow::ComeBack() {
  // ShowFor may reach this through ChoosePupil before the window was ever shown; ShowFor itself
  // then places it and brings it forward.
  if (!isVisible()) return;
  raise();
  activateWindow();
}

// Recomputes the shown pupil's results after a change in the browser's list. Without a pupil there
// is nothing to recompute.
void ProgressWindow::ListChanged() {
  if (!view_.HasPupil()) return;
  view_.Refresh();
  Render();
}

// Opens the dialog on the current pupil and returns true once a new choice is shown. After a
// cancel, or when the view refuses the typed name and group, it returns false without redrawing
// the window.
bool ProgressWindow::ChoosePupil() {
  const auto typed = dialog_->Ask(view_.PupilName(), view_.PupilGroup(), view_.ListedNames(), view_.ListedGroups());
  if (!typed || !view_.ChooseTyped(typed->first, typed->second)) return false;
  Render();
  ComeBack();
  return true;
}

// Rebuilds what the window shows from view_, and must run after each change of pupil or of
// results. Rows, names, descriptions and points go in the same order, since the selection passes
// between table and chart by index alone.
void ProgressWindow::Render() {
  setWindowTitle(Q(view_.Caption()));
  caption_->setText(Q(view_.Caption()));
  summary_->setText(Q(view_.Summary()));
  const std::vector<reports::ProgressCells> cells = view_.Cells();
  // SetPoints drops the chart's selection further down, so the table gives up its own as well.
  table_->clearSelection();
  table_->setRowCount(static_cast<int>(cells.size()));
  std::vector<std::string> names, descriptions;
  for (size_t r = 0; r < cells.size(); ++r) {
    for (size_t c = 0; c < reports::kProgressColumns; ++c) {
      auto* item = new QTableWidgetItem(Q(cells[r][c]));
      if (reports::ProgressColumnIsNumber(c)) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one it replaces.
      table_->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
    names.push_back(view_.PointName(r));
    descriptions.push_back(view_.PointDescription(r));
  }
  chart_->SetPoints(view_.Points(), view_.PupilName(), names, descriptions);
  // The points, made after the buttons, come between the table and them for the Tab key.
  QWidget* previous = table_;
  for (QWidget* mark : chart_->PointWidgets()) {
    // Chains the widgets in order: table, first point, second point and so on. SetPoints has just
    // made new widgets, so the chain is rebuilt each time; without points the table leads straight
    // to the first button.
    setTabOrder(previous, mark);
    previous = mark;
  }
  setTabOrder(previous, other_);
  chart_->setAccessibleDescription(Q(view_.ChartDescription()));
  // Without results there is nothing to print or save.
  const bool any = !cells.empty();
  print_->setEnabled(any);
  pdf_->setEnabled(any);
}

// The table gives -1 when it has no current cell, for instance once its rows are gone; the chart
// then highlights no point.
void ProgressWindow::RowChosen(int row) {
  chart_->SetSelected(row >= 0 ? std::optional<size_t>(static_cast<size_t>(row)) : std::nullopt);
}

// A plain QWidget, unlike a QDialog, doesn't close on Escape by itself.
void ProgressWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace results::ui
