#pragma once

#include <QDate>
#include <QDialog>
#include <QPageLayout>
#include <functional>
#include <memory>

class QLabel;
class QTimer;

namespace calcsheet {
class PagedSheet;
}
namespace linelist {
class Document;
}

namespace tarvalin {

class PreviewPages;

// 打印预览 of the calculation sheet: the pages as they print, painted only
// while on screen, each laid out again from the block it starts in, so a
// list of any length costs the memory of the pages in view. The pages are
// counted in steps while the first ones already show.
class PreviewDialog : public QDialog {
 public:
  struct Commands {
    std::function<QPageLayout()> layout;  // the paper the sheet is laid out on
    std::function<bool()> pageSetup;      // 页面设置; true when the layout changed
    std::function<void()> print;          // 打印
  };
  PreviewDialog(const linelist::Document& document, const QDate& date, Commands commands,
                QWidget* parent);
  ~PreviewDialog() override;

  // The pages counted so far, and whether that is all of them.
  int Pages() const;
  bool Counted() const;

 private:
  void LayOut();
  void CountOn();
  void ShowWhere();

  const linelist::Document& document_;
  QDate date_;
  Commands commands_;
  std::unique_ptr<calcsheet::PagedSheet> sheet_;
  PreviewPages* pages_;
  QLabel* where_;
  QTimer* counting_;
};

}  // namespace tarvalin
