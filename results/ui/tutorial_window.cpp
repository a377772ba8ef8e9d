#include "ui/tutorial_window.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>


namespace results::ui {

namespace {

constexpr int kHelpContext = 10;
const QString kExemple = QStringLiteral("Exemple");
const QString kTutoriel = QStringLiteral("Tutoriel");

// 15073279, a Windows colour value: blue in the high byte, red in the low one.
const QColor kPaleYellow(0xFF, 0xFF, 0xE5);

QTextCharFormat CharFormat(const RunStyle& style) {
  QTextCharFormat f;
  f.setFontWeight(style.Bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(style.Italic);
  f.setFontUnderline(style.Underline);
  f.setFontPointSize(style.HalfPoints / 2.0);
  if (style.Color) f.setForeground(QColor(style.Color->R, style.Color->G, style.Color->B));
  return f;
}

QTextBlockFormat BlockFormat(Alignment align) {
  QTextBlockFormat f;
  switch (align) {
    case Alignment::Left: f.setAlignment(Qt::AlignLeft); break;
    case Alignment::Center: f.setAlignment(Qt::AlignHCenter); break;
    case Alignment::Right: f.setAlignment(Qt::AlignRight); break;
    case Alignment::Justify: f.setAlignment(Qt::AlignJustify); break;
  }
  return f;
}

}  // namespace

void RenderRichText(const RichText& text, QTextDocument& document) {
  document.clear();
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  bool first = true;
  for (const Paragraph& p : text.Paragraphs) {
    if (first) {
      cursor.setBlockFormat(BlockFormat(p.Align));
      cursor.setBlockCharFormat(CharFormat(p.EndStyle));
      first = false;
    } else {
      cursor.insertBlock(BlockFormat(p.Align), CharFormat(p.EndStyle));
    }
    for (const TextRun& run : p.Runs) {
      QString s = QString::fromStdString(run.Text);
      // A line break that stays inside its paragraph.
      s.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(s, CharFormat(run.Style));
    }
  }
  cursor.endEditBlock();
}

TutorialWindow::TutorialWindow(std::filesystem::path rules_file, std::filesystem::path example_file,
                               platform::Help& help, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      rules_file_(std::move(rules_file)),
      example_file_(std::move(example_file)),
      help_(help) {
  setObjectName(QStringLiteral("Ttutor"));
  setWindowTitle(kTutoriel);

  sections_ = new QStandardItemModel(0, 2, this);
  sections_->setHeaderData(0, Qt::Horizontal, kExemple);
  sections_->setHeaderData(1, Qt::Horizontal, QStringLiteral("Aide"));
  for (int s = 0; s < 2; ++s) sections_->setHeaderData(s, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setObjectName(QStringLiteral("HeaderControl1"));
  header_->setModel(sections_);
  header_->setSectionsClickable(true);
  header_->setHighlightSections(false);
  header_->setStretchLastSection(false);
  // A header is a scroll area: its least height would otherwise leave room for scroll bars.
  header_->setFixedHeight(header_->sizeHint().height() + 4);
  header_->setMinimumSectionSize(1);
  header_->resizeSection(0, 117);
  header_->resizeSection(1, 116);
  connect(header_, &QHeaderView::sectionClicked, this, [this](int s) { HeaderSectionClicked(s); });

  rich_edit_ = new QTextEdit(this);
  rich_edit_->setObjectName(QStringLiteral("RichEdit"));
  rich_edit_->setReadOnly(true);
  rich_edit_->setAcceptRichText(false);
  rich_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_edit_->setLineWrapMode(QTextEdit::WidgetWidth);
  rich_edit_->setTabStopDistance(28);
  // The page's own colours are drawn on this background, whatever the desktop's theme.
  QPalette palette = rich_edit_->palette();
  palette.setColor(QPalette::Base, kPaleYellow);
  palette.setColor(QPalette::Text, Qt::black);
  rich_edit_->setPalette(palette);
  rich_edit_->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(rich_edit_, 1);
  resize(320, 480);

  // Pages are read when first shown, so that building the window reads nothing.
  // Kept on top, the tutorial would cover the question a dialog asks.
  qApp->installEventFilter(this);
}

void TutorialWindow::ShowBeside(const QRect& main_frame, const QRect& screen) {
  const WindowRect r = TutorialPlacement({main_frame.x(), main_frame.y(), main_frame.width(), main_frame.height()},
                                         {screen.x(), screen.y(), screen.width(), screen.height()});
  Place(r);
  show();
  raise();
  Place(r);
  // A window manager frames a new window after it is shown: its frame is known only then.
  pending_placement_.reset();
  if (frameGeometry() == geometry()) pending_placement_ = r;
}

// The placement is for the whole frame; the size Qt sets is the inside.
void TutorialWindow::Place(const WindowRect& frame) {
  const QSize border = frameGeometry().size() - geometry().size();
  resize(std::max(1, frame.Width - border.width()), std::max(1, frame.Height - border.height()));
  move(frame.Left, frame.Top);
}

bool TutorialWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (pending_placement_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
      frameGeometry() != geometry()) {
    const WindowRect r = *pending_placement_;
    pending_placement_.reset();
    Place(r);
  }
  return handled;
}

bool TutorialWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this && isVisible()) {
    auto* shown = qobject_cast<QWidget*>(watched);
    if (shown && shown->isWindow() && shown->windowType() == Qt::Dialog) KeepAboveTutorial(*shown);
  }
  if (watched == rich_edit_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    help_.Context(kHelpContext);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// A dialog on top as the tutorial is, shown after it, so stacked above it.
// Set on the native window: changing a shown widget's flags would hide it.
void TutorialWindow::KeepAboveTutorial(QWidget& dialog) {
  dialog.winId();
  if (QWindow* window = dialog.windowHandle()) window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
}

void TutorialWindow::HeaderSectionClicked(int section) {
  if (section == 1) {
    help_.Context(kHelpContext);
    return;
  }
  if (section != 0) return;
  if (sections_->headerData(0, Qt::Horizontal).toString() != kExemple) {
    sections_->setHeaderData(0, Qt::Horizontal, kExemple);
    rich_edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    LoadPage(rules_file_);
  } else {
    sections_->setHeaderData(0, Qt::Horizontal, kTutoriel);
    // An example keeps its real lines, as a questionnaire has them.
    rich_edit_->setLineWrapMode(QTextEdit::NoWrap);
    LoadPage(example_file_);
  }
}

void TutorialWindow::showEvent(QShowEvent* event) {
  if (!page_read_) {
    page_read_ = true;
    LoadPage(rules_file_);
  }
  QWidget::showEvent(event);
}

void TutorialWindow::LoadPage(const std::filesystem::path& file) {
  std::string too_large;
  const std::optional<RichText> page = ReadRtfFile(file, &too_large);
  if (!too_large.empty()) {
    rich_edit_->setPlainText(QString::fromStdString(too_large));
    return;
  }
  if (!page) return;
  RenderRichText(*page, *rich_edit_->document());
  rich_edit_->moveCursor(QTextCursor::Start);
}

}  // namespace results::ui
