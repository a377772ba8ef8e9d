// Drawing the engine's screen.
#include "ui/player_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

#include "model/geometry.h"
#include "ui/picture_window.h"
#include "ui/widgets.h"
#include "ui/window_style.h"

namespace player::ui {

using namespace style;
using player::AnswerLayout;

// Brings the widgets into line with the screen the engine hands over. Render compares that screen
// with shown_, its copy of the last one, then stores it there, since the layout, font and picture
// code reads shown_, also on a later resize. A new LayoutSerial rebuilds the answer area, which
// empties the boxes; with an unchanged serial a typed answer stays in place. Ticks, marks, gauges
// and names are set on each render, followed by the names for screen readers.
void PlayerWindow::RebuildAnswerArea() {
  const AnswerLayout l = shown_.Layout;
  const bool choice = l == AnswerLayout::TwoChoice || l == AnswerLayout::ThreeChoice;
  for (QTextEdit* m : {answer1_, answer2_, answer3_}) {
    SetReadOnlyLook(m);
    m->clear();
  }
  answer1_->setVisible(choice || l == AnswerLayout::Open);
  answer2_->setVisible(choice);
  answer3_->setVisible(l == AnswerLayout::ThreeChoice);
  tick_boxes_[0]->setVisible(choice);
  tick_boxes_[1]->setVisible(choice);
  tick_boxes_[2]->setVisible(l == AnswerLayout::ThreeChoice);
  tick_column_->setVisible(l != AnswerLayout::Open);
  const bool list = l == AnswerLayout::List;
  statements_->clearContents();
  // With no rows, LayOutAnswers skips the list's own layout, so the other layouts need no further
  // test there.
  statements_->setRowCount(list ? static_cast<int>(shown_.Statements.size()) : 0);
  // The truth column stays empty until the correction: a screen reader reads
  // hidden cells too, and would give the answers away.
  for (int r = 0; list && r < statements_->rowCount(); ++r) {
    statements_->setItem(r, 0, new QTableWidgetItem(Q(shown_.Statements[r])));
    statements_->setItem(r, 1, new QTableWidgetItem(""));
    statements_->setItem(r, 2, new QTableWidgetItem(""));
  }
  statements_->verticalScrollBar()->setValue(0);
  statements_->setVisible(list);
  statement_ticks_->StartList(shown_.Rows);
  statement_ticks_->setVisible(list);
  // Comes after the visibility and the rows are set: LayOut gives the answer area the tick
  // column's width when that is hidden, and measures the statements from their items. It also puts
  // the answer texts back into the boxes cleared above.
  LayOut();
  if (l == AnswerLayout::Open) {
    SetTypingLook(answer1_);
    answer1_->setFocus();
  } else if (list) {
    statement_ticks_->setFocus();
  } else {
    // Read-only answer boxes refuse the focus, so it goes to the strip under the question, which
    // accepts it.
    spacer_->setFocus();
  }
}

// Counts from 1 for the listener: row 0 is read as "Affirmation 1". A row outside the statements,
// such as -1, gives an empty name, and a statement without an entry in Rows counts as not ticked.
QString PlayerWindow::StatementName(int row) const {
  if (row < 0 || row >= static_cast<int>(shown_.Statements.size())) return QString();
  const bool ticked = row < static_cast<int>(shown_.Rows.size()) && shown_.Rows[row].Ticked;
  return QString("Affirmation %1 : %2, %3")
      .arg(row + 1)
      .arg(Q(shown_.Statements[row]))
      .arg(ticked ? QString::fromUtf8("cochée") : QString::fromUtf8("non cochée"));
}

void PlayerWindow::Render(const player::Screen& s) {
  // The first render has no earlier screen to compare with, so it counts the fonts, countdown and
  // picture as changed.
  const bool first = !rendered_;
  rendered_ = true;
  const bool fonts_changed =
      first || s.FontApplied != shown_.FontApplied || s.Settings.Font != shown_.Settings.Font;
  const bool countdown_changed = first || s.CountdownVisible != shown_.CountdownVisible;
  const bool picture_changed = first || s.PicturePath != shown_.PicturePath;
  // The comparisons above need the old screen and the helpers below read the new one, so the copy
  // belongs exactly between them.
  shown_ = s;

  // Where the pupil is goes in the caption, leaving the question its room.
  setWindowTitle(s.Progress.empty() ? Q(s.Caption) : Q(s.Caption) + QString::fromUtf8(" – ") + Q(s.Progress));
  const bool question_changed = question_text_->toPlainText() != Q(s.QuestionText);
  // Set only when it differs: setting the text again would send a long question the pupil has
  // scrolled back to its top.
  if (question_changed) question_text_->setPlainText(Q(s.QuestionText));
  if (picture_changed) {
    picture_window_->close();
    // A file that cannot be loaded gives a null pixmap, like an empty path, and ShowPicture then
    // falls back on default_picture_.
    picture_ = s.PicturePath.empty() ? QPixmap() : QPixmap(Q(s.PicturePath));
    ShowPicture();
  }
  // Fonts go before any layout, which measures the question and the answers with them.
  if (fonts_changed) ApplyFonts();
  if (countdown_changed) countdown_column_->setVisible(s.CountdownVisible);
  // The rebuild ends in LayOut itself, so the other branch only serves changes that alter sizes
  // within the same answer area.
  if (s.LayoutSerial != shown_serial_) {
    shown_serial_ = s.LayoutSerial;
    RebuildAnswerArea();
  } else if (fonts_changed || countdown_changed || question_changed) {
    LayOut();
  }

  const int window_w = width();
  for (int i = 0; i < 3; ++i) {
    tick_boxes_[i]->SetMarks(s.Boxes[i], player::TickPenWidth(window_w));
    tick_boxes_[i]->setEnabled(s.TickBoxesEnabled);
  }
  statement_ticks_->SetRows(s.Rows, player::ListPenWidth(window_w));
  const bool corrected = engine_->ListValidated();
  for (int r = 0; r < statements_->rowCount() && r < static_cast<int>(s.Rows.size()); ++r) {
    // Column 2 mirrors the tick and column 1 the truth. Both are hidden from view, and either list
    // may be shorter than the table.
    if (auto* item = statements_->item(r, 2)) item->setText(s.Rows[r].Ticked ? "V" : "");
    if (auto* item = statements_->item(r, 1); item && r < static_cast<int>(s.StatementTrue.size()))
      item->setText(corrected ? (s.StatementTrue[r] ? "V" : "F") : "");
  }

  go_on_->setVisible(s.GoOnVisible);
  go_on_->setEnabled(s.GoOnEnabled);
  skip_->setVisible(s.SkipVisible);
  skip_->setEnabled(s.SkipEnabled);

  // A maximum of 0 would turn the bar into a busy indicator, so the range ends at 1 or more. The
  // value is capped because QProgressBar ignores one beyond its range: position 31 of 30 shows as
  // 30.
  countdown_gauge_->setRange(0, std::max(1, s.CountdownMax));
  countdown_gauge_->setValue(std::min(s.CountdownPosition, std::max(1, s.CountdownMax)));

  mark_label_->setText(Q(s.MarkText));
  first_mark_label_->setText(Q(s.FirstStudentMarkText));
  mark_label_->setVisible(s.MarkVisible);
  first_mark_label_->setVisible(s.FirstStudentMarkVisible);
  percent_gauge_->setValue(s.Percent);
  first_percent_gauge_->setValue(s.FirstStudentPercent);
  percent_gauge_->setVisible(s.PercentVisible);
  first_percent_gauge_->setVisible(s.FirstStudentPercentVisible);

  first_name_label_->setText(Q(s.FirstStudentName));
  second_name_label_->setText(Q(s.SecondStudentName));
  first_name_label_->setVisible(s.FirstStudentNameVisible);
  second_name_label_->setVisible(s.SecondStudentNameVisible);

  SyncMenus();
  NameForScreenReaders(s);

  if (!engine_->CanResize()) {
    // A maximized window keeps its constraints: pinning its size makes the
    // window manager drop the maximized state; changeEvent refuses leaving it.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) setFixedSize(size());
  } else {
    // setFixedSize pins both the minimum and the maximum, so both are reset here to let the window
    // be resized again.
    setMinimumSize(320, 260);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

// What a screen reader hears: what is shown, never what the correction has not shown yet.
void PlayerWindow::NameForScreenReaders(const player::Screen& s) {
  question_text_->setAccessibleName(Q(s.QuestionText));
  QTextEdit* memos[] = {answer1_, answer2_, answer3_};
  for (int i = 0; i < 3; ++i) {
    const QString name = QString::fromUtf8("Réponse %1 : %2").arg(i + 1).arg(Q(s.AnswerTexts[i]));
    tick_boxes_[i]->setAccessibleName(name);
    // In an open question answer1_ is the typing box and gets its own name below.
    if (s.Layout != AnswerLayout::Open) memos[i]->setAccessibleName(name);
  }
  if (s.Layout == AnswerLayout::Open) answer1_->setAccessibleName(QString::fromUtf8("Votre réponse"));
  // Row changes rename the column through its signal; this call catches a tick that changes while
  // the current row stays the same.
  statement_ticks_->setAccessibleName(StatementName(statement_ticks_->CurrentRow()));

  picture_box_->setAccessibleName(s.PicturePath.empty()
                                 ? QStringLiteral("Image")
                                 : QStringLiteral("Image : ") + QFileInfo(Q(s.PicturePath)).fileName());
  // Each mark names whose it is once there are two students.
  const bool two = s.FirstStudentMarkVisible || s.FirstStudentPercentVisible;
  // Gives " de " and the trimmed name, or nothing for a single student or a blank name.
  auto whose = [&](const std::string& label) {
    const QString name = Q(label).trimmed();
    return two && !name.isEmpty() ? QStringLiteral(" de ") + name : QString();
  };
  // With two students, the main mark and gauge belong to the second one, and the "first" pair to
  // the other.
  mark_label_->setAccessibleName(QStringLiteral("Note") + whose(s.SecondStudentName) + QStringLiteral(" : ") + Q(s.MarkText));
  first_mark_label_->setAccessibleName(QStringLiteral("Note") + whose(s.FirstStudentName) + QStringLiteral(" : ") + Q(s.FirstStudentMarkText));
  percent_gauge_->setAccessibleName(QStringLiteral("Pourcentage") + whose(s.SecondStudentName) + QStringLiteral(" : %1 %").arg(s.Percent));
  first_percent_gauge_->setAccessibleName(QStringLiteral("Pourcentage") + whose(s.FirstStudentName) + QStringLiteral(" : %1 %").arg(s.FirstStudentPercent));
  // Capped like the gauge, but with the real maximum: a countdown of 0 is read as 0 s, not as the
  // gauge's 1.
  countdown_gauge_->setAccessibleName(QString::fromUtf8("Temps écoulé : %1 s sur %2 s")
                                 .arg(std::min(s.CountdownPosition, s.CountdownMax))
                                 .arg(s.CountdownMax));
}

}  // namespace player::ui
