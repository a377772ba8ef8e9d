/*
 * Shows a local help file in a browser window that is created once and reused. Requests for a
 * context, the contents or the index all go through ShowAt and differ only in the anchor; closing
 * merely hides the window, so the next request can show it again.
 */
#include "platform/qt/qt_help.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

namespace platform::qt {

QtHelp::QtHelp(QString help_file, QWidget* parent) : file_(std::move(help_file)) {
  browser_ = new QTextBrowser(parent);
  // Without this flag a browser given a parent would be embedded in it instead of opening
  // separately.
  browser_->setWindowFlag(Qt::Window);
  browser_->setWindowTitle(QStringLiteral("Aide"));
  browser_->setObjectName(QStringLiteral("Aide"));
  browser_->resize(560, 480);
  browser_->setOpenExternalLinks(true);
}

QtHelp::~QtHelp() {
  if (!browser_->parent()) delete browser_;
}

void QtHelp::ShowAt(const QString& anchor) {
  // A missing help file is the help window's business: it says so itself.
  if (!QFileInfo::exists(file_)) {
    browser_->setHtml(QStringLiteral("<p>Le fichier d'aide %1 est introuvable.</p>").arg(file_.toHtmlEscaped()));
  } else {
    QUrl url = QUrl::fromLocalFile(file_);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    browser_->setSource(url);
    if (!anchor.isEmpty()) browser_->scrollToAnchor(anchor);
  }
  browser_->show();
  browser_->raise();
}

// Context 12 asks for the anchor "ctx12".
void QtHelp::Context(int context_number) { ShowAt(QStringLiteral("ctx%1").arg(context_number)); }
void QtHelp::Contents() { ShowAt({}); }
void QtHelp::Finder() { ShowAt(QStringLiteral("index")); }
void QtHelp::Close() { browser_->hide(); }

}  // namespace platform::qt
