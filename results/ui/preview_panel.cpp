/*
 * Shows the print preview as two page panels and two scroll bars, while the browser's printing
 * model holds the state. Size changes, scrolling, clicks and pointer moves are passed to that
 * model and change nothing here directly. Apply goes the other way: it reads the model's geometry
 * and positions and lays out the widgets from them. The applying_ flag keeps the two directions
 * apart, so that setting the bars is not taken for the user scrolling.
 */
#include "ui/preview_panel.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>

#include "model/browser.h"
#include "platform/qt/qt_canvas.h"

namespace results::ui {
namespace {

// "ZOOM": a magnifying glass, its lens the cursor's hot spot.
QCursor ZoomCursor() {
  // The strokes are drawn in white first, then thinner in black on top, which leaves a white edge
  // that keeps the glass visible on dark parts of a page.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPointF(12, 12), 8, 8);
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(QPointF(18, 18), QPointF(28, 28));
  return QCursor(pixmap, 12, 12);
}

}  // namespace

// A paint box filling its page panel: the layouts draw on it.
class PreviewPanel::PageBox : public QWidget {
 public:
  PageBox(Browser& browser, bool second, QWidget* parent) : QWidget(parent), browser_(browser), second_(second) {
    setCursor(ZoomCursor());
    // With tracking on, Qt reports moves without a button held down. The second page doesn't need
    // them, as mouseMoveEvent ignores them there.
    setMouseTracking(!second);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    platform::qt::QtCanvas canvas(&painter);
    browser_.Printing().DrawPreviewPage(canvas, second_);
    painter.setPen(Qt::darkGray);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline is drawn one pixel beyond the rectangle's right and bottom, so it is
    // shrunk to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  // The left button passes true to ZoomPage and the right one false; other buttons do nothing.
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
      browser_.Printing().ZoomPage(e->button() == Qt::LeftButton);
  }
  void mouseMoveEvent(QMouseEvent*) override {
    if (!second_) browser_.Printing().PointerOverPage();
  }

 private:
  Browser& browser_;
  bool second_;
};

PreviewPanel::PreviewPanel(Browser& browser, QWidget* parent) : QWidget(parent), browser_(browser) {
  setObjectName(QStringLiteral("panApercu"));
  setAutoFillBackground(true);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, Qt::gray);
  setPalette(grey);
  const auto page_panel = [this](const char* name) {
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
  };
  odd_panel_ = page_panel("PanPage");
  even_panel_ = page_panel("PanPageB");
  // Each box is a child of its frame, so moving the frame in Apply moves the drawn page with it.
  odd_page_ = new PageBox(browser_, false, odd_panel_);
  odd_page_->setObjectName(QStringLiteral("Page"));
  even_page_ = new PageBox(browser_, true, even_panel_);
  even_page_->setObjectName(QStringLiteral("Pageb"));
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setObjectName(QStringLiteral("ScrollBar1"));
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setObjectName(QStringLiteral("ScrollBar2"));
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!applying_) browser_.Printing().ScrollVertically(v);
  });
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!applying_) browser_.Printing().ScrollHorizontally(v);
  });
}

void PreviewPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Resized();
}

void PreviewPanel::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Resized();
}

void PreviewPanel::Resized() {
  // The bars' thickness comes from their size hints, the same figures Apply uses to place them, so
  // it doesn't depend on Apply having run.
  browser_.Printing().PreviewResized(width(), height(), vertical_->sizeHint().width(), horizontal_->sizeHint().height());
}

void PreviewPanel::Apply() {
  const PrintPreview& preview = browser_.Printing().Preview();
  const PreviewGeometry& g = preview.Geometry();
  // setRange may clamp the old value and setValue may change it; both then emit valueChanged.
  // Without the flag those signals would reach the model as scrolling while the bars are half set.
  applying_ = true;
  const int bar_width = vertical_->sizeHint().width(), bar_height = horizontal_->sizeHint().height();
  vertical_->setGeometry(width() - bar_width, 0, bar_width, g.VerticalBarHeight);
  vertical_->setRange(0, g.VerticalMax);
  vertical_->setPageStep(g.VerticalPage);
  vertical_->setSingleStep(g.SmallStep);
  // The value comes after the range, because a scroll bar clamps its value to the range it has at
  // that moment.
  vertical_->setValue(preview.VerticalPosition());
  horizontal_->setGeometry(0, height() - bar_height, g.HorizontalBarWidth, bar_height);
  horizontal_->setRange(0, g.HorizontalMax);
  horizontal_->setPageStep(g.HorizontalPage);
  horizontal_->setSingleStep(g.SmallStep);
  horizontal_->setValue(preview.HorizontalPosition());
  applying_ = false;

  odd_panel_->setGeometry(g.Odd.Left, g.Odd.Top, g.PageWidth, g.PageHeight);
  even_panel_->setGeometry(g.Even.Left, g.Even.Top, g.PageWidth, g.PageHeight);
  even_panel_->setVisible(g.Even.Shown);
  odd_page_->setGeometry(0, 0, g.PageWidth, g.PageHeight);
  even_page_->setGeometry(0, 0, g.PageWidth, g.PageHeight);
  // The scroll bars stay above the pages that slide under them.
  vertical_->raise();
  horizontal_->raise();
  odd_page_->update();
  even_page_->update();
  // The vertical bar holds the focus so that the arrow and page keys run through the pages.
  if (isVisible() && !vertical_->hasFocus()) vertical_->setFocus();
}

}  // namespace results::ui
