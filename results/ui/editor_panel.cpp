/*
 * Stacks a plain-text editor over a list of check warnings, hidden at first, and carries traffic
 * between those widgets and the editor model. The model drives the widgets through the EditorView
 * overrides; text, selection and clipboard changes go back to it through connections made in
 * Attach. Attach also creates the tutorial window, so the methods that use the model or the
 * tutorial first test that it exists. A check report stores its line number in each list item, and
 * activating an item moves the cursor to that line.
 */
#include "ui/editor_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "model/questionnaire_editor.h"
#include "platform/qt/qt_services.h"
#include "ui/tutorial_window.h"
#include "ui/utf8_text.h"

namespace results::ui {
// Builds the widgets without reporting anything to the model: model_ and tutorial_ stay null until
// Attach, and the text signals are connected there.
EditorPanel::EditorPanel(platform::Help& help, QWidget* window, std::function<void(bool, bool)> show_checks,
                         QWidget* parent)
    : QWidget(parent), help_(help), window_(window), show_checks_(std::move(show_checks)) {
  setObjectName(QStringLiteral("panQuest"));

  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("SplitterVerif"));
  // Dragging the splitter handle cannot squeeze the editor or the check panel down to nothing.
  split->setChildrenCollapsible(false);
  editor_ = new QPlainTextEdit(split);
  editor_->setObjectName(QStringLiteral("Edit1"));
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(15);
  editor_->setFont(font);
  QPalette palette = editor_->palette();
  // Black is set for the focused and unfocused states alone; the Disabled group is left as it was,
  // so SetEditorEnabled(false) still shows.
  palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
  editor_->setPalette(palette);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The filter sees F1 before the text control does; see eventFilter.
  editor_->installEventFilter(this);
  split->addWidget(editor_);

  check_panel_ = new QWidget(split);
  check_panel_->setObjectName(QStringLiteral("panVerif"));
  auto* title = new QLabel(QStringLiteral("Vérification du questionnaire"), check_panel_);
  title->setObjectName(QStringLiteral("LabelVerif"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* close = new QToolButton(check_panel_);
  close->setObjectName(QStringLiteral("FermerVerif"));
  close->setText(QStringLiteral("×"));
  close->setToolTip(QStringLiteral("Fermer la vérification"));
  close->setAutoRaise(true);
  check_list_ = new QListWidget(check_panel_);
  check_list_->setObjectName(QStringLiteral("ListeVerif"));
  check_list_->setWordWrap(true);
  check_list_->setToolTip(QStringLiteral("Double-cliquez sur un avertissement pour aller à sa ligne."));
  auto* head = new QHBoxLayout;
  head->setContentsMargins(4, 2, 2, 0);
  head->addWidget(title, 1);
  head->addWidget(close);
  auto* column = new QVBoxLayout(check_panel_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addLayout(head);
  column->addWidget(check_list_, 1);
  split->addWidget(check_panel_);
  // The indexes follow the order in the splitter: 0 is the editor, 1 the check panel. Added height
  // is shared three to one in favour of the text.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  check_panel_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split);

  connect(close, &QToolButton::clicked, this, [this] { check_panel_->hide(); });
  // The item's UserRole data is the line number, counted from 1, that ShowCheckReport put there.
  connect(check_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoToLine(item->data(Qt::UserRole).toInt()); });
}

// Call it once: another call would add a second set of connections and a second tutorial window.
// The editor model is kept by address, so it must outlive the signals connected here.
void EditorPanel::Attach(QuestionnaireEditor& editor, const std::filesystem::path& program_folder) {
  model_ = &editor;
  const QString folder = QString::fromStdString(program_folder.string());
  const auto page = [&](const char* name) {
    return platform::qt::DataFile(QString::fromLatin1(name), QStringLiteral("ovrix"), folder).toStdString();
  };
  tutorial_ = new TutorialWindow(page("Regles.rtf"), page("Exemple.rtf"), help_, window_);

  // These handlers use model_ without a test because the connections are made after it is set.
  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { model_->TextChanged(); });
  connect(editor_, &QPlainTextEdit::selectionChanged, this, [this] { model_->SelectionChanged(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { model_->ClipboardChanged(); });
}

// setPlainText emits textChanged, so once attached the model's TextChanged also runs for text the
// model itself puts in. It also clears the control's undo history.
void EditorPanel::SetEditorText(const std::string& text) { editor_->setPlainText(Q(text)); }

std::string EditorPanel::EditorText() {
  // The raw text keeps no-break spaces; a soft line break (Shift+Entrée) is a line break in the file.
  QString text = editor_->document()->toRawText();
  // Raw text separates blocks with U+2029, not a newline: two lines "a" and "b" come out of the
  // document as a, U+2029, b and are returned as "a\nb".
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text.toStdString();
}

void EditorPanel::SetEditorWordWrap(bool on) {
  editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void EditorPanel::SetEditorEnabled(bool on) { editor_->setEnabled(on); }

void EditorPanel::FocusEditor() { editor_->setFocus(); }

// The clipboard may give no MIME data at all, hence the null test; an empty string counts as no
// text.
bool EditorPanel::ClipboardHasText() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime && mime->hasText() && !mime->text().isEmpty();
}

void EditorPanel::EditorCut() { editor_->cut(); }
void EditorPanel::EditorCopy() { editor_->copy(); }
void EditorPanel::EditorPaste() { editor_->paste(); }

// Does nothing before Attach or when the callback is empty.
void EditorPanel::EditorChecksChanged() {
  if (model_ && show_checks_) show_checks_(model_->WrapChecked(), model_->TutorialChecked());
}

void EditorPanel::ShowTutorial(bool shown) {
  if (!tutorial_) return;
  if (!shown) {
    tutorial_->hide();
    return;
  }
  // A window has no handle until its native window exists; the primary screen stands in until
  // then. With no screen either, the tutorial gets an empty rectangle.
  const QScreen* screen = window_->windowHandle() ? window_->windowHandle()->screen() : QApplication::primaryScreen();
  tutorial_->ShowBeside(window_->frameGeometry(), screen ? screen->availableGeometry() : QRect());
}

bool EditorPanel::TutorialShown() { return tutorial_ && tutorial_->isVisible(); }

// Null and empty differ: null hides the panel, while an empty report still shows it, with no
// lines. The old entries go in both cases.
void EditorPanel::ShowCheckReport(const std::vector<CheckLine>* report) {
  check_list_->clear();
  if (!report) {
    check_panel_->hide();
    return;
  }
  for (const CheckLine& line : *report) {
    auto* item = new QListWidgetItem(Q(line.Text), check_list_);
    item->setData(Qt::UserRole, line.Line);
  }
  check_panel_->show();
}

// Returning true for F1 keeps the key from the text control; other events go on as usual.
bool EditorPanel::eventFilter(QObject* watched, QEvent* e) {
  if (watched == editor_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    help_.Context(10);
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void EditorPanel::GoToLine(int line) {
  if (line < 1) return;
  const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  editor_->setTextCursor(cursor);
  editor_->centerCursor();
  editor_->setFocus();
}

}  // namespace results::ui
