/*
 * Edits two lists of result file paths, one per tab, and a check box, all held in the widgets
 * themselves. The caller fills them with SetLists, and the getters read them back from the
 * widgets. The add and remove buttons change the lists and not the files on disk. The delete
 * button just emits DeleteFilesClicked with the paths of the second list, leaving the work to
 * whoever is connected.
 */
#include "ui/file_management_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/interfaces.h"

namespace results::ui {

// Both services are kept by reference and must outlive the dialog. Annuler closes without putting
// the lists back, so the getters then still give the edited contents; the caller has to look at
// the dialog's result before using them.
FileManagementDialog::FileManagementDialog(platform::Dialogs& dialogs, platform::Help& help, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), dialogs_(dialogs), help_(help) {
  setObjectName(QStringLiteral("TForm4"));
  setWindowTitle(QStringLiteral("Gestion des fichiers bilans"));
  setModal(true);
  resize(460, 320);
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl1"));

  // The tool buttons start as children of the dialog. Once their column is nested in a page's
  // layout, Qt makes them children of that page, so they show and hide with its tab.
  auto tool = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
  };
  const QString add_tip = QStringLiteral("ajouter un fichier dans la liste");
  const QString remove_tip = QStringLiteral("enlever un fichier bilan de la liste");

  // Created without a parent: addTab hands the page to the tab widget, which then owns it and the
  // widgets on it.
  auto* open_page = new QWidget;
  start_list_ = new QListWidget(open_page);
  start_list_->setObjectName(QStringLiteral("ListBox1"));
  auto* add_start = tool("SpeedButton3", QStyle::SP_FileDialogNewFolder, add_tip);
  auto* remove_start = tool("SpeedButton4", QStyle::SP_TrashIcon, remove_tip);
  keep_box_ = new QCheckBox(QStringLiteral("enregistrer le contenu des fichiers dans un fichier global"), open_page);
  keep_box_->setObjectName(QStringLiteral("CheckBox1"));
  auto* open_buttons = new QVBoxLayout;
  open_buttons->addWidget(add_start);
  open_buttons->addWidget(remove_start);
  open_buttons->addStretch();
  auto* open_row = new QHBoxLayout;
  open_row->addWidget(start_list_);
  open_row->addLayout(open_buttons);
  auto* open_layout = new QVBoxLayout(open_page);
  open_layout->addLayout(open_row);
  open_layout->addWidget(keep_box_);
  pages_->addTab(open_page, QStringLiteral("Bilans à ouvrir"));

  // Same arrangement as the first page, with its own list and a button that acts on the whole
  // list, not on the selected entry.
  auto* delete_page = new QWidget;
  delete_list_ = new QListWidget(delete_page);
  delete_list_->setObjectName(QStringLiteral("ListBox2"));
  auto* add_delete = tool("SpeedButton5", QStyle::SP_FileDialogNewFolder, add_tip);
  auto* remove_delete = tool("SpeedButton6", QStyle::SP_TrashIcon, remove_tip);
  auto* b_delete = new QPushButton(QStringLiteral("&Supprimer les fichiers"), delete_page);
  b_delete->setObjectName(QStringLiteral("BitBtn3"));
  b_delete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  auto* delete_buttons = new QVBoxLayout;
  delete_buttons->addWidget(add_delete);
  delete_buttons->addWidget(remove_delete);
  delete_buttons->addStretch();
  auto* delete_row = new QHBoxLayout;
  delete_row->addWidget(delete_list_);
  delete_row->addLayout(delete_buttons);
  auto* delete_layout = new QVBoxLayout(delete_page);
  delete_layout->addLayout(delete_row);
  delete_layout->addWidget(b_delete, 0, Qt::AlignLeft);
  pages_->addTab(delete_page, QStringLiteral("Bilans à supprimer"));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  auto* aide = new QPushButton(QStringLiteral("&Aide"), this);
  aide->setObjectName(QStringLiteral("BitBtn4"));
  aide->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  bottom->addWidget(aide);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(bottom);

  // Both pages share Add and Remove; the list passed in decides which page is changed.
  connect(add_start, &QToolButton::clicked, this, [this] { Add(start_list_); });
  connect(remove_start, &QToolButton::clicked, this, [this] { Remove(start_list_); });
  connect(add_delete, &QToolButton::clicked, this, [this] { Add(delete_list_); });
  connect(remove_delete, &QToolButton::clicked, this, [this] { Remove(delete_list_); });
  // The paths are read at the moment of the click, so additions and removals made since SetLists
  // count. The dialog stays open and its list keeps its entries; a caller that wants them gone
  // calls SetLists again.
  connect(b_delete, &QPushButton::clicked, this, [this] { emit DeleteFilesClicked(DeleteFiles()); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The help topic follows the visible tab: index 0, the page added first, opens 60 and the other
  // 70. Putting a tab in front or swapping the two would break this match.
  connect(aide, &QPushButton::clicked, this, [this] { help_.Context(pages_->currentIndex() == 0 ? 60 : 70); });
}

namespace {

// Replaces the contents, keeping the order and any duplicates of the given paths.
void SetItems(QListWidget* list, const std::vector<std::string>& paths) {
  list->clear();
  for (const std::string& path : paths) list->addItem(QString::fromStdString(path));
}

// The text of an entry is the path itself; there is no separate data behind it. Changing how
// entries are displayed would therefore change what the getters return.
std::vector<std::string> Items(const QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
  return out;
}

}  // namespace

// Drops whatever the user had edited in both lists, so call it before showing the dialog or after
// acting on the current contents.
void FileManagementDialog::SetLists(const std::vector<std::string>& start, const std::vector<std::string>& remove,
                                    bool keep) {
  SetItems(start_list_, start);
  SetItems(delete_list_, remove);
  keep_box_->setChecked(keep);
}

std::vector<std::string> FileManagementDialog::StartFiles() const { return Items(start_list_); }
std::vector<std::string> FileManagementDialog::DeleteFiles() const { return Items(delete_list_); }
bool FileManagementDialog::KeepChecked() const { return keep_box_->isChecked(); }

// No file chosen leaves the list alone. A chosen path goes to the end without a search for
// duplicates, so the same file can appear twice.
void FileManagementDialog::Add(QListWidget* list) {
  const auto file = dialogs_.OpenFile("Ouverture", "fichier bilan|*.qcm|tous les fichiers|*.*", {});
  if (file) list->addItem(QString::fromStdString(*file));
}

void FileManagementDialog::Remove(QListWidget* list) {
  // Nothing selected removes the first entry; an empty list has nothing to lose.
  if (list->count() == 0) return;
  // currentRow() is -1 when no entry is current, and takeItem(-1) would remove nothing; row 0 is
  // used instead.
  const int row = list->currentRow() >= 0 ? list->currentRow() : 0;
  // takeItem gives up ownership of the item, so without the delete it would leak.
  delete list->takeItem(row);
}

}  // namespace results::ui
