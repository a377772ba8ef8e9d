/*
 * Builds the labels of a status bar and later writes texts into them by panel number, the same
 * number that places each label in labels_.
 */
#include "ui/status_panels.h"

#include <QLabel>
#include <QStatusBar>

#include "model/browser_frame.h"

namespace results::ui {

StatusPanels::StatusPanels(QStatusBar* bar) {
  bar->setObjectName(QStringLiteral("StatusBar1"));
  // Panels 0 to 2 keep a fixed 100 pixels. Panel 3 has only a minimum width and stretch 1, so it
  // takes the room that is left.
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    if (i < 3) label->setFixedWidth(100);
    else label->setMinimumWidth(100);
    // A reason longer than the panel is read from its start, and whole in its tool tip.
    label->setAlignment(i < 3 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    bar->addWidget(label, i < 3 ? 0 : 1);
    labels_[static_cast<size_t>(i)] = label;
  }
  auto* count = new QLabel(bar);
  count->setObjectName(QStringLiteral("StatusPanel%1").arg(kRowCountPanel));
  count->setAlignment(Qt::AlignCenter);
  count->setFrameShape(QFrame::Panel);
  count->setFrameShadow(QFrame::Sunken);
  count->setMinimumWidth(100);
  // A permanent widget stays at the right end and is not covered by the bar's temporary messages.
  bar->addPermanentWidget(count);
  count->hide();
  labels_[static_cast<size_t>(kRowCountPanel)] = count;
}

// The number indexes labels_ without a check, so it must be from 0 to 4. Texts other than panel
// 3's clear the tool tip.
void StatusPanels::SetText(int panel, const std::string& text) {
  QLabel* label = labels_[static_cast<size_t>(panel)];
  const QString q = QString::fromStdString(text);
  label->setText(q);
  label->setToolTip(panel == 3 ? q : QString());
  // The count label appears with its first text and hides again on an empty one.
  if (panel == kRowCountPanel) label->setVisible(!q.isEmpty());
}

}  // namespace results::ui
