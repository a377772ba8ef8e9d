/*
 * Builds a small dialog with an icon, the version line and an OK button that closes it; the
 * widgets are children of the dialog and are freed with it.
 */
#include "ui/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace results::ui {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TForm2"));
  setWindowTitle(QStringLiteral("A propos de Testivo"));
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  // A read-only line edit without a frame looks like a label, yet its text can be selected and
  // copied.
  auto* text = new QLineEdit(QStringLiteral("Testivo version 1.2"), this);
  text->setReadOnly(true);
  text->setFrame(false);
  text->setMinimumWidth(180);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* row = new QHBoxLayout;
  row->addWidget(picture);
  row->addWidget(text);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(ok, 0, Qt::AlignCenter);
}

}  // namespace results::ui
