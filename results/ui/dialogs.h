#pragma once
// The browser's secondary windows: delete by criterion, file management, about.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform {
class Dialogs;
class Help;
}  // namespace platform

namespace results {

// "Effacer selon un critère": shown without blocking the main window.
class TEffacer : public QDialog {
  Q_OBJECT
 public:
  explicit TEffacer(QWidget* parent = nullptr);
  void SetCriterion(const QString& field, const QString& text);
  QString Searched() const;

 signals:
  void ToutClicked();
  void UneParUneClicked();
  void Closed();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void FormActivate();  // spreads the controls evenly

  QLabel* field_label_;
  QLabel* text_label_;
  QLineEdit* edit2_;
  QLineEdit* edit1_;
  QPushButton* tout_;
  QPushButton* une_;
  QPushButton* annuler_;
};

// "Gestion des fichiers bilans": files to open at start, files to delete.
class TForm4 : public QDialog {
  Q_OBJECT
 public:
  TForm4(platform::Dialogs& dialogs, platform::Help& help, QWidget* parent = nullptr);
  void SetLists(const QStringList& start, const QStringList& remove, bool keep);
  QStringList StartFiles() const;
  QStringList DeleteFiles() const;
  bool KeepChecked() const;

 signals:
  void DeleteFilesClicked(const QStringList& files);

 private:
  void Add(QListWidget* list);
  static void Remove(QListWidget* list);

  platform::Dialogs& dialogs_;
  platform::Help& help_;
  QTabWidget* pages_;
  QListWidget* list1_;
  QListWidget* list2_;
  QCheckBox* check_;
};

// "A propos de Testivo".
class TForm2 : public QDialog {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* parent = nullptr);
};

}  // namespace results
