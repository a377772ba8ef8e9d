/*
 * Supplies message boxes, file dialogs, the time, random numbers, a help window and a beep through
 * Qt. Text comes in and goes out as std::string and is converted to QString at this border. The
 * dialogs are modal and block the caller until they are answered, and a cancelled file dialog
 * comes back as an empty optional. The help window does not block and is reused while it exists.
 * The random generator keeps its state between calls, so the order of draws matters after a seed.
 */
#include "player/ui/qt_services.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextBrowser>

#include "quizdata/oledate.h"

namespace playerui {
namespace {

// The bytes are read as UTF-8; toStdString writes UTF-8 again, so accented file names survive the
// way in and out.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Returns the button as a StandardButton. Escape or the close box counts as the box's escape
// button: Cancel where there is one, otherwise No in a Yes/No box.
QMessageBox::StandardButton Run(QMessageBox& box) {
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace

// Turns pairs of name and pattern into Qt's form: "A|*.x;*.y|B|*.*" becomes "A (*.x *.y);;B (*)".
QString QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split('|');
  QStringList out;
  // Stepping by two with i + 1 in range drops a last name that has no pattern; an empty filter
  // gives an empty result.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1];
    // Qt separates patterns by spaces, and "*.*" would miss names without a dot. Only the pattern
    // is changed, so a semicolon in a name stays.
    pattern.replace("*.*", "*").replace(';', ' ');
    out << parts[i] + " (" + pattern + ")";
  }
  return out.join(";;");
}

void QtDialogs::Information(const std::string& text) {
  QMessageBox box(QMessageBox::Information, "Information", Q(text), QMessageBox::Ok, parent_);
  // Setting the text by hand keeps the label the same whichever Qt translation is loaded.
  box.button(QMessageBox::Ok)->setText("OK");
  box.exec();
}

bool QtDialogs::InformationOkCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Information, "Information", Q(text), QMessageBox::Ok | QMessageBox::Cancel, parent_);
  box.button(QMessageBox::Ok)->setText("OK");
  box.button(QMessageBox::Cancel)->setText("Annuler");
  // Closing the box without a button counts as Cancel and gives false.
  return Run(box) == QMessageBox::Ok;
}

// Annuler can be returned only when with_cancel is true, so callers passing false have two answers
// to handle.
platform::Choice QtDialogs::Question(const std::string& text, bool with_cancel) {
  auto buttons = QMessageBox::Yes | QMessageBox::No;
  if (with_cancel) buttons |= QMessageBox::Cancel;
  QMessageBox box(QMessageBox::Question, "Confirmation", Q(text), buttons, parent_);
  box.button(QMessageBox::Yes)->setText("Oui");
  box.button(QMessageBox::No)->setText("Non");
  // button() returns null for a button the box does not have, hence the condition.
  if (with_cancel) box.button(QMessageBox::Cancel)->setText("Annuler");
  switch (Run(box)) {
    case QMessageBox::Yes: return platform::Choice::Oui;
    case QMessageBox::No: return platform::Choice::Non;
    default: return with_cancel ? platform::Choice::Annuler : platform::Choice::Non;
  }
}

void QtDialogs::Error(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, "Testivo", Q(text), QMessageBox::Ok, parent_);
  box.button(QMessageBox::Ok)->setText("OK");
  box.exec();
}

std::optional<std::string> QtDialogs::OpenFile(const std::string& title, const std::string& filter,
                                               const std::string& folder) {
  const QString name = QFileDialog::getOpenFileName(parent_, Q(title), Q(folder), QtFilter(filter), nullptr,
                                                    QFileDialog::DontUseNativeDialog);
  // Qt reports a cancel as an empty name; callers therefore never receive an empty path.
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

std::optional<std::vector<std::string>> QtDialogs::OpenFiles(const std::string& title, const std::string& filter,
                                                             const std::string& folder) {
  const QStringList names = QFileDialog::getOpenFileNames(parent_, Q(title), Q(folder), QtFilter(filter), nullptr,
                                                          QFileDialog::DontUseNativeDialog);
  // A result that holds a value has at least one name in it.
  if (names.isEmpty()) return std::nullopt;
  std::vector<std::string> out;
  for (const QString& n : names) out.push_back(n.toStdString());
  return out;
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title, const std::string& filter,
                                               const std::string& folder, const std::string& default_name) {
  // With a default name the dialog opens in the folder with that name filled in: "/a" and "b.txt"
  // give "/a/b.txt".
  const QString start = default_name.empty() ? Q(folder) : Q(folder) + "/" + Q(default_name);
  const QString name =
      QFileDialog::getSaveFileName(parent_, Q(title), start, QtFilter(filter), nullptr,
                                   QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  if (name.isEmpty()) return std::nullopt;
  return name.toStdString();
}

double QtClock::Now() { return quizdata::OleNow(); }

// Draws from 0 to n - 1, so n = 6 gives 0 to 5. For n of 1 or less it returns 0 without a draw,
// which leaves the generator's sequence where it was and keeps an invalid range away from the
// distribution.
int32_t QtRandom::Next(int32_t n) {
  if (n <= 1) return 0;
  std::uniform_int_distribution<int32_t> d(0, n - 1);
  return d(engine_);
}

void QtHelp::Context(int context_number) {
  struct Topic {
    int Number;
    const char* Text;
  };
  // The escaped bytes are UTF-8. A hex escape swallows every hex digit after it, so a letter from
  // a to f right behind one needs a split literal.
  static const Topic kTopics[] = {
      {10, "<h3>Testivo</h3><p>Ouvrez un questionnaire par le menu <b>Fichier</b>, puis "
           "<b>Ouvrir un questionnaire</b>.</p>"},
      {15, "<h3>Ouvrir un questionnaire</h3><p>Choisissez un fichier texte (*.txt) de questionnaire.</p>"},
      {20, "<h3>Choisir une r\xC3\xA9ponse</h3><p>Cliquez dans la case \xC3\xA0 gauche de la bonne r\xC3\xA9ponse.</p>"},
      {30, "<h3>Question suivante</h3><p>Cliquez sur <b>QUESTION SUIVANTE</b> pour continuer.</p>"},
      {40, "<h3>Affirmations</h3><p>Cochez les affirmations vraies dans la colonne de gauche, puis cliquez "
           "sur <b>QUESTION SUIVANTE</b>.</p>"},
      {45, "<h3>Question ouverte</h3><p>Tapez votre r\xC3\xA9ponse, puis cliquez sur <b>QUESTION SUIVANTE</b>.</p>"},
      {50, "<h3>Nom</h3><p>Tapez votre nom puis cliquez sur <b>OK</b>.</p>"},
      {60, "<h3>Fin du questionnaire</h3><p><b>OK</b> termine le questionnaire et enregistre les r\xC3\xA9sultats ; "
           "<b>Annuler</b> le poursuit.</p>"},
  };
  // A number not in the table shows just this heading.
  QString text = "<h3>Testivo</h3>";
  for (const Topic& t : kTopics)
    if (t.Number == context_number) text = QString::fromUtf8(t.Text);
  // The window deletes itself when closed, and the QPointer then turns null, so a later call
  // builds a new one. While it stays open, the next topic replaces the page in place.
  if (!window_) {
    window_ = new QTextBrowser();
    window_->setAttribute(Qt::WA_DeleteOnClose);
    window_->setObjectName("Aide");
    window_->setWindowTitle("Aide de Testivo");
    window_->resize(360, 240);
  }
  window_->setHtml(text);
  window_->show();
}

void QtHelp::Close() {
  if (window_) window_->close();
}

void QtSound::Beep() { QApplication::beep(); }

}  // namespace playerui
