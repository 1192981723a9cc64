#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "linelist/document.h"
#include "takeoff/Prompts.h"
#include "takeoff/SheetModel.h"

// Answers the sheet's questions as the test says, and records them.
class ScriptedPrompts : public tarvalin::SheetPrompts {
 public:
  Unsaved AskUnsaved(QWidget*, const QString& name) override {
    asked.push_back("unsaved: " + name.toStdString());
    return unsaved;
  }
  bool AskRestore(QWidget*, const QString&) override {
    asked.push_back("restore");
    return restore;
  }
  void Refuse(QWidget*, const QString& message) override {
    asked.push_back("refused: " + message.toStdString());
  }
  QString AskOpenPath(QWidget*, const QString&) override { return openPath; }
  QString AskSavePath(QWidget*, const QString&) override {
    asked.push_back("save as");
    return savePath;
  }

  Unsaved unsaved = Unsaved::Cancel;
  bool restore = true;
  QString openPath, savePath;
  std::vector<std::string> asked;
};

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
