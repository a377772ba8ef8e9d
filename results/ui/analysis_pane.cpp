/*
 * Shows an item analysis as a rich text heading above a three-column grid. The constructor builds
 * both widgets once, and Fill then replaces their whole content at each call, so nothing of the
 * previous analysis remains.
 */
#include "ui/analysis_pane.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/results_grids.h"
#include "ui/utf8_text.h"

namespace results::ui {
AnalysisPane::AnalysisPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Analyse"));
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("TexteAnalyse"));
  text_->setWordWrap(true);
  // Text is read as HTML, which is why Fill escapes the names it receives before adding its own
  // tags.
  text_->setTextFormat(Qt::RichText);
  text_->setContentsMargins(4, 2, 4, 2);
  lines_ = ReadOnlyGrid("GrilleAnalyse", kLineRow + kGridLine, this);
  lines_->setColumnCount(3);
  lines_->setHorizontalHeaderLabels(
      {QStringLiteral("Ligne"), QStringLiteral("Tiers supérieur"), QStringLiteral("Tiers inférieur")});
  lines_->horizontalHeader()->show();
  // The line's text takes the width that the two share columns, sized to their contents, leave
  // over.
  lines_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int c = 1; c < 3; ++c) lines_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  lines_->setToolTip(QStringLiteral(
      "Part du tiers supérieur et du tiers inférieur du groupe (classés par score total) qui a "
      "choisi chaque ligne : une mauvaise réponse choisie par les meilleurs signale une question à revoir."));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(text_);
  layout->addWidget(lines_, 1);
}

// An empty question leaves the test's text alone in the heading; a weak question is written in red
// below it.
void AnalysisPane::Fill(const AnalysisScreen& a) {
  QString text = Q(a.Test).toHtmlEscaped();
  if (!a.Question.empty()) {
    const QString question = Q(a.Question).toHtmlEscaped();
    text += QStringLiteral("<br>") + (a.Weak ? QStringLiteral("<span style=\"color:#b00000\">%1</span>").arg(question)
                                             : question);
  }
  text_->setText(text);
  lines_->setRowCount(static_cast<int>(a.Lines.size()));
  for (size_t i = 0; i < a.Lines.size(); ++i) {
    const int row = static_cast<int>(i);
    SetCell(lines_, row, 0, Q(a.Lines[i].Text));
    SetCell(lines_, row, 1, Q(a.Lines[i].Top));
    SetCell(lines_, row, 2, Q(a.Lines[i].Bottom));
    // The text is set first because item() returns null for a cell that holds no item yet. Green
    // marks a right answer line, dark red a wrong one.
    lines_->item(row, 0)->setForeground(a.Lines[i].Right ? QColor(0, 128, 0) : QColor(176, 0, 0));
    for (int c = 1; c < 3; ++c) lines_->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace results::ui
