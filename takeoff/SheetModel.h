#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "linelist/document/document.h"

class QUndoStack;

namespace tarvalin {

// The line list as a table: the document's columns (editable), then the
// result columns (read-only). Only what is on screen is asked for, so a list
// of any length costs nothing per cell. Every change is an undoable command;
// a change recomputes only its own lines and adjusts the totals.
class SheetModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using Lines = std::vector<linelist::Line>;
  // Grey text the view draws after a cell's own: the outer diameter a DN
  // size stands for, the unit an empty length is in.
  static constexpr int kHintRole = Qt::UserRole + 1;

  // An empty list, its numbers in the user's locale.
  explicit SheetModel(QObject* parent = nullptr);

  const linelist::Document& Document() const { return document_; }
  QUndoStack* UndoStack() const { return undo_; }
  // Replaces the whole list (New, Open, restore); the undo history starts anew.
  void Reset(linelist::Document document);

  // Positions: document columns first, then the results.
  int ResultColumn(int result) const { return static_cast<int>(document_.ColumnCount()) + result; }
  int ErrorColumn() const { return ResultColumn(static_cast<int>(linelist::kErrorResult)); }
  bool IsInputColumn(int column) const {
    return column >= 0 && column < static_cast<int>(document_.ColumnCount());
  }
  int KindColumn() const { return document_.IndexOf(linelist::Column::Kind); }

  // The groups of the summary changed since last asked (Document::TakeSummaryChanges).
  linelist::Summary::Changes TakeSummaryChanges() { return document_.TakeSummaryChanges(); }
  // The bill's items changed since last asked (Document::TakeBillChanges).
  linelist::Bill::Changes TakeBillChanges() { return document_.TakeBillChanges(); }

  // Undoable changes.
  void InsertLines(int row, Lines lines, const QString& what);
  void RemoveLines(int row, int count);
  void DuplicateLines(int row, int count);
  void MoveLine(int from, int to);
  // Sorts the lines by a column (input or result), as a spreadsheet sorts:
  // see linelist::SortedOrder. One undo step; nothing when already in order.
  void SortLines(int column, bool descending);
  void SetFields(const std::vector<std::pair<QModelIndex, std::string>>& changes,
                 const QString& what);
  void SetProject(const QString& name);
  // The document's default edition and head factor as texts (empty: the
  // program's own). Throws std::runtime_error, changing nothing, for a text
  // that cannot be read.
  void SetDefaults(const std::string& edition, const std::string& headFactor);
  // The brackets of the summary for pricing.
  void SetBrackets(const linelist::SummaryBrackets& brackets);
  // The list's pipe series ("metric", "iso"; empty: metric), undoable.
  void SetPipeSeries(const std::string& series);
  // The bill's settings and the work columns' defaults, as the texts of the
  // linelist::kWorkProperty properties, one undo step. Throws
  // linelist::FaultError naming the property, changing nothing, for a text
  // that cannot be read.
  void SetWork(const std::array<std::string, linelist::kWorkProperties>& texts);
  // The 计算书's cover: the texts of linelist::kCoverProperty, then the
  // 编制说明, one undo step.
  void SetCover(const std::array<std::string, linelist::kCoverProperties + 1>& texts);
  // A column the document does not have yet (a known column, or free text).
  int AddColumn(const QString& name);
  // After saving: lines read with stray bytes now hold U+FFFD as their own
  // text, as the file does, and are computed (Document::ForgetStrayBytes).
  void ForgetStrayBytes();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The known column at a position; none for a free column or a result.
  std::optional<linelist::Column> KnownColumn(int column) const;
  // The caption a column shows, and the name it has in the file.
  QString Caption(int column) const;
  QString FileName(int column) const;

 signals:
  // What is kept from all lines changed: the totals, the error count or the
  // summary (a line's results, or the brackets). Once per change, however
  // many cells it sets.
  void TotalsChanged();
  // The project name, the default edition and head factor or the pipe
  // series changed.
  void PropertiesChanged();

 private:
  // The changes themselves, as the undo commands apply and revert them; only
  // they may call these, so every change can be undone.
  class Command;
  // Cells set by one change: row, column, the text before and the text after.
  using FieldEdits = std::vector<std::tuple<int, int, std::string, std::string>>;
  // Sets each cell to its text after, or back to its text before; the lines
  // are told changed once, as one range.
  void ApplyFields(const FieldEdits& edits, bool back);
  void ApplyInsert(int row, Lines lines);
  Lines ApplyRemove(int row, int count);
  void ApplyMove(int from, int to);
  void ApplyOrder(const std::vector<std::size_t>& order);
  void ApplyProject(const std::string& name);
  void ApplyDefaults(const std::string& edition, const std::string& headFactor,
                     const std::string& series);
  void ApplyBrackets(const linelist::SummaryBrackets& brackets);
  void ApplyWork(const std::array<std::string, linelist::kWorkProperties>& texts);
  void ApplyCover(const std::array<std::string, linelist::kCoverProperties + 1>& texts);
  void ApplyAddColumn(const std::string& name);
  void ApplyRemoveLastColumn();

  int ErrorCellColumn(const linelist::ResultFigures& results) const;
  QString Shown(int row, int column) const;
  bool ShowsDefault(int row, int column) const;
  QString DefaultShown(linelist::Column column) const;
  // Why a computed line's edition or head factor cell is marked: the rule it
  // uses and the document's, where they differ; empty otherwise.
  QString OwnRule(int row, int column) const;
  // Why a size of a computed line looks typed wrong; empty where it does not.
  QString Doubt(int row, int column) const;
  // Why a result cell holds a measured figure, empty where it holds the formula's.
  QString Measured(int row, int column) const;
  // The grey hint after a cell's text, and what its tooltip says of it.
  QString Hint(int row, int column) const;
  QString HintTip(int row, int column) const;

  linelist::Document document_;
  QUndoStack* undo_;
};

}  // namespace tarvalin
