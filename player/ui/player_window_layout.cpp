// The window's widgets and their layout.
#include "ui/player_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <cmath>

#include "model/geometry.h"
#include "ui/picture_window.h"
#include "ui/widgets.h"
#include "ui/window_style.h"

namespace player::ui {

using namespace style;
using player::AnswerLayout;

void PlayerWindow::BuildWidgets() {
  auto* central = Panel(this, "Client");
  setCentralWidget(central);

  question_band_ = Panel(central, "Panel2");
  question_text_ = Named(new QTextEdit(question_band_), "Memo1");
  question_text_->setReadOnly(true);
  // No margin above the first line: scrolling by lines then never leaves a sliver of one.
  question_text_->document()->setDocumentMargin(0);
  question_text_->setFrameShape(QFrame::NoFrame);
  question_text_->setFocusPolicy(Qt::NoFocus);
  question_text_->setContextMenuPolicy(Qt::NoContextMenu);
  question_text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Colour(question_text_, QPalette::Base, kFace);
  Colour(question_text_, QPalette::Text, kBlue);
  // A long question scrolls by whole lines, never stopping on a sliced one.
  QScrollBar* question_bar = question_text_->verticalScrollBar();
  connect(question_bar, &QScrollBar::rangeChanged, this, [this, question_bar] {
    question_bar->setSingleStep(question_line_);
    question_bar->setPageStep(question_line_ * std::max(1, question_lines_shown_ - 1));
  });
  connect(question_bar, &QScrollBar::valueChanged, this, [this, question_bar](int v) {
    const int snapped = (v + question_line_ / 2) / question_line_ * question_line_;
    if (snapped != v && snapped <= question_bar->maximum()) question_bar->setValue(snapped);
  });
  picture_box_ = Named(new QLabel(question_band_), "Image1");
  picture_box_->setAlignment(Qt::AlignCenter);
  Named(new QWidget(question_band_), "Panel5")->setGeometry(0, 0, 10, 10);
  Named(new QWidget(question_band_), "Panel8")->setGeometry(0, 0, 10, 10);

  spacer_ = Panel(central, "Panel12");
  spacer_->setFocusPolicy(Qt::StrongFocus);

  countdown_column_ = Panel(central, "Panel9");
  countdown_gauge_ = Gauge(countdown_column_, "Gauge3", kBlue, Qt::Vertical);
  countdown_column_->hide();

  tick_column_ = Panel(central, "Panel14");
  for (int i = 0; i < 3; ++i) {
    tick_boxes_[i] = new TickBox(tick_column_);
    tick_boxes_[i]->setObjectName(QString("Coche%1").arg(i + 1));
    connect(tick_boxes_[i], &TickBox::clicked, this, [this, i] { AnswerClick(i); });
  }
  statement_ticks_ = Named(new TickColumn(tick_column_), "DrawGrid1");
  statement_ticks_->hide();
  connect(statement_ticks_, &TickColumn::rowClicked, this, [this](int row) { engine_->TickStatement(row); });
  connect(statement_ticks_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(statement_ticks_->mapToGlobal(p)); });

  answer_area_ = Panel(central, "Panel15");
  answer1_ = Named(new QTextEdit(answer_area_), "Memo2");
  answer2_ = Named(new QTextEdit(answer_area_), "Memo3");
  answer3_ = Named(new QTextEdit(answer_area_), "Memo4");
  for (QTextEdit* m : {answer1_, answer2_, answer3_}) {
    m->setAcceptRichText(false);
    m->document()->setDocumentMargin(2);
    SetReadOnlyLook(m);
    m->hide();
  }
  answer1_->installEventFilter(this);
  statements_ = Named(new QTableWidget(answer_area_), "StringGrid1");
  statements_->setColumnCount(3);
  statements_->horizontalHeader()->hide();
  statements_->verticalHeader()->hide();
  statements_->setColumnHidden(1, true);
  statements_->setColumnHidden(2, true);
  statements_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  statements_->setSelectionMode(QAbstractItemView::NoSelection);
  statements_->setFocusPolicy(Qt::NoFocus);
  statements_->setFrameShape(QFrame::NoFrame);
  statements_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  statements_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  statements_->setWordWrap(true);
  statements_->setTextElideMode(Qt::ElideNone);
  statements_->setShowGrid(false);  // the delegate draws the line the tick column has
  statements_->setItemDelegate(new StatementDelegate(statements_));
  statements_->viewport()->setCursor(Qt::PointingHandCursor);
  statements_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows take exactly the pitch of the tick column, never a style's minimum.
  statements_->verticalHeader()->setMinimumSectionSize(1);
  statements_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  statements_->setContextMenuPolicy(Qt::CustomContextMenu);
  statements_->hide();
  connect(statements_->verticalScrollBar(), &QScrollBar::valueChanged, statement_ticks_, &TickColumn::SetOffset);
  statement_ticks_->installEventFilter(this);  // its wheel scrolls the statements
  connect(statement_ticks_, &TickColumn::currentRowChanged, this, [this](int row) {
    if (auto* item = statements_->item(row, 0)) statements_->scrollToItem(item);
    statement_ticks_->setAccessibleName(StatementName(row));
  });
  connect(statements_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(statements_->viewport()->mapToGlobal(p)); });

  navigation_band_ = Panel(central, "Panel4");
  navigation_band_->setMouseTracking(true);
  navigation_band_->installEventFilter(this);
  skip_ = Named(new ClickLabel("PASSAGE SANS REPONSE", navigation_band_), "SSRep");
  go_on_ = Named(new ClickLabel("QUESTION SUIVANTE", navigation_band_), "Suite");
  connect(skip_, &ClickLabel::clicked, this, [this] { engine_->Skip(); });
  connect(go_on_, &ClickLabel::clicked, this, [this] { engine_->GoOn(); });

  name_band_ = Panel(central, "Panel3");
  first_name_label_ = Named(new QLabel(name_band_), "Label1");
  second_name_label_ = Named(new QLabel(name_band_), "Label2");
  first_name_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  second_name_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (auto [label, colour] : {std::pair{first_name_label_, kGreen}, std::pair{second_name_label_, kNavy}}) {
    label->setAutoFillBackground(true);
    Colour(label, QPalette::Window, colour);
    Colour(label, QPalette::WindowText, Qt::white);
    label->hide();
  }

  marks_band_ = Panel(central, "Panel1");
  first_percent_gauge_ = Gauge(marks_band_, "Gauge2", kGreen, Qt::Horizontal);
  percent_gauge_ = Gauge(marks_band_, "Gauge1", kBlue, Qt::Horizontal);
  first_mark_label_ = Named(new QLabel(marks_band_), "Note2");
  mark_label_ = Named(new QLabel(marks_band_), "Note");
  Colour(first_mark_label_, QPalette::WindowText, kGreen);
  Colour(mark_label_, QPalette::WindowText, kBlue);
  mark_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QWidget* w : {static_cast<QWidget*>(percent_gauge_), static_cast<QWidget*>(first_percent_gauge_), static_cast<QWidget*>(mark_label_),
                     static_cast<QWidget*>(first_mark_label_)})
    w->hide();
  ApplyFonts();
}
void PlayerWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  LayOut();
}

void PlayerWindow::LayOut() {
  QWidget* c = centralWidget();
  const int W = c->width(), H = c->height();
  const int band = player::RoundEven(H / 5.0);
  const int image_h = std::max(0, band - 20);
  const int image_w = player::RoundEven(image_h * 1.333);
  picture_box_->setGeometry(W - 10 - image_w, 10, image_w, image_h);
  const int memo_w = std::max(0, W - image_w - 30);
  // A long question may take a quarter of the answers' room, never in a small
  // window, where the answers need all of theirs; past that it scrolls.
  const int answers_h = H - kMarksHeight - kNameBandHeight - kNavigationHeight - band - kSpacerHeight;
  const int growth = answers_h >= 150 ? answers_h / 4 : 0;
  const int memo_h = FitQuestion(memo_w, image_h, image_h + growth);
  question_text_->setGeometry(10, 10, memo_w, memo_h);
  const int top = std::max(band, memo_h + 20);
  question_band_->setGeometry(0, 0, W, top);
  spacer_->setGeometry(0, top, W, kSpacerHeight);

  const int bottom = H - kMarksHeight - kNameBandHeight - kNavigationHeight;
  navigation_band_->setGeometry(0, bottom, W, kNavigationHeight);
  name_band_->setGeometry(0, bottom + kNavigationHeight, W, kNameBandHeight);
  marks_band_->setGeometry(0, H - kMarksHeight, W, kMarksHeight);

  const int mid_top = top + kSpacerHeight;
  const int mid_h = std::max(0, bottom - mid_top);
  int x = 0;
  if (!countdown_column_->isHidden()) {
    countdown_column_->setGeometry(0, mid_top, kCountdownWidth, mid_h);
    countdown_gauge_->setGeometry(10, 10, kCountdownWidth - 20, std::max(0, mid_h - 20));
    x = kCountdownWidth;
  }
  // Without its tick column (an open question) the answer area takes the room.
  if (!tick_column_->isHidden()) {
    tick_column_->setGeometry(x, mid_top, kTickColumnWidth, mid_h);
    x += kTickColumnWidth;
  }
  answer_area_->setGeometry(x, mid_top, std::max(0, W - x), mid_h);

  LayOutNavigation(W);
  first_name_label_->setGeometry(0, 0, W, kNameBandHeight);
  second_name_label_->setGeometry(0, 0, W, kNameBandHeight);
  // Only one of mark and gauge shows at a time, so each pair shares its end of the band.
  first_percent_gauge_->setGeometry(4, 3, 150, kMarksHeight - 6);
  first_mark_label_->setGeometry(8, 0, 80, kMarksHeight);
  percent_gauge_->setGeometry(W - 154, 3, 150, kMarksHeight - 6);
  mark_label_->setGeometry(W - 88, 0, 80, kMarksHeight);
  LayOutAnswers();
  ShowPicture();
}

// The two labels keep apart at any width: in a narrow window the left one
// leaves the countdown's indent, then both take smaller type.
void PlayerWindow::LayOutNavigation(int W) {
  constexpr int kGap = 12, kRight = 10, kNarrowLeft = 10, kSmallestPixels = 9;
  QFont f = font();
  int pixels = QFontInfo(f).pixelSize();
  int left = kCountdownWidth;
  for (;;) {
    f.setPixelSize(pixels);
    skip_->setFont(f);
    go_on_->setFont(f);
    skip_->adjustSize();
    go_on_->adjustSize();
    if (left + skip_->width() + kGap + go_on_->width() + kRight <= W) break;
    if (left > kNarrowLeft)
      left = kNarrowLeft;
    else if (pixels > kSmallestPixels)
      --pixels;
    else
      break;
  }
  skip_->move(left, (kNavigationHeight - skip_->height()) / 2);
  go_on_->move(W - go_on_->width() - kRight, (kNavigationHeight - go_on_->height()) / 2);
}

void PlayerWindow::LayOutAnswers() {
  const int w = answer_area_->width(), h = answer_area_->height();
  // A box at least as tall as a line of the answers, so a child's finger finds it.
  const int side = std::clamp(QFontMetrics(list_font_).height(), kTickSize, kTickColumnWidth - 6);
  const int tick_x = player::Centred(kTickColumnWidth, side);
  QTextEdit* memos[] = {answer1_, answer2_, answer3_};
  const AnswerLayout layout = shown_.Layout;
  const int boxes = layout == AnswerLayout::TwoChoice ? 2 : layout == AnswerLayout::Open ? 1 : 3;
  const int box_h = layout == AnswerLayout::Open ? h : h / boxes;
  for (int i = 0; i < 3; ++i) {
    memos[i]->setGeometry(0, i * box_h, w, box_h);
    tick_boxes_[i]->SetSide(side);
    tick_boxes_[i]->move(tick_x, i * box_h + player::Centred(box_h, side));
  }
  statements_->setGeometry(0, 0, w, h);
  statement_ticks_->setGeometry(0, 0, kTickColumnWidth, h);
  if (statements_->rowCount() > 0) LayOutList(w, h);
  if (layout == AnswerLayout::TwoChoice || layout == AnswerLayout::ThreeChoice) {
    // The answers share one type size: the chosen one, or the largest down to
    // the small font's at which every answer shows whole.
    const int low = std::min(SmallestTypePixels(), QFontInfo(list_font_).pixelSize());
    auto all_fit = [&](const QFont& f) {
      for (int i = 0; i < boxes; ++i)
        if (AnswerHeight(f, w, Q(shown_.AnswerTexts[i])) > box_h) return false;
      return true;
    };
    QFont f = list_font_;
    for (int px = QFontInfo(list_font_).pixelSize() - 1; px >= low && !all_fit(f); --px) f.setPixelSize(px);
    for (int i = 0; i < boxes; ++i) {
      memos[i]->setFont(f);
      Arrange(memos[i], Q(shown_.AnswerTexts[i]));
    }
  } else {
    for (QTextEdit* m : memos) m->setFont(list_font_);
  }
}

// The small font's size: no answer or statement is shrunk below it.
int PlayerWindow::SmallestTypePixels() const {
  QFont smallest = list_font_;
  smallest.setPointSize(player::FontPoints(quizdata::FontSize::Petite));
  return QFontInfo(smallest).pixelSize();
}

// The statements show whole at the chosen type when they can; otherwise their
// type shrinks, never below the small font's size, and past that they scroll
// with the tick column. Rows take the height their statement needs.
void PlayerWindow::LayOutList(int w, int h) {
  const int rows = statements_->rowCount();
  QStringList texts;
  for (int r = 0; r < rows; ++r) texts << (statements_->item(r, 0) ? statements_->item(r, 0)->text() : QString());
  const int bar = statements_->verticalScrollBar()->sizeHint().width();
  auto font_of = [this](int pixels) {
    QFont f = list_font_;
    f.setPixelSize(pixels);
    return f;
  };
  const player::ListPlan plan = player::PlanStatementList(
      h, QFontInfo(list_font_).pixelSize(), SmallestTypePixels(), [&](int pixels, bool narrowed) {
        const QFont f = font_of(pixels);
        std::vector<int> out;
        for (const QString& t : texts) out.push_back(StatementDelegate::TextHeight(f, narrowed ? w - bar : w, t));
        return out;
      });
  statements_->setFont(font_of(plan.Pixels));
  statements_->setVerticalScrollBarPolicy(plan.Scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  statements_->setColumnWidth(0, plan.Scrolls ? w - bar : w);
  for (int r = 0; r < rows && r < static_cast<int>(plan.Rows.size()); ++r)
    statements_->setRowHeight(r, plan.Rows[r] + player::kGridLineWidth);
  statement_ticks_->SetRowHeights(plan.Rows);
  statement_ticks_->SetOffset(statements_->verticalScrollBar()->value());
}

// The question band shows whole lines: the box holds as many lines as its
// height allows, grows up to max_h for a longer question, and past that
// scrolls line by line. Gives the box's height.
int PlayerWindow::FitQuestion(int width, int height, int max_h) {
  QTextDocument doc;
  doc.setDefaultFont(question_text_->font());
  doc.setDocumentMargin(question_text_->document()->documentMargin());
  doc.setPlainText(question_text_->toPlainText());
  const int margins = 2 * static_cast<int>(doc.documentMargin());
  const int bar = question_text_->verticalScrollBar()->sizeHint().width();
  auto measure = [&](int text_width, int& lines) {
    doc.setTextWidth(std::max(1, text_width));
    doc.size();  // lays the text out
    lines = 0;
    int line_h = QFontMetrics(question_text_->font()).height();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      const QTextLayout* layout = b.layout();
      lines += std::max(1, layout->lineCount());
      if (layout->lineCount() > 0) line_h = std::max(line_h, static_cast<int>(std::ceil(layout->lineAt(0).height())));
    }
    return line_h;
  };
  int lines = 0;
  const int line_h = measure(width, lines);
  question_line_ = line_h;
  const int fits = std::max(1, (height - margins) / line_h);
  const int grows_to = std::max(1, (max_h - margins) / line_h);
  int shown = lines;
  bool scrolls = false;
  if (lines > grows_to) {
    measure(width - bar, lines);
    shown = grows_to;
    scrolls = true;
  }
  question_lines_shown_ = shown;
  question_text_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  if (lines <= fits && !scrolls) return std::max(height, lines * line_h + margins);
  return shown * line_h + margins;
}

// The height a text takes in an answer box of the given width, its margins included.
int PlayerWindow::AnswerHeight(const QFont& font, int width, const QString& text) const {
  QTextDocument doc;
  doc.setDefaultFont(font);
  doc.setDocumentMargin(answer1_->document()->documentMargin());
  doc.setPlainText(text);
  doc.setTextWidth(std::max(1, width));
  return static_cast<int>(std::ceil(doc.size().height()));
}

// An answer that shows whole is centred on its box; one that cannot, even in
// the smallest type, shows from its first line with a scroll bar.
void PlayerWindow::Arrange(QTextEdit* box, const QString& text) {
  const bool fits = AnswerHeight(box->font(), box->width(), text) <= box->height();
  if (!fits) {
    box->setFrameShape(QFrame::Box);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(text);
  } else {
    // Centred on its box, so the text stands beside its tick box.
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(text);
    QTextDocument* d = box->document();
    d->setTextWidth(box->viewport()->width());
    const qreal margin = d->documentMargin();
    const qreal text_h = d->size().height() - 2 * margin;
    QTextFrameFormat frame = d->rootFrame()->frameFormat();
    frame.setTopMargin(std::max(margin, (box->height() - text_h) / 2.0));
    d->rootFrame()->setFrameFormat(frame);
  }
  box->verticalScrollBar()->setValue(0);
}

void PlayerWindow::SetReadOnlyLook(QTextEdit* box) {
  box->setContextMenuPolicy(Qt::NoContextMenu);  // the window's pop-up menu instead
  box->setReadOnly(true);
  box->setTextInteractionFlags(Qt::NoTextInteraction);
  box->setCursorWidth(0);
  box->setFrameShape(QFrame::NoFrame);
  box->setFocusPolicy(Qt::NoFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->viewport()->setCursor(Qt::ArrowCursor);
  Colour(box, QPalette::Base, kFace);
}

void PlayerWindow::SetTypingLook(QTextEdit* box) {
  box->setContextMenuPolicy(Qt::DefaultContextMenu);
  box->setReadOnly(false);
  box->setTextInteractionFlags(Qt::TextEditorInteraction);
  box->setCursorWidth(1);
  box->setFrameShape(QFrame::Box);
  box->setFocusPolicy(Qt::StrongFocus);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->viewport()->setCursor(Qt::IBeamCursor);
  Colour(box, QPalette::Base, Qt::white);
}

void PlayerWindow::ApplyFonts() {
  QFont question(kSerif);
  QFont answers(kSerif);
  if (shown_.FontApplied) {
    question.setPointSize(player::FontPoints(shown_.Settings.Font));
    answers.setPointSize(player::FontPoints(shown_.Settings.Font));
  } else {
    question.setPixelSize(15);
    answers.setPixelSize(15);
  }
  question.setBold(true);
  // What the window's own font leaves unset (its weight) is what shows: measure that.
  answers = answers.resolve(font());
  question_text_->setFont(question);
  for (QTextEdit* m : {answer1_, answer2_, answer3_}) m->setFont(answers);
  list_font_ = answers;
  statements_->setFont(answers);
}

void PlayerWindow::ShowPicture() {
  const QPixmap& pm = picture_.isNull() ? default_picture_ : picture_;
  const QSize box = picture_box_->size();
  if (box.isEmpty()) return;
  // A picture larger than its box is fitted to it; a smaller one keeps its size.
  if (pm.width() > box.width() || pm.height() > box.height()) {
    picture_box_->setPixmap(pm.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture_box_->setToolTip(Q(shown_.PicturePath));
  } else {
    picture_box_->setPixmap(pm);
    picture_box_->setToolTip(QString());
  }
}

}  // namespace player::ui
