#pragma once
#include <QString>
#include <QWidget>

#include "platform/interfaces.h"

namespace platform::qt {

// Message boxes with French buttons and the toolkit's file dialogs.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }
  // The player's save dialog picks a result file to append to, usually an
  // existing one: asking whether to replace it would mislead.
  void SetConfirmOverwrite(bool confirm) { confirm_overwrite_ = confirm; }
  // Each program names its error box its own way.
  void SetErrorCaption(const QString& caption) { error_caption_ = caption; }

  void Information(const std::string& text) override;
  bool InformationOkCancel(const std::string& text) override;
  Choice Question(const std::string& text, bool with_cancel) override;
  void Error(const std::string& text) override;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& filter,
                                      const std::string& folder) override;
  std::optional<std::vector<std::string>> OpenFiles(const std::string& title, const std::string& filter,
                                                    const std::string& folder) override;
  std::optional<std::string> SaveFile(const std::string& title, const std::string& filter, const std::string& folder,
                                      const std::string& default_name) override;

  // "Questionnaires|*.txt|Tous les fichiers|*.*" as a Qt name filter list;
  // "*.*" becomes "*" so that "all files" also lists names without a dot.
  static QString QtFilter(const std::string& filter);
  // The first pattern's extension ("txt"), given to files typed without one.
  static QString DefaultSuffix(const std::string& filter);
  // A file size as the file dialogs show it: "12 octets", "1,5 Kio".
  static QString FrenchSize(qint64 bytes);

 private:
  QWidget* parent_;
  bool confirm_overwrite_ = true;
  QString error_caption_ = QStringLiteral("Erreur");
};

}  // namespace platform::qt
