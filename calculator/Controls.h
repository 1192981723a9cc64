#pragma once

#include <QClipboard>
#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <initializer_list>
#include <string>

class QLabel;

namespace tarvalin {

// Field text at the seam between Qt and the quantity library.
std::string Text(const QLineEdit* edit);
void SetText(QLineEdit* edit, const std::string& text);

// A single-line edit with its caption 3 px above the box. Text pasted or
// dropped into it loses the line break and spaces around it that a copied
// spreadsheet cell brings; typed text stays as typed.
class LabeledEdit : public QLineEdit {
 public:
  LabeledEdit(QWidget* parent, const char* name, const QString& caption, QRect geometry);
  QLabel* EditLabel() const { return label_; }
  // Read-only output field on the given background, with the given text colour.
  void MakeOutput(const QColor& background, const QColor& text);
  // An output that no longer answers the inputs on show keeps its text, greyed.
  void SetStale(bool stale);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PasteTrimmed(QClipboard::Mode mode);

  QLabel* label_;
  QColor outputColor_;
};

// Once any of the inputs changes, by typing or by the program, the results on
// show turn stale until something calls SetStale(false) on them.
void StaleOnChange(std::initializer_list<QLineEdit*> inputs,
                   std::initializer_list<LabeledEdit*> results);
void SetStale(std::initializer_list<LabeledEdit*> results, bool stale);

// A button that Enter presses as well as Space while it has the focus.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry);
// Close kind: the standard close glyph; a press closes the window it sits in.
QPushButton* MakeCloseButton(QWidget* parent, const char* name, const QString& caption,
                             QRect geometry);
// Cancel kind: the standard cancel glyph; Esc in its window presses it.
QPushButton* MakeCancelButton(QWidget* parent, const char* name, const QString& caption,
                              QRect geometry);

}  // namespace tarvalin
