#include "app/Chinese.h"

#include <gtest/gtest.h>

#include <QTranslator>

// Qt's own buttons and dialogs speak Chinese: the translation is found beside
// the program (Windows) or in Qt's folder (Linux).
namespace {

TEST(QtInChinese, TheStandardButtonsAndFileDialogAreTranslated) {
  QTranslator translator;
  ASSERT_TRUE(tarvalin::LoadQtChinese(translator));
  EXPECT_EQ(translator.translate("QPlatformTheme", "OK"), QString("确定"));
  EXPECT_EQ(translator.translate("QPlatformTheme", "Cancel"), QString("取消"));
  EXPECT_EQ(translator.translate("QFileDialog", "File &name:"), QString("文件名称(&N)："));
}

}  // namespace
