#pragma once
#include <QString>
#include <QWidget>

#include "platform/interfaces.h"

class QTextBrowser;

namespace platform::qt {

// The help file is an HTML page; context numbers are anchors "ctx<n>" and the
// finder is the anchor "index".
class QtHelp : public Help {
 public:
  QtHelp(QString help_file, QWidget* parent = nullptr);
  ~QtHelp() override;

  void Context(int context_number) override;
  void Contents() override;
  void Finder() override;
  void Close() override;

  QTextBrowser* Window() { return browser_; }

 private:
  void ShowAt(const QString& anchor);

  QString file_;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace platform::qt
