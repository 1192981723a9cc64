#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "takeoff/SheetModel.h"
#include "tests/support/RecordingQuestions.h"

// A line of the sheet's own columns, by name.
inline std::vector<std::string> LineOf(
    const linelist::Document& doc,
    std::initializer_list<std::pair<linelist::Column, std::string>> fields) {
  std::vector<std::string> line(doc.ColumnCount());
  for (const auto& [column, text] : fields) line[doc.IndexOf(column)] = text;
  return line;
}

inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return path;
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}
