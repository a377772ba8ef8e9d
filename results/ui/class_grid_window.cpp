/*
 * Shows a class as a grid of pupils by questions, with names and marks in a separate table on the
 * left that stays in place while the questions scroll sideways. Both tables share one model and
 * one selection, and each hides the columns the other shows. The model reads from the window's
 * view_ and wraps every change of source or order in a model reset, whose signal makes ShowOrder
 * bring the combo box and the header arrow into line. Show follows its reset with Rebuild, which
 * sets titles, columns and widths again. Row heights, header heights and vertical scroll positions
 * must stay equal in both tables, or a name would no longer stand beside its answers.
 */
#include "ui/class_grid_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

#include "ui/utf8_text.h"

namespace results::ui {
namespace {

using reports::GridMark;
using reports::GridOrder;

// The choices of "TriGrille", in this order.
constexpr GridOrder kGridOrders[] = {GridOrder::MarkHighFirst, GridOrder::Name, GridOrder::File};

// A selected cell keeps its colour and gets a frame: the selection shows a
// pupil's row without hiding what the row says.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Draws the cell first from a copy of the option without the selected and focus states, so the
  // base class leaves the cell's colour alone. The frame then comes from the original option: two
  // pixels for a selected cell, one for a cell that only has the focus.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain(option);
    const bool selected = plain.state & QStyle::State_Selected;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (!selected && !(option.state & QStyle::State_HasFocus)) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), selected ? 2 : 1));
    painter->setBrush(Qt::NoBrush);
    // A two-pixel pen spreads one pixel to either side of its path; moving the path in by one
    // keeps the frame inside the cell, so it does not mark the neighbours.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

// Shared by both tables so that they get the same fixed row height; different settings would put
// the rows out of line.
QTableView* GridTable(const char* name, QWidget* parent) {
  auto* table = new QTableView(parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setWordWrap(false);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->horizontalHeader()->setHighlightSections(false);
  return table;
}

// Takes symbol and colour from the same functions as the cells, so the legend follows any change
// made there.
QLabel* LegendSwatch(GridMark mark, QWidget* parent) {
  auto* swatch = new QLabel(QString::fromUtf8(reports::GridSymbol(mark)), parent);
  swatch->setAlignment(Qt::AlignCenter);
  swatch->setFixedSize(swatch->fontMetrics().height() * 2, swatch->fontMetrics().height() + 6);
  const QColor colour = GridMarkColour(mark);
  swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; border: 1px solid #808080; }")
                            .arg(colour.isValid() ? colour.name() : QStringLiteral("white")));
  return swatch;
}

}  // namespace

// An invalid colour, given for None, means no background of its own; callers test isValid() and
// fall back to the view's default or, in the legend, to white.
QColor GridMarkColour(GridMark mark) {
  switch (mark) {
    case GridMark::Right: return QColor(0xA9, 0xD5, 0xF5);       // light sky blue
    case GridMark::Partly: return QColor(0xF5, 0xE6, 0x7A);      // yellow
    case GridMark::Wrong: return QColor(0xEE, 0x9A, 0x60);       // orange
    case GridMark::Skipped: return QColor(0xC4, 0xC4, 0xC4);     // grey
    case GridMark::NotReached: return QColor(0xEE, 0xEE, 0xEE);  // pale grey
    case GridMark::Open: return QColor(0xE2, 0xDB, 0xEF);        // greyish lavender: neither right nor wrong
    case GridMark::None: return {};
  }
  return {};
}

// Serves the name and mark columns first, then the questions. The texts for tool tips and screen
// readers come from view_, so the colour of a cell is not the only carrier of its meaning.
QVariant ClassGridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= view_.RowCount()) return {};
  const int row = index.row();
  if (index.column() == kNameColumn || index.column() == kMarkColumn) {
    const bool name = index.column() == kNameColumn;
    switch (role) {
      case Qt::DisplayRole: return name ? Q(view_.Row(row).Name) : Q(view_.Row(row).Mark);
      case Qt::ToolTipRole: return name ? Q(view_.NameSpoken(row)) : Q(view_.MarkSpoken(row));
      case Qt::AccessibleTextRole: return name ? Q(view_.NameSpoken(row)) : Q(view_.MarkSpoken(row));
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(name ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter));
      default: return {};
    }
  }
  // Questions count from 1 while columns count from 0: the column at kFirstQuestionColumn is
  // question 1 and the next one question 2. Columns outside the question range get an empty value.
  const int question = index.column() - kFirstQuestionColumn + 1;
  if (question < 1 || question > view_.QuestionCount()) return {};
  const GridMark mark = view_.Cell(row, question).Mark;
  switch (role) {
    case Qt::DisplayRole: return Q(view_.CellText(row, question));
    case Qt::ToolTipRole: return Q(view_.CellToolTip(row, question));
    case Qt::AccessibleTextRole: return Q(view_.CellSpoken(row, question));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::BackgroundRole: {
      const QColor colour = GridMarkColour(mark);
      return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole:
      // Black on every light background, whatever the desktop's theme.
      return GridMarkColour(mark).isValid() ? QVariant(QColor(Qt::black)) : QVariant();
    case Qt::FontRole: {
      // Bold symbols read from the back of the room and in a grey print.
      QFont bold;
      // Only the weight is set on this font, so the delegate takes family and size from the view
      // when it combines the two.
      bold.setBold(true);
      return bold;
    }
    // Gives the mark itself as a number, for callers that need it without reading it back from a
    // symbol or a colour.
    case kGridMarkRole: return static_cast<int>(mark);
    default: return {};
  }
}

QVariant ClassGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section == kNameColumn || section == kMarkColumn) {
    const bool name = section == kNameColumn;
    if (role == Qt::DisplayRole) return name ? QStringLiteral("Élève") : QStringLiteral("Note");
    if (role == Qt::ToolTipRole)
      return name ? QStringLiteral("Cliquer pour trier par nom") : QStringLiteral("Cliquer pour trier par note");
    return {};
  }
  const int question = section - kFirstQuestionColumn + 1;
  if (question < 1 || question > view_.QuestionCount()) return {};
  switch (role) {
    // The heading has two lines, the question's label and its facility; Rebuild reserves the
    // header height for both.
    case Qt::DisplayRole: return Q(view_.QuestionLabel(question) + "\n" + view_.FacilityLabel(question));
    case Qt::ToolTipRole: return Q(view_.QuestionToolTip(question));
    case Qt::AccessibleTextRole:
      return Q("Question " + std::to_string(question) + ", facilité " + view_.FacilityLabel(question));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return {};
  }
}

// The direction the header passes is ignored: names and marks each have a single order, so a
// second click on the same heading keeps it. ShowOrder then turns the arrow back to match. Other
// columns do not sort.
void ClassGridTableModel::sort(int column, Qt::SortOrder) {
  if (column == kNameColumn) Reorder(GridOrder::Name);
  else if (column == kMarkColumn) Reorder(GridOrder::MarkHighFirst);
}

// The reset is closed whether or not the read succeeds, as a view left between begin and end would
// hold stale indexes. Its modelReset signal reaches ShowOrder before this method returns.
bool ClassGridTableModel::Show(const GridSource& source, platform::Dialogs& dialogs) {
  beginResetModel();
  const bool read = view_.Show(source, dialogs);
  endResetModel();
  return read;
}

// A reset also drops the current selection, so no frame remains on a row that now holds another
// pupil.
void ClassGridTableModel::Reorder(GridOrder order) {
  beginResetModel();
  view_.SetOrder(order);
  endResetModel();
}

// Qt::Window makes this a window of its own even with a parent, which still owns it. The model
// refers to view_, so the separator is set and the model created before the tables that use them.
ClassGridWindow::ClassGridWindow(platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName(QStringLiteral("FenetreGrille"));
  view_.SetDecimalSeparator(QLocale().decimalPoint().toStdString());
  table_ = new ClassGridTableModel(view_, this);

  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("ResumeGrille"));
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  order_ = new QComboBox(this);
  order_->setObjectName(QStringLiteral("TriGrille"));
  order_->addItems({QStringLiteral("par note, la plus haute d'abord"), QStringLiteral("par nom"),
                    QStringLiteral("dans l'ordre du fichier")});
  auto* order_label = new QLabel(QStringLiteral("&Trier :"), this);
  order_label->setBuddy(order_);

  names_ = GridTable("NomsGrille", this);
  grid_ = GridTable("GrilleClasse", this);
  // Both tables need the very same model, because a view accepts a selection model only when it
  // works on the view's own model. The models are therefore set before the selection is shared
  // below.
  names_->setModel(table_);
  grid_->setModel(table_);
  grid_->setItemDelegate(new GridCellDelegate(grid_));
  // One selection for both: a pupil clicked on the left is framed across the questions.
  names_->setSelectionModel(grid_->selectionModel());
  names_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The bar is hidden but still works: the connections below move it along with the grid's bar.
  names_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  names_->horizontalHeader()->setSortIndicatorShown(true);
  // Set before sorting is enabled, since setSortingEnabled sorts at once by the current indicator.
  // This way the first order is by mark, highest first.
  names_->horizontalHeader()->setSortIndicator(ClassGridTableModel::kMarkColumn, Qt::DescendingOrder);
  names_->setSortingEnabled(true);
  names_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The names scroll with the questions, up and down.
  connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, names_->verticalScrollBar(), &QScrollBar::setValue);
  // The two connections do not call each other without end, because setValue emits valueChanged
  // only when the value really changes.
  connect(names_->verticalScrollBar(), &QScrollBar::valueChanged, grid_->verticalScrollBar(), &QScrollBar::setValue);
  // Under the names, room for the questions' scroll bar, so that the rows stay level.
  connect(grid_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    // A maximum above 0 means the questions do not fit and the grid shows its bar; the names then
    // show one too and lose the same height.
    names_->setHorizontalScrollBarPolicy(max > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  });

  auto* legend = new QWidget(this);
  legend->setObjectName(QStringLiteral("LegendeGrille"));
  auto* legend_layout = new QGridLayout(legend);
  legend_layout->setContentsMargins(0, 0, 0, 0);
  legend_layout->setHorizontalSpacing(6);
  int at = 0;
  // Four marks to a row, each taking two columns, one for the swatch and one for the name: at = 5
  // gives row 1, with the swatch in column 2 and the name in column 3.
  for (const GridMark mark : reports::kGridMarks) {
    const int row = at / 4, column = (at % 4) * 2;
    legend_layout->addWidget(LegendSwatch(mark, legend), row, column);
    auto* text = new QLabel(QString::fromUtf8(reports::GridMarkName(mark)), legend);
    legend_layout->addWidget(text, row, column + 1);
    ++at;
  }
  // Column 8 lies after the eight used ones, 0 to 7, and takes the spare width, so the legend
  // stays packed to the left.
  legend_layout->setColumnStretch(8, 1);
  auto* close_button = new QPushButton(QStringLiteral("&Fermer"), this);
  close_button->setObjectName(QStringLiteral("FermerGrille"));
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  // Unlike a QDialog, a plain QWidget does not close on Escape by itself.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);

  auto* top = new QHBoxLayout;
  top->addWidget(summary_, 1);
  top->addWidget(order_label);
  top->addWidget(order_);
  auto* tables = new QHBoxLayout;
  tables->setSpacing(0);
  tables->addWidget(names_);
  tables->addWidget(grid_, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(legend, 1);
  bottom->addWidget(close_button, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(tables, 1);
  layout->addLayout(bottom);

  // activated comes only from a choice by the user, so setting the index in ShowOrder does not
  // start another reorder.
  connect(order_, &QComboBox::activated, this, &ClassGridWindow::OrderChosen);
  connect(table_, &QAbstractItemModel::modelReset, this, &ClassGridWindow::ShowOrder);
  Rebuild();
}

// Avoids reading again when the source asked for equals the one shown, and then reports success.
// Use Show to force a new read of the same source.
bool ClassGridWindow::Follow(const GridSource& source) {
  if (view_.Source() && *view_.Source() == source) return true;
  return Show(source);
}

// Rebuild runs after a failed read too, so that title, summary and columns match whatever view_
// holds now.
bool ClassGridWindow::Show(const GridSource& source) {
  const bool read = table_->Show(source, dialogs_);
  Rebuild();
  return read;
}

// The index follows kGridOrders, so the texts added to the combo box must keep that order: index 1
// is by name. The check drops the -1 a combo box uses for no choice.
void ClassGridWindow::OrderChosen(int index) {
  if (index >= 0 && index < static_cast<int>(std::size(kGridOrders))) table_->Reorder(kGridOrders[index]);
}

// Runs after every model reset and at the end of Rebuild, so an order changed by a header click
// also appears in the combo box, and the reverse.
void ClassGridWindow::ShowOrder() {
  const GridOrder order = view_.Order();
  for (int i = 0; i < static_cast<int>(std::size(kGridOrders)); ++i)
    if (kGridOrders[i] == order) {
      const QSignalBlocker quiet(order_);
      order_->setCurrentIndex(i);
    }
  // The header shows the order without sorting again.
  QHeaderView* header = names_->horizontalHeader();
  // Without the blocker, moving the arrow would emit sortIndicatorChanged, and the table would
  // sort, reset the model and come back here. The file's own order gets section -1, which shows no
  // arrow.
  const QSignalBlocker quiet(header);
  if (order == GridOrder::Name) header->setSortIndicator(ClassGridTableModel::kNameColumn, Qt::AscendingOrder);
  else if (order == GridOrder::MarkHighFirst)
    header->setSortIndicator(ClassGridTableModel::kMarkColumn, Qt::DescendingOrder);
  else
    header->setSortIndicator(-1, Qt::AscendingOrder);
  // Requests the repaint explicitly, since the header's signals are blocked while the arrow moves.
  header->viewport()->update();
}

// Brings everything that depends on the source up to date. The columns are hidden first and the
// widths and heights set next, because FitSize at the end measures the result.
void ClassGridWindow::Rebuild() {
  setWindowTitle(Q(view_.Caption()));
  summary_->setText(Q(view_.Summary()));
  const int columns = table_->columnCount();
  for (int c = 0; c < columns; ++c) {
    const bool question = c >= ClassGridTableModel::kFirstQuestionColumn;
    // Each model column is visible in exactly one of the tables: name and mark on the left, the
    // questions on the right.
    names_->setColumnHidden(c, question);
    grid_->setColumnHidden(c, !question);
  }
  // Every question as wide as the widest heading, so that the columns line
  // up and as many as can be show at once.
  const QFontMetrics header_font(grid_->horizontalHeader()->font());
  // Starts at twice the text height so that a short heading still leaves room for a symbol. With a
  // text height of 15 and a widest heading of 34, the maximum of 30 and 34 plus 8 gives 42 pixels.
  int question_width = grid_->fontMetrics().height() * 2;
  for (int q = 1; q <= view_.QuestionCount(); ++q)
    question_width = std::max({question_width, header_font.horizontalAdvance(Q(view_.QuestionLabel(q))),
                               header_font.horizontalAdvance(Q(view_.FacilityLabel(q)))});
  question_width += 8;
  grid_->horizontalHeader()->setDefaultSectionSize(question_width);
  // The default size above serves sections created later; the existing ones are set one by one so
  // that a width from an earlier source does not remain.
  for (int c = ClassGridTableModel::kFirstQuestionColumn; c < columns; ++c) grid_->setColumnWidth(c, question_width);
  // Both headings as high as the questions' two lines.
  const int header_height = std::max(grid_->horizontalHeader()->sizeHint().height(),
                                     header_font.height() * 2 + 10);
  // The same height on both sides makes the first rows start level, although the names' headings
  // have only one line.
  grid_->horizontalHeader()->setFixedHeight(header_height);
  names_->horizontalHeader()->setFixedHeight(header_height);
  names_->resizeColumnToContents(ClassGridTableModel::kNameColumn);
  // Bounds the fitted width: 80 becomes 120 and 300 becomes 260, so one very long name cannot push
  // the questions out of the window.
  names_->setColumnWidth(ClassGridTableModel::kNameColumn,
                         std::clamp(names_->columnWidth(ClassGridTableModel::kNameColumn), 120, 260));
  names_->resizeColumnToContents(ClassGridTableModel::kMarkColumn);
  const int names_width = names_->columnWidth(ClassGridTableModel::kNameColumn) +
                          names_->columnWidth(ClassGridTableModel::kMarkColumn) + 2 * names_->frameWidth();
  // Exactly the two columns and the frame on both sides, so the names need no sideways scrolling
  // and all further width goes to the grid.
  names_->setFixedWidth(names_width);
  ShowOrder();
  // Only the first source sizes the window; later ones leave the size the user may have chosen.
  if (!sized_ && view_.Source()) FitSize();
}

void ClassGridWindow::FitSize() {
  sized_ = true;
  // As large as the grid, within most of the screen.
  const int rows = std::max(view_.RowCount(), 5);
  // Sums the width of the visible question columns, the frame and a vertical scroll bar, so that
  // the bar does not cover the last question.
  const int grid_width = grid_->horizontalHeader()->length() + 2 * grid_->frameWidth() +
                         grid_->verticalScrollBar()->sizeHint().width();
  const int grid_height = grid_->horizontalHeader()->height() + rows * grid_->verticalHeader()->defaultSectionSize() +
                          2 * grid_->frameWidth() + grid_->horizontalScrollBar()->sizeHint().height();
  // What the window needs besides the tables, such as summary, legend, button and margins: its
  // size hint less the tables' hints, which add up in width and of which the larger counts in
  // height.
  const QSize chrome = sizeHint() - QSize(names_->sizeHint().width() + grid_->sizeHint().width(),
                                          std::max(names_->sizeHint().height(), grid_->sizeHint().height()));
  QSize wanted(names_->width() + grid_width + chrome.width(), grid_height + chrome.height());
  // Assumed only when no screen can be found.
  QRect available(0, 0, 1024, 768);
  if (const QScreen* s = screen() ? screen() : QApplication::primaryScreen()) available = s->availableGeometry();
  // The upper limit comes first and the minimum second, so the minimum wins on a small screen. An
  // available area of 1920 by 1040 caps the window at 1728 by 936; one 600 wide would cap it at
  // 540, which is then raised to 560.
  wanted = wanted.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10))
               .expandedTo(QSize(560, 360));
  resize(wanted);
}

}  // namespace results::ui
