#pragma once
// "panApercu": two white page panels on grey, leapfrogging as the vertical
// scroll bar runs through the pages; clicks on a page zoom.
#include <QWidget>

class QFrame;
class QScrollBar;

namespace results {
class Browser;
}

namespace results::ui {

class PreviewPanel : public QWidget {
  Q_OBJECT

 public:
  PreviewPanel(Browser& browser, QWidget* parent);
  // Places the panels and scroll bars as the model's preview says, and repaints the pages.
  void Apply();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  class PageBox;
  void Resized();

  Browser& browser_;
  QFrame* odd_panel_;   // PanPage
  QFrame* even_panel_;  // PanPageB
  PageBox* odd_page_;   // Page
  PageBox* even_page_;  // Pageb
  QScrollBar* vertical_;    // ScrollBar1
  QScrollBar* horizontal_;  // ScrollBar2
  bool applying_ = false;
};

}  // namespace results::ui
