#include "app/CommandLine.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "calcsheet/CalcSheet.h"
#include "linelist/document/document.h"
#include "linelist/file/csv_reader.h"
#include "ui/Locale.h"

namespace tarvalin {

namespace {

constexpr const char* kUsage =
    "用法：tarvalin --pdf 输出.pdf 清单.csv\n"
    "      tarvalin --xlsx 输出.xlsx 清单.csv\n";

int Fail(const QString& message) {
  std::fprintf(stderr, "tarvalin: %s\n", message.toLocal8Bit().constData());
  return 1;
}

}  // namespace

bool AsksForFile(int argc, char** argv) {
  return argc > 1 && (std::strcmp(argv[1], "--pdf") == 0 || std::strcmp(argv[1], "--xlsx") == 0);
}

int WriteRequestedFile(const QStringList& arguments) {
  if (arguments.size() != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool pdf = arguments.at(1) == QStringLiteral("--pdf");
  const QString out = arguments.at(2);
  const QString list = arguments.at(3);
  std::optional<linelist::Document> document;
  try {
    document = linelist::Document::Read(QFile::encodeName(list).toStdString(), DecimalSeparator());
  } catch (const linelist::ListError& e) {
    return Fail(QStringLiteral("无法打开“%1”：第 %2 行：%3")
                    .arg(list)
                    .arg(e.line)
                    .arg(QString::fromStdString(e.what())));
  } catch (const std::exception& e) {
    return Fail(QStringLiteral("无法打开“%1”：%2").arg(list, QString::fromStdString(e.what())));
  }
  try {
    if (pdf) {
      calcsheet::WritePdf(*document, QDate::currentDate(), out);
    } else {
      linelist::WriteWorkbook(*document, QFile::encodeName(out).toStdString());
    }
  } catch (const std::exception& e) {
    return Fail(QStringLiteral("无法写入“%1”：%2").arg(out, QString::fromStdString(e.what())));
  }
  return 0;
}

}  // namespace tarvalin
