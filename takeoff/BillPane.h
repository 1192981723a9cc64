#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QDockWidget>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "linelist/document/document.h"
#include "linelist/lines/bill.h"
#include "linelist/words/work.h"

class QAction;
class QComboBox;
class QLabel;
class QTableView;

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

// The bill's rows (表-08) as a table. It keeps only which items it shows,
// in order: by code, then where each first appears among the lines (a list
// of random sizes has tens of thousands). A row's number, 序号 and the last
// three digits of its code, is its place in that order, so it is never
// another row's; its other cells are the document's.
class BillModel : public QAbstractTableModel {
 public:
  // The items shown anew by an update, or all: those put in, and those
  // whose figures changed (or place, which leaves their texts as they were).
  struct Touched {
    bool all = false;
    std::vector<std::uint32_t> added, changed;  // by id
  };

  explicit BillModel(const linelist::Document& document, QObject* parent = nullptr);
  // Shows what changed in the document's bill: items that came are
  // inserted, those that went removed, those whose first line moved moved,
  // changed figures told; every item is taken anew when all changed or many
  // did.
  Touched Show(const linelist::Bill::Changes& changes);
  // The item a row shows, and the row of an item (-1: none).
  std::uint32_t IdAt(int row) const;
  int RowOf(std::uint32_t id) const;
  // A row as shown, numbered, with its norm lines or without; none past
  // the end.
  std::optional<linelist::BillRow> RowAt(int row, bool norm = true) const;
  // The most lines any row's features take: every row is as high.
  std::size_t FeatureLines() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  // Ordered by code, place, id; laid out in 16 bytes, as a long bill's
  // rows move along by as many when one is put in or taken out.
  struct Key {
    std::uint64_t place = 0;
    std::uint32_t code = 0;  // the 9 digits
    std::uint32_t id = 0;
    bool operator==(const Key&) const = default;
    bool operator<(const Key& other) const {
      if (code != other.code) return code < other.code;
      if (place != other.place) return place < other.place;
      return id < other.id;
    }
  };
  Key KeyOf(std::uint32_t id) const;
  int NumberAt(int row) const;
  int Find(const Key& key) const;

  const linelist::Document& document_;
  std::vector<Key> keys_;        // in order, as the rows
  std::vector<Key> shownUnder_;  // by id: its key among keys_; id 0 for none
  std::vector<int> rowsWith_;    // by feature lines, how many rows have that many
  void Count(std::uint32_t id, int sign);
  // The last row whose cells were asked for, as a view asks cell by cell.
  mutable int cached_ = -1;
  mutable std::optional<linelist::BillRow> row_;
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
  void Refresh();
  // Rows as high and columns as wide as the rows shown anew ask for.
  void Fit(const BillModel::Touched& touched);
  int HeightOf(int row);
  // Up to this many rows, each is as high as its own features.
  static constexpr int kSizedRows = 2000;
  void ShowNorm();

  SheetModel* model_;
  BillModel* bill_;
  NormModel* norm_;
  QTableView* table_;
  QTableView* normTable_;
  QLabel* note_;
  QAction* settings_;
  bool inFront_ = false;      // shown, and its tab the one in front
  std::uint32_t normOf_ = 0;  // the item whose norm is shown
  // A row's height by its number of feature lines, measured once each on
  // a row that has them.
  std::vector<int> heights_;
  std::size_t lines_ = 0;  // the lines a long bill's rows are as high as
  bool sized_ = true;      // each row as high as its own
};

}  // namespace tarvalin
