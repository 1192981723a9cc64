#pragma once

#include <QAbstractTableModel>
#include <QDockWidget>
#include <string>
#include <vector>

#include "linelist/lines/bill.h"

class QTableView;

namespace tarvalin {

class SheetModel;

// The bill's rows (表-08) as a table, and below it the norm quantities of the
// row chosen; a bill has tens of rows, so each change shows them all anew.
class BillModel : public QAbstractTableModel {
 public:
  explicit BillModel(QObject* parent = nullptr);
  void Show(std::vector<linelist::BillRow> rows);
  const std::vector<linelist::BillRow>& Rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<linelist::BillRow> rows_;
};

// One bill row's norm quantities (定额工程量): description, unit, quantity.
class NormModel : public QAbstractTableModel {
 public:
  explicit NormModel(QObject* parent = nullptr);
  void Show(std::vector<linelist::NormRow> rows);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<linelist::NormRow> rows_;
};

// The bill of quantities beside the sheet (清单), live as lines change,
// copied as tab-separated cells a pricing suite or a spreadsheet takes.
class BillPane : public QDockWidget {
 public:
  explicit BillPane(SheetModel* model, QWidget* parent = nullptr);
  // The bill as tab-separated cells with its captions first; a row's
  // features one cell of numbered lines.
  std::string Tsv() const;

 private:
  void Refresh();
  void ShowNorm();

  SheetModel* model_;
  BillModel* bill_;
  NormModel* norm_;
  QTableView* table_;
  QTableView* normTable_;
};

}  // namespace tarvalin
