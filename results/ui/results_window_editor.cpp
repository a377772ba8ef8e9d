// The window's side of the questionnaire editor: the text control, its
// clipboard commands, the checker's panel and the tutorial beside the window.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/qt/qt_services.h"
#include "ui/results_window.h"
#include "ui/tutorial_window.h"

namespace results::ui {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

void ResultsWindow::BuildEditor() {
  auto* quest = new QWidget(panels_);
  quest->setObjectName(QStringLiteral("panQuest"));
  panels_->addWidget(quest);
  panel_widgets_[static_cast<size_t>(Panel::Questionnaire)] = quest;

  auto* split = new QSplitter(Qt::Vertical, quest);
  split->setObjectName(QStringLiteral("SplitterVerif"));
  split->setChildrenCollapsible(false);
  editor_ = new QPlainTextEdit(split);
  editor_->setObjectName(QStringLiteral("Edit1"));
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(15);
  editor_->setFont(font);
  QPalette palette = editor_->palette();
  palette.setColor(QPalette::Active, QPalette::Text, Qt::black);
  palette.setColor(QPalette::Inactive, QPalette::Text, Qt::black);
  editor_->setPalette(palette);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  check_panel_->hide();

  auto* layout = new QVBoxLayout(quest);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(split);

  connect(close, &QToolButton::clicked, this, [this] { check_panel_->hide(); });
  connect(check_list_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { GoToLine(item->data(Qt::UserRole).toInt()); });
}

void ResultsWindow::ConnectEditor() {
  // Created with the window; the pages are the program's own, in the folder
  // current at start or installed with it.
  const QString folder = QString::fromStdString(browser_->Files().ProgramFolder().string());
  const auto page = [&](const char* name) {
    return platform::qt::DataFile(QString::fromLatin1(name), QStringLiteral("ovrix"), folder).toStdString();
  };
  tutorial_ = new TutorialWindow(page("Regles.rtf"), page("Exemple.rtf"), services_.Help, this);

  connect(editor_, &QPlainTextEdit::textChanged, this, [this] { browser_->Editor().TextChanged(); });
  connect(editor_, &QPlainTextEdit::selectionChanged, this, [this] { browser_->Editor().SelectionChanged(); });
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { browser_->Editor().ClipboardChanged(); });

  const auto with_selection = [this](void (Browser::*command)(int, int)) {
    return [this, command] {
      const auto [top, bottom] = SelectionRows();
      (browser_.get()->*command)(top, bottom);
    };
  };
  connect(static_cast<QToolButton*>(buttons_["BoQuest"]), &QToolButton::clicked, this,
          [this] { browser_->ShowQuestionnaire(); });
  connect(actions_["afQuestionnaire"], &QAction::triggered, this, [this] { browser_->ShowQuestionnaire(); });
  connect(actions_["fiNouveau"], &QAction::triggered, this, [this] { browser_->Editor().New(); });
  connect(actions_["fiOuvrir"], &QAction::triggered, this, [this] { browser_->Editor().OpenWithDialog(); });
  connect(actions_["fiImporter"], &QAction::triggered, this, [this] { browser_->Editor().ImportBank(); });
  connect(actions_["fiFermer"], &QAction::triggered, this, with_selection(&Browser::ShowList));
  connect(actions_["fiEnregistrer"], &QAction::triggered, this, [this] { browser_->Editor().Save(); });
  connect(actions_["fiEnregistrersous"], &QAction::triggered, this, [this] { browser_->Editor().SaveAs(); });
  for (int k = 1; k <= 5; ++k) {
    QAction* entry = recent_questionnaire_entries_[static_cast<size_t>(k - 1)];
    entry->setEnabled(true);
    connect(entry, &QAction::triggered, this, [this, k] { browser_->Editor().OpenRecent(k); });
  }
  connect(actions_["edCouper"], &QAction::triggered, this, [this] { browser_->Editor().Cut(); });
  connect(actions_["edCopier"], &QAction::triggered, this, [this] { browser_->Editor().Copy(); });
  connect(actions_["edColler"], &QAction::triggered, this, [this] { browser_->Editor().Paste(); });
  connect(actions_["edRetour"], &QAction::triggered, this, [this] { browser_->Editor().ToggleWordWrap(); });
  connect(actions_["edVerifier"], &QAction::triggered, this, [this] { browser_->Editor().Check(); });
  connect(actions_["afTutor"], &QAction::triggered, this, [this] { browser_->Editor().ToggleTutorial(); });
}

void ResultsWindow::SetEditorText(const std::string& text) { editor_->setPlainText(Q(text)); }

std::string ResultsWindow::EditorText() {
  // The raw text keeps no-break spaces; a soft line break (Shift+Entrée) is a line break in the file.
  QString text = editor_->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text.toStdString();
}

void ResultsWindow::SetEditorWordWrap(bool on) {
  editor_->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void ResultsWindow::SetEditorEnabled(bool on) { editor_->setEnabled(on); }

void ResultsWindow::FocusEditor() { editor_->setFocus(); }

bool ResultsWindow::ClipboardHasText() {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  return mime && mime->hasText() && !mime->text().isEmpty();
}

void ResultsWindow::EditorCut() { editor_->cut(); }
void ResultsWindow::EditorCopy() { editor_->copy(); }
void ResultsWindow::EditorPaste() { editor_->paste(); }

void ResultsWindow::EditorChecksChanged() {
  actions_["edRetour"]->setChecked(browser_->Editor().WrapChecked());
  actions_["afTutor"]->setChecked(browser_->Editor().TutorialChecked());
}

void ResultsWindow::ShowTutorial(bool shown) {
  if (!tutorial_) return;
  if (!shown) {
    tutorial_->hide();
    return;
  }
  const QScreen* screen = windowHandle() ? windowHandle()->screen() : QApplication::primaryScreen();
  tutorial_->ShowBeside(frameGeometry(), screen ? screen->availableGeometry() : QRect());
}

bool ResultsWindow::TutorialShown() { return tutorial_ && tutorial_->isVisible(); }

void ResultsWindow::ShowCheckReport(const std::vector<CheckLine>* report) {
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

void ResultsWindow::GoToLine(int line) {
  if (line < 1) return;
  const QTextBlock block = editor_->document()->findBlockByNumber(line - 1);
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  editor_->setTextCursor(cursor);
  editor_->centerCursor();
  editor_->setFocus();
}

}  // namespace results::ui
