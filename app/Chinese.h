#pragma once

class QTranslator;

namespace tarvalin {

// Loads Qt's Chinese texts into translator; false when no file was found.
bool LoadQtChinese(QTranslator& translator);

// Qt's own texts (file dialogs, print dialogs, message-box buttons) in Chinese,
// from qtbase_zh_CN.qm beside the program (translations/, as the Windows
// folder ships it) or in Qt's translations folder (Linux). And where the
// system has no Kai face (a Windows without KaiTi), the one shipped beside the
// program in fonts/. Call once the QApplication exists.
void UseChinese();

}  // namespace tarvalin
