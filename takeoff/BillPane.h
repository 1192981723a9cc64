#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QDockWidget>
#include <array>
#include <string>
#include <vector>

#include "linelist/lines/bill.h"
#include "linelist/words/work.h"

class QAction;
class QComboBox;
class QLabel;
class QTableView;
class QTimer;

namespace tarvalin {

class SheetModel;

// The bill's settings (清单设置): the edition of the measurement standard, the
// unit a 2013 bill measures pipe painting in, and each work column's list
// default, its common values offered and free text taken.
class BillSettingsDialog : public QDialog {
 public:
  // texts: those of the linelist::kWorkProperty properties, as the list holds them.
  BillSettingsDialog(const std::array<std::string, linelist::kWorkProperties>& texts,
                     char decimalSeparator, QWidget* parent = nullptr);
  // The texts as chosen and typed, in kWorkProperty order; a choice that
  // reads as the list's own text keeps that text.
  std::array<std::string, linelist::kWorkProperties> Texts() const;
  // Accepts only texts that read; else says which, naming its property.
  void accept() override;

 private:
  std::array<std::string, linelist::kWorkProperties> kept_;
  char separator_;
  std::vector<QComboBox*> defaults_;  // the work columns', in kWorkProperty order
  QComboBox* standard_;
  QComboBox* unit_;
};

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
  // 清单设置…: opens the settings dialog; for the 数据 menu too.
  QAction* SettingsAction() const { return settings_; }
  void EditSettings();

 private:
  void Later();
  void Refresh();
  void ShowNorm();

  SheetModel* model_;
  BillModel* bill_;
  NormModel* norm_;
  QTableView* table_;
  QTableView* normTable_;
  QLabel* note_;
  QAction* settings_;
  QTimer* refresh_;
  bool inFront_ = false;  // shown, and its tab the one in front
};

}  // namespace tarvalin
