#include "app/Chinese.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace tarvalin {

bool LoadQtChinese(QTranslator& translator) {
  const QDir program(QApplication::applicationDirPath());
  return translator.load("qtbase_zh_CN", program.filePath("translations")) ||
         translator.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void UseChinese() {
  const QDir program(QApplication::applicationDirPath());
  static QTranslator qtTexts;
  if (LoadQtChinese(qtTexts)) QApplication::installTranslator(&qtTexts);
  // Only the Windows folder ships a face; asking the font database costs
  // start-up time, so nothing is asked where there is none.
  const QString shipped = program.filePath("fonts/ukai.ttc");
  if (QFile::exists(shipped) && !QFontDatabase::hasFamily("KaiTi") &&
      !QFontDatabase::hasFamily("KaiTi_GB2312") && !QFontDatabase::hasFamily("AR PL UKai CN")) {
    QFontDatabase::addApplicationFont(shipped);
  }
}

}  // namespace tarvalin
