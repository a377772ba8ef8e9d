#include "platform/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTreeView>
#include <algorithm>

namespace platform::qt {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The file list's sizes in French units, whatever the system locale says.
class FrenchSizes : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() == 1)
      if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
        const QModelIndex source = mapToSource(index);
        if (!files->isDir(source)) return QtDialogs::FrenchSize(files->size(source));
      }
    return QIdentityProxyModel::data(index, role);
  }
};

// The toolkit's own dialog, so that its texts are the French ones, wide
// enough for the names, sizes and types to show whole.
void Prepare(QFileDialog& d) {
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setProxyModel(new FrenchSizes(&d));
  d.setViewMode(QFileDialog::Detail);
  d.resize(std::max(d.sizeHint().width(), 720), std::max(d.sizeHint().height(), 440));
  if (auto* tree = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < tree->header()->count(); ++column)
      tree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
}

}  // namespace

QString QtDialogs::FrenchSize(qint64 bytes) {
  return QLocale(QLocale::French, QLocale::France).formattedDataSize(bytes);
}

QString QtDialogs::QtFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList out;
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
  const QString first = parts[1].section(QLatin1Char(';'), 0, 0);
  const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot < 0 ? QString() : first.mid(dot + 1);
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
  box.setEscapeButton(annuler ? annuler : non);
  box.exec();
  if (box.clickedButton() == oui) return Choice::Oui;
  if (box.clickedButton() == non) return Choice::Non;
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
  for (const QString& f : d.selectedFiles()) files.push_back(f.toStdString());
  return files;
}

std::optional<std::string> QtDialogs::SaveFile(const std::string& title, const std::string& filter,
                                               const std::string& folder, const std::string& default_name) {
  QFileDialog d(parent_, Q(title), Q(folder), QtFilter(filter));
  Prepare(d);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setDefaultSuffix(DefaultSuffix(filter));
  if (!confirm_overwrite_) d.setOption(QFileDialog::DontConfirmOverwrite);
  if (!default_name.empty()) d.selectFile(Q(default_name));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().first().toStdString();
}

}  // namespace platform::qt
