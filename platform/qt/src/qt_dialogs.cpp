/*
 * Builds the message boxes and file dialogs from Qt's own widgets with French labels, waits for
 * the user, and turns the answer into plain values: a bool, a Choice or paths, with nothing for a
 * cancelled file dialog. The file dialogs all go through Prepare, which puts a proxy model over
 * the file list to rewrite its size, type and date columns. One filter string serves twice:
 * QtFilter turns it into Qt's form, and DefaultSuffix takes from it the extension for saving.
 */
#include "platform/qt/qt_dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>
#include <QTreeView>
#include <algorithm>

namespace platform::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLocale French() { return QLocale(QLocale::French, QLocale::France); }

QString Capitalized(QString s) {
  if (!s.isEmpty()) s[0] = s[0].toUpper();
  return s;
}

// Whether the MIME database has a French comment for a type; without one,
// QMimeType::comment() gives the English.
bool HasFrenchComment(const QMimeType& mime) {
  // Answers are kept by type name until the program ends, so a type's XML file is read at most
  // once however often the list asks for its cells.
  static QHash<QString, bool> known;
  const auto it = known.constFind(mime.name());
  if (it != known.constEnd()) return *it;
  // The type's name is also its path under the shared data folders: text/plain is looked up as
  // mime/text/plain.xml.
  const QString file = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                              QStringLiteral("mime/%1.xml").arg(mime.name().toLower()));
  // No database file: Qt's own copy, whose comment is taken as it comes.
  bool french = true;
  if (!file.isEmpty()) {
    QFile xml(file);
    // A file that is there but cannot be opened counts as having no French comment.
    french = xml.open(QIODevice::ReadOnly) && xml.readAll().contains(R"(xml:lang="fr")");
  }
  known.insert(mime.name(), french);
  return french;
}

// The file list's sizes, types and dates in French, whatever the system
// locale says: the file model dates with the system's locale, Qt's French
// catalogue lacks the name of a folder, and a few types have no French
// comment (those read "Fichier OBJ").
class FrenchColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    // Only the displayed text is replaced; icons, alignment and the other roles pass through, as
    // does everything when the source is not a file model.
    if (role != Qt::DisplayRole || !files) return QIdentityProxyModel::data(index, role);
    // The file model understands only its own indexes, so the proxy's index is mapped before the
    // model is asked about the file.
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
      case 1:
        // A folder leaves the switch and keeps what the model shows for its size.
        if (!files->isDir(source)) return QtDialogs::FrenchSize(files->size(source));
        break;
      case 2:
        return Type(*files, source);
      case 3:
        return French().toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  QString Type(const QFileSystemModel& files, const QModelIndex& source) const {
    if (files.isDir(source)) return QStringLiteral("Dossier");
    // The model's own name for the type, told by the contents where the file
    // name leaves a doubt (*.obj), in French when the database has it.
    const QString told = files.type(source);
    const QString name = files.fileInfo(source).fileName();
    const QList<QMimeType> candidates = mimes_.mimeTypesForFileName(name);
    // No type is known for this name, so the model's text stands, with a capital.
    if (candidates.isEmpty()) return Capitalized(told);
    // The name alone can fit several types. The one whose comment equals the model's text is
    // taken, and the first stands when none does.
    QMimeType mime = candidates.first();
    for (const QMimeType& candidate : candidates)
      if (candidate.comment() == told) mime = candidate;
    if (HasFrenchComment(mime)) return Capitalized(mime.comment());
    // Only what follows the last dot counts: "a.tar.gz" gives "Fichier GZ", and a name without a
    // dot gives plain "Fichier".
    const QString suffix = QFileInfo(name).suffix().toUpper();
    return suffix.isEmpty() ? QStringLiteral("Fichier") : QStringLiteral("Fichier ") + suffix;
  }

  QMimeDatabase mimes_;
};

// The toolkit's own dialog, so that its texts are the French ones, wide
// enough for the names, sizes and types to show whole.
void Prepare(QFileDialog& d) {
  // The proxy model and the tree view searched for below belong to Qt's own dialog; a native one
  // would use neither.
  d.setOption(QFileDialog::DontUseNativeDialog);
  // The dialog is the proxy's parent, so it deletes it.
  d.setProxyModel(new FrenchColumns(&d));
  d.setViewMode(QFileDialog::Detail);
  d.resize(std::max(d.sizeHint().width(), 720), std::max(d.sizeHint().height(), 440));
  // The view is found by the name Qt gives it inside the dialog; if it is not found, the columns
  // keep their default widths.
  if (auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // Without this the last column would also take spare width, which is meant for the names in
    // column 0.
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < tree->header()->count(); ++column)
      tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

QString QtDialogs::FrenchSize(qint64 bytes) { return French().formattedDataSize(bytes); }

QString QtDialogs::QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
  // Labels and patterns come in pairs, and a last label without patterns is dropped.
  // "Images|*.png;*.jpg" becomes "Images (*.png *.jpg)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'));
    for (QString& pattern : patterns)
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
    out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QString QtDialogs::DefaultSuffix(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  if (parts.size() < 2) return {};
  // Only the first pattern of the first pair counts: "Textes|*.txt;*.csv" gives "txt".
  const QString first = parts[1].section(QLatin1Char(';'), 0, 0);
  const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot < 0 ? QString() : first.mid(dot + 1);
  // "*.*" leaves "*" here, which is no extension, so the result is empty and no suffix gets added.
  return ext.contains(QLatin1Char('*')) ? QString() : ext;
}

void QtDialogs::Information(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), Q(text), QMessageBox::NoButton, parent_);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

bool QtDialogs::InformationOkCancel(const std::string& text) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), Q(text), QMessageBox::NoButton, parent_);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
  // Escape or closing the window then counts as Annuler, and the method returns false.
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == ok;
}

Choice QtDialogs::Question(const std::string& text, bool with_cancel) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), Q(text), QMessageBox::NoButton, parent_);
  QPushButton* oui = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
  QPushButton* non = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
  QPushButton* annuler = with_cancel ? box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole) : nullptr;
  box.setDefaultButton(oui);
  // Escape or closing the window answers Annuler when it is offered, else Non, so dismissing the
  // box is not taken as Oui even though Oui is the default button.
  box.setEscapeButton(annuler ? annuler : non);
  box.exec();
  if (box.clickedButton() == oui) return Choice::Oui;
  if (box.clickedButton() == non) return Choice::Non;
  // Reached when neither Oui nor Non was the clicked button; a caller that did not ask for Annuler
  // does not get it.
  return with_cancel ? Choice::Annuler : Choice::Non;
}

void QtDialogs::Error(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, error_caption_, Q(text), QMessageBox::NoButton, parent_);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

std::optional<std::string> QtDialogs::OpenFile(const std::string& title, const std::string& filter,
                                               const std::string& folder) {
  QFileDialog d(parent_, Q(title), Q(folder), QtFilter(filter));
  Prepare(d);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  // An accepted dialog with no file selected is treated as cancelled, which also keeps first()
  // below from running on an empty list.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

std::optional<std::vector<std::string>> QtDialogs::OpenFiles(const std::string& title, const std::string& filter,
                                                             const std::string& folder) {
  QFileDialog d(parent_, Q(title), Q(folder), QtFilter(filter));
  Prepare(d);
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  std::vector<std::string> files;
  // With ExistingFiles the user may pick several; the list returned holds at least one.
  for (const QString& f : d.selectedFiles()) files.push_back(f.toStdString());
  return files;
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title, const std::string& filter,
                                               const std::string& folder, const std::string& default_name) {
  QFileDialog d(parent_, Q(title), Q(folder), QtFilter(filter));
  Prepare(d);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  // The suffix comes from the first filter pair, even if the user picks another filter in the
  // dialog.
  d.setDefaultSuffix(DefaultSuffix(filter));
  if (!confirm_overwrite_) d.setOption(QFileDialog::DontConfirmOverwrite);
  if (!default_name.empty()) d.selectFile(Q(default_name));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

}  // namespace platform::qt
