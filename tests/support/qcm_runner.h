#pragma once
// Runs the qcm command as a teacher or a script would, and keeps what it said.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace testsupport {

struct QcmOutput {
  int Code = -1;
  QString Out, Err;  // qcm writes UTF-8
  QJsonObject Json() const { return QJsonDocument::fromJson(Out.toUtf8()).object(); }
};

// QCM_TOOL is the path of the built qcm, given by the build.
inline QcmOutput RunQcm(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(QCM_TOOL), args);
  if (!p.waitForFinished(30000)) p.kill();
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace testsupport
