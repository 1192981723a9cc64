#include <gtest/gtest.h>

#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "ui/QuickCells.h"

// The panes drawn again on every edit keep their texts laid out: their cells
// must look as the style draws them, selected, aligned or too narrow alike.
namespace {

// How light a cell's text is: the mean grey of the pixels that differ from
// its background, 0 to 255.
int Lightness(const QImage& image, const QRect& cell) {
  const QRgb ground = image.pixel(cell.topLeft() + QPoint(1, 1));
  long sum = 0, count = 0;
  for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
    for (int x = cell.left() + 1; x < cell.right(); ++x) {
      if (image.pixel(x, y) == ground) continue;
      sum += qGray(image.pixel(x, y));
      ++count;
    }
  }
  return count == 0 ? -1 : static_cast<int>(sum / count);
}

// Where a cell's text is drawn: the box of the pixels that differ from the
// cell's own background (its top left corner).
QRect Ink(const QImage& image, const QRect& cell) {
  const QRgb ground = image.pixel(cell.topLeft() + QPoint(1, 1));
  QRect ink;
  for (int y = cell.top() + 1; y < cell.bottom(); ++y) {
    for (int x = cell.left() + 1; x < cell.right(); ++x) {
      if (image.pixel(x, y) != ground) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

TEST(QuickCells, DrawTheirTextsWhereAndAsTheStyleDoes) {
  QStandardItemModel model(3, 2);
  model.setItem(0, 0, new QStandardItem("管道合计"));
  auto* figure = new QStandardItem("5119.25");
  figure->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  model.setItem(0, 1, figure);
  model.setItem(1, 0, new QStandardItem("不保温"));
  model.setItem(1, 1, new QStandardItem("0.38"));
  // Too long for its column: elided by the style, as before.
  model.setItem(2, 0, new QStandardItem("绝热外表面积很长很长的说明文字"));
  model.setItem(2, 1, new QStandardItem("12"));

  QTableView styled, quick;
  quick.setItemDelegate(new tarvalin::QuickCells(&quick));
  QImage images[2];
  QTableView* views[] = {&styled, &quick};
  for (int i = 0; i < 2; ++i) {
    QTableView& view = *views[i];
    view.setModel(&model);
    view.setColumnWidth(0, 90);
    view.setColumnWidth(1, 90);
    view.resize(260, 160);
    // No window of the two has the focus or a current cell over the other.
    view.setFocusPolicy(Qt::NoFocus);
    view.selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    images[i] = view.viewport()->grab().toImage();
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      SCOPED_TRACE(model.item(row, column)->text().toStdString());
      const QRect cell = styled.visualRect(model.index(row, column));
      ASSERT_EQ(cell, quick.visualRect(model.index(row, column)));
      const QRect a = Ink(images[0], cell);
      const QRect b = Ink(images[1], cell);
      ASSERT_FALSE(a.isEmpty());
      // The same place within a pixel of subpixel rounding, the same colour
      // at the heart of the text (the selected cell's is the highlight's).
      EXPECT_LE(std::abs(a.left() - b.left()), 1);
      EXPECT_LE(std::abs(a.right() - b.right()), 1);
      EXPECT_LE(std::abs(a.top() - b.top()), 1);
      EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);
      EXPECT_NEAR(Lightness(images[0], cell), Lightness(images[1], cell), 30);
      EXPECT_EQ(images[0].pixel(cell.topLeft() + QPoint(1, 1)),
                images[1].pixel(cell.topLeft() + QPoint(1, 1)));
    }
  }
}

}  // namespace
