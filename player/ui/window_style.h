#pragma once
// Sizes, colours and small builders shared by the player window's files.
#include <QColor>
#include <QPalette>
#include <QProgressBar>
#include <QString>
#include <QWidget>
#include <string>

namespace player::ui::style {

inline constexpr int kCountdownWidth = 41;
inline constexpr int kTickColumnWidth = 51;
inline constexpr int kSpacerHeight = 16;
inline constexpr int kNavigationHeight = 30;
inline constexpr int kNameBandHeight = 20;
inline constexpr int kMarksHeight = 27;
inline constexpr int kTickSize = 15;

inline const QColor kFace(240, 240, 240);
inline const QColor kGreen(0, 128, 0);
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlue(0, 0, 255);

// "Times New Roman" and "System" as this desktop has them.
inline const char* const kSerif = "Liberation Serif";
inline const char* const kSans = "Liberation Sans";

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

template <typename T>
T* Named(T* w, const char* name) {
  w->setObjectName(name);
  return w;
}

inline QWidget* Panel(QWidget* parent, const char* name) {
  auto* w = Named(new QWidget(parent), name);
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, kFace);
  w->setPalette(p);
  return w;
}

inline void Colour(QWidget* w, QPalette::ColorRole role, const QColor& c) {
  QPalette p = w->palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) p.setColor(group, role, c);
  w->setPalette(p);
}

// A gauge in the given colour; its percentage turns white where it crosses the fill.
QProgressBar* Gauge(QWidget* parent, const char* name, const QColor& colour, Qt::Orientation o);

}  // namespace player::ui::style
