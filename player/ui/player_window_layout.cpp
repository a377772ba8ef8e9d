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
#include <QTextLayout>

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
  Memo1_ = Named(new QTextEdit(question_band_), "Memo1");
  Memo1_->setReadOnly(true);
  Memo1_->setFrameShape(QFrame::NoFrame);
  Memo1_->setFocusPolicy(Qt::NoFocus);
  Memo1_->setContextMenuPolicy(Qt::NoContextMenu);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Colour(Memo1_, QPalette::Base, kFace);
  Colour(Memo1_, QPalette::Text, kBlue);
  Image1_ = Named(new QLabel(question_band_), "Image1");
  Image1_->setAlignment(Qt::AlignCenter);
  Named(new QWidget(question_band_), "Panel5")->setGeometry(0, 0, 10, 10);
  Named(new QWidget(question_band_), "Panel8")->setGeometry(0, 0, 10, 10);

  spacer_ = Panel(central, "Panel12");
  spacer_->setFocusPolicy(Qt::StrongFocus);

  countdown_column_ = Panel(central, "Panel9");
  Gauge3_ = Gauge(countdown_column_, "Gauge3", kBlue, Qt::Vertical);
  countdown_column_->hide();

  tick_column_ = Panel(central, "Panel14");
  for (int i = 0; i < 3; ++i) {
    Coche_[i] = new TickBox(tick_column_);
    Coche_[i]->setObjectName(QString("Coche%1").arg(i + 1));
    connect(Coche_[i], &TickBox::clicked, this, [this, i] { engine_->CocheClick(i); });
  }
  DrawGrid1_ = Named(new TickColumn(tick_column_), "DrawGrid1");
  DrawGrid1_->hide();
  connect(DrawGrid1_, &TickColumn::rowClicked, this, [this](int row) { engine_->DrawGrid1SelectCell(row); });
  connect(DrawGrid1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(DrawGrid1_->mapToGlobal(p)); });

  answer_area_ = Panel(central, "Panel15");
  Memo2_ = Named(new QTextEdit(answer_area_), "Memo2");
  Memo3_ = Named(new QTextEdit(answer_area_), "Memo3");
  Memo4_ = Named(new QTextEdit(answer_area_), "Memo4");
  for (QTextEdit* m : {Memo2_, Memo3_, Memo4_}) {
    m->setAcceptRichText(false);
    m->document()->setDocumentMargin(2);
    SetReadOnlyLook(m);
    m->hide();
  }
  Memo2_->installEventFilter(this);
  StringGrid1_ = Named(new QTableWidget(answer_area_), "StringGrid1");
  StringGrid1_->setColumnCount(3);
  StringGrid1_->horizontalHeader()->hide();
  StringGrid1_->verticalHeader()->hide();
  StringGrid1_->setColumnHidden(1, true);
  StringGrid1_->setColumnHidden(2, true);
  StringGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1_->setSelectionMode(QAbstractItemView::NoSelection);
  StringGrid1_->setFocusPolicy(Qt::NoFocus);
  StringGrid1_->setFrameShape(QFrame::NoFrame);
  StringGrid1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1_->setWordWrap(true);
  StringGrid1_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Rows take exactly the pitch of the tick column, never a style's minimum.
  StringGrid1_->verticalHeader()->setMinimumSectionSize(1);
  StringGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1_->setContextMenuPolicy(Qt::CustomContextMenu);
  StringGrid1_->hide();
  connect(StringGrid1_->verticalScrollBar(), &QScrollBar::valueChanged, DrawGrid1_, &TickColumn::SetOffset);
  DrawGrid1_->installEventFilter(this);  // its wheel scrolls the statements
  connect(DrawGrid1_, &TickColumn::currentRowChanged, this, [this](int row) {
    if (auto* item = StringGrid1_->item(row, 0)) StringGrid1_->scrollToItem(item);
    DrawGrid1_->setAccessibleName(StatementName(row));
  });
  connect(StringGrid1_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { ShowPopup(StringGrid1_->viewport()->mapToGlobal(p)); });

  navigation_band_ = Panel(central, "Panel4");
  navigation_band_->setMouseTracking(true);
  navigation_band_->installEventFilter(this);
  SSRep_ = Named(new ClickLabel("PASSAGE SANS REPONSE", navigation_band_), "SSRep");
  Suite_ = Named(new ClickLabel("QUESTION SUIVANTE", navigation_band_), "Suite");
  connect(SSRep_, &ClickLabel::clicked, this, [this] { engine_->SsRepClick(); });
  connect(Suite_, &ClickLabel::clicked, this, [this] { engine_->SuiteClick(); });

  name_band_ = Panel(central, "Panel3");
  Label1_ = Named(new QLabel(name_band_), "Label1");
  Label2_ = Named(new QLabel(name_band_), "Label2");
  Label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Label2_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (auto [label, colour] : {std::pair{Label1_, kGreen}, std::pair{Label2_, kNavy}}) {
    label->setAutoFillBackground(true);
    Colour(label, QPalette::Window, colour);
    Colour(label, QPalette::WindowText, Qt::white);
    label->hide();
  }

  marks_band_ = Panel(central, "Panel1");
  Gauge2_ = Gauge(marks_band_, "Gauge2", kGreen, Qt::Horizontal);
  Gauge1_ = Gauge(marks_band_, "Gauge1", kBlue, Qt::Horizontal);
  Note2_ = Named(new QLabel(marks_band_), "Note2");
  Note_ = Named(new QLabel(marks_band_), "Note");
  Colour(Note2_, QPalette::WindowText, kGreen);
  Colour(Note_, QPalette::WindowText, kBlue);
  Note_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QWidget* w : {static_cast<QWidget*>(Gauge1_), static_cast<QWidget*>(Gauge2_), static_cast<QWidget*>(Note_),
                     static_cast<QWidget*>(Note2_)})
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
  const int top = player::RoundEven(H / 5.0);
  question_band_->setGeometry(0, 0, W, top);
  const int image_h = std::max(0, top - 20);
  const int image_w = player::RoundEven(image_h * 1.333);
  Image1_->setGeometry(W - 10 - image_w, 10, image_w, image_h);
  Memo1_->setGeometry(10, 10, std::max(0, W - image_w - 30), image_h);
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
    Gauge3_->setGeometry(10, 10, kCountdownWidth - 20, std::max(0, mid_h - 20));
    x = kCountdownWidth;
  }
  // Without its tick column (an open question) the answer area takes the room.
  if (!tick_column_->isHidden()) {
    tick_column_->setGeometry(x, mid_top, kTickColumnWidth, mid_h);
    x += kTickColumnWidth;
  }
  answer_area_->setGeometry(x, mid_top, std::max(0, W - x), mid_h);

  LayOutNavigation(W);
  Label1_->setGeometry(0, 0, W, kNameBandHeight);
  Label2_->setGeometry(0, 0, W, kNameBandHeight);
  // Only one of mark and gauge shows at a time, so each pair shares its end of the band.
  Gauge2_->setGeometry(4, 3, 150, kMarksHeight - 6);
  Note2_->setGeometry(8, 0, 80, kMarksHeight);
  Gauge1_->setGeometry(W - 154, 3, 150, kMarksHeight - 6);
  Note_->setGeometry(W - 88, 0, 80, kMarksHeight);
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
    SSRep_->setFont(f);
    Suite_->setFont(f);
    SSRep_->adjustSize();
    Suite_->adjustSize();
    if (left + SSRep_->width() + kGap + Suite_->width() + kRight <= W) break;
    if (left > kNarrowLeft)
      left = kNarrowLeft;
    else if (pixels > kSmallestPixels)
      --pixels;
    else
      break;
  }
  SSRep_->move(left, (kNavigationHeight - SSRep_->height()) / 2);
  Suite_->move(W - Suite_->width() - kRight, (kNavigationHeight - Suite_->height()) / 2);
}

void PlayerWindow::LayOutAnswers() {
  const int w = answer_area_->width(), h = answer_area_->height();
  const int tick_x = player::Centred(kTickColumnWidth, kTickSize);
  QTextEdit* memos[] = {Memo2_, Memo3_, Memo4_};
  const AnswerLayout layout = shown_.Layout;
  const int boxes = layout == AnswerLayout::TwoChoice ? 2 : layout == AnswerLayout::Open ? 1 : 3;
  const int box_h = layout == AnswerLayout::Open ? h : h / boxes;
  for (int i = 0; i < 3; ++i) {
    memos[i]->setGeometry(0, i * box_h, w, box_h);
    Coche_[i]->move(tick_x, i * box_h + player::Centred(box_h, kTickSize));
  }
  StringGrid1_->setGeometry(0, 0, w, h);
  DrawGrid1_->setGeometry(0, 0, kTickColumnWidth, h);
  if (StringGrid1_->rowCount() > 0) LayOutList(w, h);
  if (layout == AnswerLayout::TwoChoice || layout == AnswerLayout::ThreeChoice) {
    for (int i = 0; i < boxes; ++i) Arrange(memos[i], Q(shown_.AnswerTexts[i]));
  }
}

namespace {

// Smallest type a list is shrunk to; below it the statements scroll instead.
constexpr int kSmallestListPixels = 12;
// Room the cell leaves around its text (focus margins and grid line).
constexpr int kCellTextMargin = 8;

// The pitch that lets every statement's wrapped text show whole.
int NeededPitch(const QFont& font, int text_width, const QStringList& texts) {
  const QFontMetrics fm(font);
  int tallest = fm.height();
  for (const QString& t : texts)
    tallest = std::max(tallest, fm.boundingRect(QRect(0, 0, std::max(1, text_width), 1 << 20), Qt::TextWordWrap, t).height());
  return tallest + 4 + player::kGridLineWidth;
}

}  // namespace

// The statements fill the area when they fit; otherwise their type shrinks
// down to a readable size and, past that, they scroll with the tick column.
void PlayerWindow::LayOutList(int w, int h) {
  const int rows = StringGrid1_->rowCount();
  QStringList texts;
  for (int r = 0; r < rows; ++r) texts << (StringGrid1_->item(r, 0) ? StringGrid1_->item(r, 0)->text() : QString());
  const int fill = player::ListRowHeight(h, rows) + player::kGridLineWidth;
  QFont font = list_font_;
  int pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(pixels);
  int pitch = NeededPitch(font, w - kCellTextMargin, texts);
  while (pitch > fill && pixels > kSmallestListPixels) {
    font.setPixelSize(--pixels);
    pitch = NeededPitch(font, w - kCellTextMargin, texts);
  }
  int column = w;
  if (pitch * rows > h) {
    column = w - StringGrid1_->verticalScrollBar()->sizeHint().width();
    pitch = NeededPitch(font, column - kCellTextMargin, texts);
  }
  pitch = std::max(pitch, fill);
  const bool scrolls = pitch * rows > h;
  StringGrid1_->setFont(font);
  StringGrid1_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  StringGrid1_->setColumnWidth(0, scrolls ? column : w);
  for (int r = 0; r < rows; ++r) StringGrid1_->setRowHeight(r, pitch);
  DrawGrid1_->SetPitch(pitch);
  DrawGrid1_->SetOffset(StringGrid1_->verticalScrollBar()->value());
}

void PlayerWindow::Arrange(QTextEdit* box, const QString& text) {
  QTextDocument doc;
  doc.setDefaultFont(box->font());
  doc.setDocumentMargin(box->document()->documentMargin());
  doc.setPlainText(text);
  doc.setTextWidth(std::max(1, box->width() - 2));
  doc.size();  // lays the text out
  int lines = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) lines += std::max(1, b.layout()->lineCount());
  const int blank = player::ArrangementBlankLines(box->height(), QFontMetrics(box->font()).lineSpacing(), lines);
  if (blank < 0) {
    box->setFrameShape(QFrame::Box);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setPlainText(text);
  } else {
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(QString(blank, '\n') + text);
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
  Memo1_->setFont(question);
  for (QTextEdit* m : {Memo2_, Memo3_, Memo4_}) m->setFont(answers);
  list_font_ = answers;
  StringGrid1_->setFont(answers);
}

void PlayerWindow::ShowPicture() {
  const QPixmap& pm = picture_.isNull() ? default_picture_ : picture_;
  const QSize box = Image1_->size();
  if (box.isEmpty()) return;
  // A picture larger than its box is fitted to it; a smaller one keeps its size.
  if (pm.width() > box.width() || pm.height() > box.height()) {
    Image1_->setPixmap(pm.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    Image1_->setToolTip(Q(shown_.PicturePath));
  } else {
    Image1_->setPixmap(pm);
    Image1_->setToolTip(QString());
  }
}

}  // namespace player::ui
