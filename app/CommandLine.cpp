#include "app/CommandLine.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "calcsheet/CalcSheet.h"
#include "calcsheet/Source.h"
#include "linelist/document/document.h"
#include "linelist/file/read_failure.h"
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
  // The sheet reads the file again for each of its walks rather than hold
  // its lines; the workbook is written from the list held.
  std::optional<linelist::Document> document;
  std::optional<calcsheet::FileSource> source;
  try {
    const std::string path = QFile::encodeName(list).toStdString();
    if (pdf) {
      source.emplace(path, DecimalSeparator());
    } else {
      document = linelist::Document::Read(path, DecimalSeparator());
    }
  } catch (const std::exception&) {
    const linelist::ReadFailure failure = linelist::WhyNotRead(linelist::Language::Chinese);
    return Fail(QString::fromStdString(
        linelist::CannotOpenText(QDir::toNativeSeparators(list).toStdString(), failure)));
  }
  for (const linelist::Notice& notice :
       pdf ? source->List().ReadNotices() : document->ReadNotices()) {
    std::fprintf(stderr, "tarvalin: “%s”第 %ld 行：%s\n", list.toLocal8Bit().constData(),
                 notice.line,
                 QString::fromStdString(linelist::NoticeReason(notice, linelist::Language::Chinese))
                     .toLocal8Bit()
                     .constData());
  }
  try {
    if (pdf) {
      calcsheet::WritePdf(*source, QDate::currentDate(), out);
    } else {
      linelist::WriteWorkbook(*document, QFile::encodeName(out).toStdString());
    }
  } catch (const calcsheet::FileChanged&) {
    return Fail(QStringLiteral("未写入“%1”：“%2”在生成计算书期间被改动，各页会前后不符；"
                               "请在它不再改动时重试")
                    .arg(QDir::toNativeSeparators(out), QDir::toNativeSeparators(list)));
  } catch (const std::exception&) {
    return Fail(
        QStringLiteral("无法写入“%1”：%2")
            .arg(QDir::toNativeSeparators(out),
                 QString::fromStdString(linelist::WhyNotWritten(linelist::Language::Chinese))));
  }
  return 0;
}

}  // namespace tarvalin
