#pragma once
// "Gestion des fichiers bilans": the files to open at start, the files to delete.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QTabWidget;

namespace platform {
class Dialogs;
class Help;
}  // namespace platform

namespace results::ui {

class FileManagementDialog : public QDialog {
  Q_OBJECT
 public:
  FileManagementDialog(platform::Dialogs& dialogs, platform::Help& help, QWidget* parent = nullptr);
  // Paths in UTF-8.
  void SetLists(const std::vector<std::string>& start, const std::vector<std::string>& remove, bool keep);
  std::vector<std::string> StartFiles() const;
  std::vector<std::string> DeleteFiles() const;
  bool KeepChecked() const;

 signals:
  void DeleteFilesClicked(const std::vector<std::string>& files);

 private:
  void Add(QListWidget* list);
  static void Remove(QListWidget* list);

  platform::Dialogs& dialogs_;
  platform::Help& help_;
  QTabWidget* pages_;
  QListWidget* start_list_;   // ListBox1
  QListWidget* delete_list_;  // ListBox2
  QCheckBox* keep_box_;       // CheckBox1
};

}  // namespace results::ui
