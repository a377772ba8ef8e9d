/*
 * Lays out the results view and fills it from one ResultsScreen at a time. Show puts the screen's
 * data into the widgets with rendering_ raised, so that selections made by the code are not sent
 * out as clicks, then shares out the space again. The pane ratios change only when a splitter is
 * moved; resizing the panel or showing a new screen applies them afresh. The answer grid leads the
 * two mark columns beside it, which take their scroll position from its scroll bar and one mark
 * per answer row.
 */
#include "ui/results_panel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/analysis_pane.h"
#include "ui/answer_graph_widget.h"
#include "ui/mark_column.h"
#include "ui/mark_histogram.h"
#include "ui/results_grids.h"
#include "ui/utf8_text.h"

namespace results::ui {
namespace {

constexpr int kListItem = 13;  // ListFichier, ListBox1
constexpr int kHeaderRow = 15;

QFont PixelFont(int pixels) {
  QFont f = QApplication::font();
  f.setPixelSize(pixels);
  return f;
}

QLabel* CaptionPanel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignCenter);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Raised);
  label->setMinimumHeight(label->sizeHint().height() + 4);
  return label;
}

QListWidget* PlainList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setFont(PixelFont(12));
  list->setUniformItemSizes(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setMinimumHeight(10);
  return list;
}

void SetItems(QListWidget* list, const std::vector<std::string>& texts, int current) {
  // An unchanged list is not cleared and refilled when only the current row differs. Both a
  // rebuild and setCurrentRow can fire currentRowChanged, so the caller raises rendering_ first. A
  // current row out of range, such as 5 in a list of 5, leaves none selected.
  bool same = list->count() == static_cast<int>(texts.size());
  for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == Q(texts[static_cast<size_t>(i)]);
  if (!same) {
    list->clear();
    for (const std::string& t : texts) {
      auto* item = new QListWidgetItem(Q(t), list);
      item->setSizeHint(QSize(item->sizeHint().width(), kListItem));
    }
  }
  if (current >= 0 && current < list->count()) list->setCurrentRow(current);
  else list->setCurrentRow(-1);
}

// The width a column needs for its texts.
int TextWidth(const QTableWidget* grid, int column) {
  const QFontMetrics m(grid->font());
  int w = 0;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (const QTableWidgetItem* item = grid->item(r, column)) w = std::max(w, m.horizontalAdvance(item->text()));
  // A column with text gets ten pixels of margin: a widest text of 50 pixels gives 60. A column of
  // empty cells gives 0 and so vanishes.
  return w == 0 ? 0 : w + 10;
}

}  // namespace

ResultsPanel::ResultsPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("panResu"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter1_ = new QSplitter(Qt::Horizontal, this);
  splitter1_->setObjectName(QStringLiteral("Splitter1"));
  splitter1_->setChildrenCollapsible(false);
  layout->addWidget(splitter1_);

  // Left pane: the questionnaires of a group above the header grid.
  left_ = new QWidget(splitter1_);
  left_->setObjectName(QStringLiteral("PanResLeft"));
  left_->setMinimumWidth(10);
  auto* left_layout = new QVBoxLayout(left_);
  left_layout->setContentsMargins(0, 0, 0, 0);
  splitter3_ = new QSplitter(Qt::Vertical, left_);
  splitter3_->setObjectName(QStringLiteral("Splitter3"));
  splitter3_->setChildrenCollapsible(false);
  left_layout->addWidget(splitter3_);
  files_box_ = new QWidget(splitter3_);
  auto* files_layout = new QVBoxLayout(files_box_);
  files_layout->setContentsMargins(0, 0, 0, 0);
  files_layout->setSpacing(0);
  panel3_ = CaptionPanel("Panel3", QStringLiteral("Questionnaire"), files_box_);
  files_ = PlainList("ListFichier", files_box_);
  files_layout->addWidget(panel3_);
  files_layout->addWidget(files_, 1);
  // Being built with the splitter as parent makes a widget its next pane: files_box_ is pane 0,
  // header_ 1 and marks_ 2. KeepProportions hands out sizes in that order, so the order of
  // construction matters.
  header_ = ReadOnlyGrid("Eleve", kHeaderRow, splitter3_);
  header_->setFont(PixelFont(9));
  header_->setColumnCount(2);
  header_->setShowGrid(true);
  header_->setMinimumHeight(10);
  marks_ = new MarkHistogram(splitter3_);
  marks_->hide();
  files_box_->hide();

  // Right pane: the questions above the answer lines or the graph.
  auto* right = new QWidget(splitter1_);
  right->setObjectName(QStringLiteral("panResRight"));
  auto* right_layout = new QVBoxLayout(right);
  right_layout->setContentsMargins(0, 0, 0, 0);
  splitter4_ = new QSplitter(Qt::Vertical, right);
  splitter4_->setObjectName(QStringLiteral("Splitter4"));
  splitter4_->setChildrenCollapsible(false);
  right_layout->addWidget(splitter4_);
  auto* questions_box = new QWidget(splitter4_);
  auto* questions_layout = new QVBoxLayout(questions_box);
  questions_layout->setContentsMargins(0, 0, 0, 0);
  questions_layout->setSpacing(0);
  panel1_ = CaptionPanel("Panel1", QStringLiteral("Question"), questions_box);
  questions_ = PlainList("ListBox1", questions_box);
  questions_layout->addWidget(panel1_);
  questions_layout->addWidget(questions_, 1);

  auto* bottom = new QWidget(splitter4_);
  bottom->setMinimumHeight(10);
  auto* bottom_layout = new QVBoxLayout(bottom);
  bottom_layout->setContentsMargins(0, 0, 0, 0);
  answers_ = new QWidget(bottom);
  answers_->setObjectName(QStringLiteral("lesReponses"));
  auto* answers_layout = new QHBoxLayout(answers_);
  answers_layout->setContentsMargins(0, 0, 0, 0);
  answers_layout->setSpacing(0);
  ticked_ = new MarkColumn("DrawGrid2", answers_);
  expected_ = new MarkColumn("DrawGrid1", answers_);
  lines_ = ReadOnlyGrid("StringGrid2", kLineRow + kGridLine, answers_);
  lines_->setFrameShape(QFrame::NoFrame);
  lines_->setColumnCount(2);
  lines_->setRowCount(1);
  answers_layout->addWidget(ticked_);
  answers_layout->addWidget(expected_);
  answers_layout->addWidget(lines_, 1);
  graph_ = new AnswerGraphWidget(bottom);
  graph_->hide();
  analysis_ = new AnalysisPane(bottom);
  analysis_->hide();
  bottom_layout->addWidget(answers_);
  bottom_layout->addWidget(graph_);
  bottom_layout->addWidget(analysis_);

  splitter1_->setStretchFactor(1, 1);
  splitter3_->setStretchFactor(1, 1);
  splitter4_->setStretchFactor(1, 1);

  // Row -1, no selection, is dropped here, while the question list below passes it on.
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!rendering_ && row >= 0) emit FileClicked(row);
  });
  connect(questions_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!rendering_) emit QuestionClicked(row);
  });
  connect(lines_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    expected_->SetScroll(v);
    ticked_->SetScroll(v);
  });
  // A dragged splitter changes its own pane's ratio only.
  connect(splitter1_, &QSplitter::splitterMoved, this, [this] {
    if (auto r = RatioAfterMove(width(), left_->width())) ratios_.Splitter1 = *r;
  });
  // The list is measured without its caption, since KeepProportions adds the caption's height back
  // when it applies the ratio. Measuring the whole pane would count the caption twice.
  connect(splitter3_, &QSplitter::splitterMoved, this, [this] {
    if (auto r = RatioAfterMove(height(), files_->height())) ratios_.Splitter3 = *r;
  });
  connect(splitter4_, &QSplitter::splitterMoved, this, [this] {
    if (auto r = RatioAfterMove(height(), questions_->height())) ratios_.Splitter4 = *r;
  });
  questions_->installEventFilter(this);
  lines_->viewport()->installEventFilter(this);
  SizeMarkColumns();
}

void ResultsPanel::Show(const ResultsScreen& s) {
  rendering_ = true;
  files_box_->setVisible(s.Group);
  SetItems(files_, s.Files, s.FileIndex);
  header_->setVisible(s.HeaderShown);
  FillHeader(s.Header);
  marks_->setVisible(s.Group && s.HeaderShown);
  marks_->SetMarks(s.MarkCounts, s.MarkMean, s.MarkMedian, QLocale().decimalPoint());
  SetItems(questions_, s.Questions, s.QuestionIndex);
  // One of the three shows: the analysis wins over the graph, and the answer lines come up when
  // neither is asked for. With GraphShown and AnalysisShown both true, only the analysis is seen.
  answers_->setVisible(!s.GraphShown && !s.AnalysisShown);
  graph_->setVisible(s.GraphShown && !s.AnalysisShown);
  analysis_->setVisible(s.AnalysisShown);
  FillAnswers(s);
  analysis_->Fill(s.Analysis);
  graph_->SetData(s.Question.Graph);
  rendering_ = false;
  // Comes last, because the split depends on which panes were just shown or hidden.
  KeepProportions();
}

void ResultsPanel::FillHeader(const std::vector<reports::HeaderRow>& rows) {
  header_->clearSelection();
  // Row 0 stays blank above the figures, so 8 header rows make a grid of 9 and rows[0] lands in
  // grid row 1.
  header_->setRowCount(static_cast<int>(rows.size()) + 1);
  for (int c = 0; c < 2; ++c) SetCell(header_, 0, c, {});
  for (size_t i = 0; i < rows.size(); ++i) {
    SetCell(header_, static_cast<int>(i) + 1, 0, Q(rows[i].Label));
    SetCell(header_, static_cast<int>(i) + 1, 1, Q(rows[i].Value));
  }
  for (int c = 0; c < 2; ++c) header_->setColumnWidth(c, TextWidth(header_, c));
}

void ResultsPanel::FillAnswers(const ResultsScreen& s) {
  const reports::QuestionView& q = s.Question;
  // Three columns or more mean a group: counts in column 0, texts in column 1. Otherwise the texts
  // are in column 0.
  const bool group = s.TableColumns >= 3;
  lines_->clearSelection();
  lines_->setColumnCount(s.TableColumns);
  lines_->setRowCount(std::max<int>(1, static_cast<int>(q.Rows.size())));
  const int text_column = group ? 1 : 0;
  // Blanked first, so that no text of the question shown before remains: outside a group column 1
  // is not written below, and with no rows at all the one line kept must be empty.
  for (int r = 0; r < lines_->rowCount(); ++r)
    for (int c = 0; c < lines_->columnCount(); ++c) SetCell(lines_, r, c, {});
  std::vector<reports::Mark> expected, ticked;
  for (size_t r = 0; r < q.Rows.size(); ++r) {
    const reports::AnswerRow& row = q.Rows[r];
    // A typed answer may hold line breaks: the cell shows all of it on one
    // line, and its tip shows it as typed.
    const QString whole = Q(row.Text);
    QString one_line = whole;
    // The pair goes first, so that a carriage return and line feed together become one space;
    // replacing the single characters first would leave two.
    one_line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    one_line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    SetCell(lines_, static_cast<int>(r), text_column, one_line);
    lines_->item(static_cast<int>(r), text_column)->setToolTip(one_line == whole ? QString() : whole);
    if (group) SetCell(lines_, static_cast<int>(r), 0, Q(row.Count));
    expected.push_back(row.Expected);
    ticked.push_back(row.Ticked);
  }
  // Kept in members and set before FitLineColumns, which reads them now and again at each later
  // resize, when no screen is at hand.
  group_ = group;
  counts_shown_ = q.ShowCounts;
  FitLineColumns();
  expected_->SetMarks(std::move(expected));
  ticked_->SetMarks(std::move(ticked));
  expected_->setVisible(q.ShowMarks);
  ticked_->setVisible(q.ShowMarks);
}

void ResultsPanel::FitLineColumns() {
  // The text column fills the table, wider when a line needs it.
  if (group_) {
    // A shown count column is at least 24 pixels, a hidden one 0. With a viewport of 300 and
    // counts at 24, the text column gets 276, or 400 if its longest line needs that, and the grid
    // then scrolls sideways.
    lines_->setColumnWidth(0, counts_shown_ ? std::max(TextWidth(lines_, 0), 24) : 0);
    lines_->setColumnWidth(1, std::max(TextWidth(lines_, 1), lines_->viewport()->width() - lines_->columnWidth(0)));
    lines_->setColumnWidth(2, 0);
  } else {
    lines_->setColumnWidth(0, std::max(TextWidth(lines_, 0), lines_->viewport()->width()));
    lines_->setColumnWidth(1, 0);
  }
}

void ResultsPanel::SizeMarkColumns() {
  // A fifteenth of the question list's width: 300 pixels give 20. The floor of 1 keeps the columns
  // from vanishing beside a very narrow list.
  const int w = std::max(reports::RoundEven(questions_->width() / 15.0), 1);
  expected_->setFixedWidth(w);
  ticked_->setFixedWidth(w);
}

void ResultsPanel::KeepProportions() {
  const int w = width(), h = height();
  if (w <= 0 || h <= 0) return;
  const int left = PaneSize(w, ratios_.Splitter1);
  splitter1_->setSizes({left, std::max(w - left - splitter1_->handleWidth(), 10)});
  if (files_box_->isVisible()) {
    const int top = PaneSize(h, ratios_.Splitter3) + panel3_->height();
    const int rest = std::max(h - top, 10);
    // With a height of 400 and top at 150, rest is 250: six rows of 15 pixels, a frame of 1 and
    // the margin make 90 + 2 + 4 = 96 for the figures. Twelve rows would want 186 and are held to
    // half of rest, 125, so that the marks keep room.
    if (marks_->isVisible()) {
      // The figures take the rows they show; the marks below take what is left.
      const int figures = std::min(header_->verticalHeader()->length() + 2 * header_->frameWidth() + 4, rest / 2);
      splitter3_->setSizes({top, figures, std::max(rest - figures - splitter3_->handleWidth(), 10)});
    } else {
      splitter3_->setSizes({top, rest, 0});
    }
  }
  const int top = PaneSize(h, ratios_.Splitter4) + panel1_->height();
  splitter4_->setSizes({top, std::max(h - top, 10)});
}

void ResultsPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  KeepProportions();
}

bool ResultsPanel::eventFilter(QObject* watched, QEvent* e) {
  // The viewport also changes width when the vertical scroll bar comes or goes, without the panel
  // being resized, so it is watched itself.
  if (watched == lines_->viewport() && e->type() == QEvent::Resize) FitLineColumns();
  if (watched == questions_) {
    if (e->type() == QEvent::Resize) {
      SizeMarkColumns();
    } else if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
      // F1 stops here: returning true keeps the key from the list and its parents. Resizes are
      // passed on, as the list must still handle them itself.
      emit QuestionHelpRequested();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace results::ui
