#include <QBrush>
#include <QColor>
#include <QSignalSpy>
#include <QUndoStack>
#include <algorithm>

#include "SheetTest.h"

namespace {

using linelist::Column;
using tarvalin::SheetModel;

TEST(SheetModel, UndoAndRedoRestoreEveryChange) {
  SheetModel model;
  const linelist::Document& doc = model.Document();
  const auto pipe = LineOf(doc, {{Column::Kind, "管道"},
                                 {Column::Diameter, "100"},
                                 {Column::Length, "10"},
                                 {Column::Thickness, "50"}});
  const auto vessel = LineOf(doc, {{Column::Kind, "设备"},
                                   {Column::Diameter, "1000"},
                                   {Column::Length, "3000"},
                                   {Column::Thickness, "50"},
                                   {Column::Nozzles, "500x200"}});
  const int length = doc.IndexOf(Column::Length);

  // Each change, then the whole file and the totals it leaves.
  const std::vector<std::function<void()>> changes = {
      [&] {
        model.InsertLines(0, {pipe, vessel}, "add");
      },
      [&] { model.setData(model.index(0, length), "20"); },
      [&] { model.setData(model.index(1, doc.IndexOf(Column::Diameter)), "x"); },
      [&] { model.DuplicateLines(0, 2); },
      [&] { model.MoveLine(3, 0); },
      [&] {
        model.SetFields({{model.index(2, length), ""}, {model.index(1, length), "5"}}, "clear");
      },
      [&] { model.RemoveLines(1, 2); },
      [&] { model.SetProject("North plant"); },
      [&] { model.SetDefaults("2015", "1.5"); },
      [&] { model.AddColumn("owner"); },
      [&] { model.setData(model.index(0, static_cast<int>(doc.ColumnCount()) - 1), "A. Li"); },
  };
  std::vector<std::string> states{doc.CsvText()};
  for (const auto& change : changes) {
    change();
    states.push_back(doc.CsvText());
    ASSERT_NE(states.back(), states[states.size() - 2]) << "change " << states.size() - 1;
  }
  QUndoStack* undo = model.UndoStack();
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    undo->undo();
    EXPECT_EQ(doc.CsvText(), states[i - 1]) << "undoing change " << i;
    EXPECT_EQ(model.rowCount(), static_cast<int>(doc.RowCount()));
  }
  EXPECT_TRUE(doc.Totals().empty());
  for (std::size_t i = 1; i < states.size(); ++i) {
    undo->redo();
    EXPECT_EQ(doc.CsvText(), states[i]) << "redoing change " << i;
  }
  EXPECT_EQ(model.columnCount(), static_cast<int>(doc.ColumnCount() + 7));
}

TEST(SheetModel, AnEditRecomputesItsRowAndTellsTheViewOnlyAboutThatRow) {
  SheetModel model;
  const linelist::Document& doc = model.Document();
  const auto pipe = LineOf(doc, {{Column::Kind, "pipe"},
                                 {Column::Diameter, "100"},
                                 {Column::Length, "10"},
                                 {Column::Thickness, "50"}});
  model.InsertLines(0, {pipe, pipe, pipe}, "add");
  QSignalSpy changed(&model, &SheetModel::dataChanged);
  model.setData(model.index(1, doc.IndexOf(Column::Length)), "20");
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
  EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
  const int area = model.ResultColumn(3);
  EXPECT_EQ(model.index(1, area).data().toString(), "6.28");
  EXPECT_EQ(model.index(0, area).data().toString(), "3.14");
  EXPECT_EQ(doc.Totals()[0].shown[0], "12.56");
  EXPECT_FALSE(model.flags(model.index(0, area)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

  // An error marks its cell and names itself in the error column.
  model.setData(model.index(2, doc.IndexOf(Column::Thickness)), "abc");
  const QModelIndex bad = model.index(2, doc.IndexOf(Column::Thickness));
  EXPECT_TRUE(bad.data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(model.index(2, model.ResultColumn(6)).data().toString(),
            "绝热层厚度(mm)：“abc”不是有效的数字");
  EXPECT_EQ(bad.data(Qt::ToolTipRole).toString(), model.index(2, model.ResultColumn(6)).data());
  EXPECT_EQ(doc.Totals()[0].shown[0], "9.42");

  // Empty fields with a default show it, greyed, where the line uses it.
  const QModelIndex heads = model.index(0, doc.IndexOf(Column::Heads));
  EXPECT_EQ(heads.data().toString(), "");
  model.setData(model.index(0, 0), "vessel");
  EXPECT_EQ(heads.data().toString(), "1");
  EXPECT_EQ(heads.data(Qt::EditRole).toString(), "");
  EXPECT_TRUE(heads.data(Qt::ForegroundRole).isValid());
}

// A new sheet has the columns domes and turn-ups read, under their captions;
// each line shows the defaults it uses and computes as the line lists do.
TEST(SheetModel, DomesAndTurnupsHaveTheirColumnsAndDefaults) {
  SheetModel model;
  const linelist::Document& doc = model.Document();
  for (const auto& [column, caption] : {std::pair{Column::DomeRadius, "拱顶球面半径(mm)"},
                                        {Column::DomeRise, "拱高(mm)"},
                                        {Column::TurnupWidth, "翻边宽度(mm)"}}) {
    ASSERT_GE(doc.IndexOf(column), 0) << caption;
    EXPECT_EQ(model.headerData(doc.IndexOf(column), Qt::Horizontal).toString().toStdString(),
              caption);
  }
  model.InsertLines(0,
                    {LineOf(doc, {{Column::Kind, "拱顶"},
                                  {Column::Thickness, "80"},
                                  {Column::DomeRadius, "12000"},
                                  {Column::DomeRise, "1091"}}),
                     LineOf(doc, {{Column::Kind, "法兰翻边"},
                                  {Column::Diameter, "219"},
                                  {Column::TurnupWidth, "50"}})},
                    "add");
  const auto shown = [&](int row, Column column) {
    return model.index(row, doc.IndexOf(column)).data().toString().toStdString();
  };
  EXPECT_EQ(shown(0, Column::Count), "1");
  EXPECT_EQ(shown(1, Column::Count), "1");
  EXPECT_EQ(shown(0, Column::Heads), "");
  EXPECT_EQ(shown(1, Column::Angle), "");
  const auto result = [&](int row, int r) {
    return model.index(row, model.ResultColumn(r)).data().toString().toStdString();
  };
  EXPECT_EQ(result(0, 3) + " " + result(0, 4) + " " + result(0, 5), "82.26 94.93 7.31");
  EXPECT_EQ(result(1, 3) + " " + result(1, 4) + " " + result(1, 5), "0.04 0 0");

  // The third heat-tracing arrangement is told where the tracing is typed.
  const QString tip =
      model.headerData(doc.IndexOf(Column::TracingDiameter), Qt::Horizontal, Qt::ToolTipRole)
          .toString();
  EXPECT_TRUE(tip.contains("填两根的直径，如 25+32")) << tip.toStdString();
}

// Each edition and head factor cell: the text it shows, and the tooltip of
// the amber mark on a line whose rule differs from the list's (empty where
// unmarked).
TEST(SheetModel, ALineWhoseRuleDiffersFromTheListsIsMarked) {
  SheetModel model;
  const linelist::Document& doc = model.Document();
  const auto vessel = [&](const std::string& edition, const std::string& factor) {
    return LineOf(doc, {{Column::Kind, "设备"},
                        {Column::Diameter, "1000"},
                        {Column::Length, "3000"},
                        {Column::Thickness, "50"},
                        {Column::Edition, edition},
                        {Column::HeadFactor, factor}});
  };
  const auto pipe = LineOf(doc, {{Column::Kind, "pipe"},
                                 {Column::Diameter, "100"},
                                 {Column::Length, "10"},
                                 {Column::Thickness, "50"},
                                 {Column::Edition, "2000"}});
  const auto broken = LineOf(doc, {{Column::Kind, "pipe"}, {Column::Edition, "2015"}});
  model.InsertLines(0, {vessel("", ""), vessel("2015", ""), vessel("", "1.5"), pipe, broken},
                    "add");
  const int edition = doc.IndexOf(Column::Edition);
  const int factor = doc.IndexOf(Column::HeadFactor);
  struct Cell {
    int row, column;
    const char* shown;
    const char* mark;
  };
  const auto check = [&](const char* state, std::initializer_list<Cell> cells) {
    for (const Cell& c : cells) {
      const QModelIndex at = model.index(c.row, c.column);
      const bool shaded =
          model.data(at, Qt::BackgroundRole).value<QBrush>().color() == QColor(255, 236, 196);
      const QString mark = shaded ? model.data(at, Qt::ToolTipRole).toString() : QString();
      EXPECT_EQ(model.data(at, Qt::DisplayRole).toString().toStdString(), c.shown)
          << state << " row " << c.row;
      EXPECT_EQ(mark.toStdString(), c.mark) << state << " row " << c.row << " column " << c.column;
    }
  };
  const QModelIndex firstArea = model.index(0, model.ResultColumn(3));

  check("the program's rule",
        {
            {0, edition, "2000", ""},
            {0, factor, "1.6", ""},
            {1, edition, "2015", "此行按 2015 年版定额计算，清单默认为 2000 年版"},
            {2, factor, "1.5", "此行封头系数为 1.5，清单默认为 1.6"},
            {3, edition, "2000", ""},
            {3, factor, "", ""},
            {4, edition, "2015", ""},  // a failed line: marked at its error only
        });
  EXPECT_EQ(model.data(firstArea).toString(), "10.68");

  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.SetDefaults("2015", "1.5");
  EXPECT_EQ(changed.count(), 1);
  check("the list's 2015 and 1.5",
        {
            {0, edition, "2015", ""},
            {0, factor, "1.5", ""},
            {1, edition, "2015", ""},
            {1, factor, "1.5", ""},
            {2, factor, "1.5", ""},
            {3, edition, "2000", "此行按 2000 年版定额计算，清单默认为 2015 年版"},
        });
  EXPECT_EQ(model.data(firstArea).toString(), "10.6");

  // A default that cannot be read is refused before it becomes a change.
  const int steps = model.UndoStack()->count();
  EXPECT_THROW(model.SetDefaults("2015", "-1"), std::runtime_error);
  EXPECT_EQ(model.UndoStack()->count(), steps);
  model.UndoStack()->undo();
  EXPECT_EQ(model.data(firstArea).toString(), "10.68");
  EXPECT_EQ(doc.Defaults(), linelist::Rule{});
}

// What the calculator noted of a line's figures goes, in the same undo step,
// once the line's inputs change; the user's own words stay.
TEST(SheetModel, APageNoteGoesWhenItsLinesInputsChange) {
  SheetModel model;
  const linelist::Document& doc = model.Document();
  const int notes = doc.ColumnFor("notes");
  const int line = doc.ColumnFor("line");
  const std::string page =
      "页面显示：设备防腐面积 22.72 m²，设备绝热后表面积 24.75 m²，设备绝热后体积 1.47 m³；"
      "本行按所列数值重算";
  auto vessel = LineOf(doc, {{Column::Kind, "设备"},
                             {Column::Diameter, "1600"},
                             {Column::Length, "4200"},
                             {Column::Thickness, "60"},
                             {Column::Heads, "0.5"}});
  vessel[notes] = "保温罐；" + page;
  model.InsertLines(0, {vessel, vessel}, "add");
  // The tag and the notes themselves are no inputs of the figures.
  model.setData(model.index(0, line), "V-1");
  EXPECT_EQ(doc.Field(0, notes), "保温罐；" + page);
  model.setData(model.index(1, notes), QString::fromStdString("保温罐，两台；" + page));
  EXPECT_EQ(doc.Field(1, notes), "保温罐，两台；" + page);

  model.setData(model.index(0, doc.IndexOf(Column::Heads)), "1");
  EXPECT_EQ(doc.Field(0, notes), "保温罐");
  EXPECT_FALSE(doc.ResultsOf(0).fault);
  EXPECT_EQ(doc.Field(1, notes), "保温罐，两台；" + page);
  model.UndoStack()->undo();
  EXPECT_EQ(doc.Field(0, doc.IndexOf(Column::Heads)), "0.5");
  EXPECT_EQ(doc.Field(0, notes), "保温罐；" + page);
  model.UndoStack()->redo();
  EXPECT_EQ(doc.Field(0, notes), "保温罐");
  // Typed in the same step as the notes, the notes are what was typed.
  model.SetFields(
      {{model.index(1, doc.IndexOf(Column::Heads)), "2"}, {model.index(1, notes), page}}, "paste");
  EXPECT_EQ(doc.Field(1, notes), page);
}

}  // namespace
