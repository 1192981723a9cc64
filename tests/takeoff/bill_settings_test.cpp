#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "SheetTest.h"
#include "linelist/lines/bill.h"
#include "takeoff/BillPane.h"
#include "takeoff/CoverDialog.h"
#include "takeoff/SheetView.h"
#include "takeoff/SheetWindow.h"

// The bill's settings in their dialog: the edition, the 2013 pipe unit and
// the work columns' list defaults change the bill as one undo step, are kept
// with the list, and a default that cannot be read changes nothing.
namespace {

using tarvalin::SheetWindow;

// Each row's cells joined by " | ", a cell's line ends as " / ", without the
// money columns.
std::vector<std::string> Rows(const QTableView* table) {
  std::vector<std::string> rows;
  const QAbstractItemModel* model = table->model();
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < 6; ++c) {
      cells << model->index(r, c).data().toString().replace('\n', " / ");
    }
    rows.push_back(cells.join(" | ").toStdString());
  }
  return rows;
}

// A document's bill as its cells, the features' lines as they are.
std::vector<std::string> BillOf(const linelist::Document& doc) {
  std::vector<std::string> rows;
  const std::vector<linelist::BillRow> bill = doc.BillRows();
  for (std::size_t r = 0; r < bill.size(); ++r) {
    std::string joined;
    for (const std::string& cell : linelist::BillCells(bill[r], r + 1)) joined += cell + " | ";
    rows.push_back(joined);
  }
  return rows;
}

// What the dialog is answered with: a choice for each combo box named, by its
// shown text, or a text typed into an editable one.
struct Answer {
  QString standard, unit, coating;
  bool enabledUnit = true;  // the unit's box as the test finds it
};

class BillSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // P-1 painted and insulated; P-2 insulated only, so it has no painting item
    // until the list gives it a coating.
    const QString path =
        WriteFile(dir, "work.csv",
                  "kind,line,diameter,length,thickness,insulation_material,rust_removal,coating\n"
                  "pipe,P-1,108,10,50,岩棉管壳,St2,红丹防锈漆2遍\n"
                  "pipe,P-2,108,5,50,岩棉管壳,,\n");
    ASSERT_TRUE(sheet.OpenFile(path));
    sheet.ShowSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    auto* pane = sheet.findChild<QDockWidget*>("BillPane");
    ASSERT_NE(pane, nullptr);
    pane->raise();
    QCoreApplication::processEvents();
    table = sheet.findChild<QTableView*>("BillTable");
    note = sheet.findChild<QLabel*>("BillNote");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(note, nullptr);
  }
  // Opens the dialog by the pane's button, works its controls as given and
  // presses OK; a dialog still open after that (a text refused) is cancelled.
  void Set(const Answer& answer) {
    prompts.answerDialog = [answer](QDialog& shown) {
      auto* dialog = dynamic_cast<tarvalin::BillSettingsDialog*>(&shown);
      EXPECT_NE(dialog, nullptr);
      if (dialog == nullptr) return 0;
      dialog->show();
      auto* standard = dialog->findChild<QComboBox*>("BoqStandard");
      auto* unit = dialog->findChild<QComboBox*>("BoqPipeUnit");
      auto* coating = dialog->findChild<QComboBox*>("default_coating");
      EXPECT_TRUE(standard && unit && coating);
      if (!standard || !unit || !coating) return 0;
      standard->setCurrentIndex(standard->findText(answer.standard));
      EXPECT_EQ(unit->isEnabled(), answer.enabledUnit) << answer.standard.toStdString();
      if (unit->isEnabled()) unit->setCurrentIndex(unit->findText(answer.unit));
      // Typed as an input method would (keyClicks takes ASCII alone).
      coating->setFocus();
      coating->lineEdit()->selectAll();
      coating->lineEdit()->insert(answer.coating);
      QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
      if (dialog->isVisible()) dialog->reject();
      return dialog->result();
    };
    QTest::mouseClick(sheet.findChild<QPushButton*>("EditBillSettings"), Qt::LeftButton);
    prompts.answerDialog = nullptr;
  }

  QTemporaryDir dir;
  RecordingQuestions prompts;
  SheetWindow sheet;
  QTableView* table = nullptr;
  QLabel* note = nullptr;
};

// P-1's own painting item, its unit and quantity left to the edition.
const std::string kPainting =
    "031201001001 | 管道刷油 | 1.除锈级别：St2 / 2.油漆品种：红丹防锈漆 / "
    "3.涂刷遍数、漆膜厚度：红丹防锈漆2遍";
// P-2's from the list's default coating.
const std::string kDefaultPainting =
    "031201001002 | 管道刷油 | 1.油漆品种：醇酸磁漆 / 2.涂刷遍数、漆膜厚度：醇酸磁漆2遍";
const std::string kInsulated =
    "绝热 | 1.绝热材料品种：岩棉管壳 / 2.绝热厚度：50mm / 3.管道外径：Φ108 | m³ | 0.39";

TEST_F(BillSettingsTest, EditionUnitAndDefaultCoatingAreOneUndoStepKeptWithTheList) {
  const std::vector<std::string> before = Rows(table);
  // 2024: pipe painting in metres, P-2 unpainted.
  EXPECT_EQ(before,
            (std::vector<std::string>{"1 | " + kPainting + " / 4.管道外径：Φ108 | m | 10.00",
                                      "2 | 031208002001 | 其他管道" + kInsulated}));
  EXPECT_NE(note->text().indexOf("GB/T 50856-2024"), -1) << note->text().toStdString();
  const int steps = sheet.Model()->UndoStack()->count();

  Set({"GB 50856-2013", "m²", "醇酸磁漆2遍"});
  EXPECT_EQ(prompts.said, (std::vector<std::string>{"dialog: 清单设置"}));
  // 2013 in m²: π × 0.108 m × 10 m and × 5 m; P-2 painted as the list says.
  EXPECT_EQ(Rows(table), (std::vector<std::string>{"1 | " + kPainting + " | m² | 3.39",
                                                   "2 | " + kDefaultPainting + " | m² | 1.70",
                                                   "3 | 031208002001 | 管道" + kInsulated}));
  EXPECT_NE(note->text().indexOf("GB 50856-2013"), -1) << note->text().toStdString();
  EXPECT_EQ(sheet.Model()->UndoStack()->count(), steps + 1);

  // The unit in metres of the same edition: the box is open for 2013.
  Set({"GB 50856-2013", "m", "醇酸磁漆2遍"});
  // Measured in metres, an item names the pipe's diameter.
  EXPECT_EQ(Rows(table),
            (std::vector<std::string>{"1 | " + kPainting + " / 4.管道外径：Φ108 | m | 10.00",
                                      "2 | " + kDefaultPainting + " / 3.管道外径：Φ108 | m | 5.00",
                                      "3 | 031208002001 | 管道" + kInsulated}));
  EXPECT_EQ(sheet.Model()->UndoStack()->count(), steps + 2);

  ASSERT_TRUE(sheet.Save());
  const std::string saved = ReadFile(dir.filePath("work.csv")).toStdString();
  EXPECT_NE(saved.find(",boq_standard,"), std::string::npos) << saved;
  const linelist::Document read =
      linelist::Document::Read(dir.filePath("work.csv").toStdString(), '.');
  EXPECT_EQ(read.PropertyText(linelist::Property::BoqStandard), "2013");
  EXPECT_EQ(read.PropertyText(linelist::Property::BoqPipeUnit), "m");
  EXPECT_EQ(read.PropertyText(linelist::Property::DefaultCoating), "醇酸磁漆2遍");
  EXPECT_EQ(BillOf(read), BillOf(sheet.Document()));

  // Back to 2024: the unit's box is closed and the list keeps its 2013 unit.
  Set({"GB/T 50856-2024", "", "醇酸磁漆2遍", false});
  EXPECT_EQ(sheet.Document().PropertyText(linelist::Property::BoqPipeUnit), "m");

  for (int i = 0; i < 3; ++i) sheet.Model()->UndoStack()->undo();
  EXPECT_EQ(Rows(table), before);
  EXPECT_EQ(sheet.Document().PropertyText(linelist::Property::BoqStandard), "");
  EXPECT_EQ(sheet.Document().PropertyText(linelist::Property::DefaultCoating), "");
  EXPECT_NE(note->text().indexOf("GB/T 50856-2024"), -1) << note->text().toStdString();
}

TEST_F(BillSettingsTest, ADefaultCoatingThatCannotBeReadIsRefusedAndChangesNothing) {
  const std::vector<std::string> before = Rows(table);
  sheet.Model()->UndoStack()->setClean();
  Set({"GB 50856-2013", "m", "红丹防锈漆2遍+调和漆"});
  EXPECT_EQ(prompts.said,
            (std::vector<std::string>{"dialog: 清单设置",
                                      "refused: 默认油漆做法：“调和漆”不是油漆品种加遍数或漆膜厚度"
                                      "（如 红丹防锈漆2遍、环氧富锌底漆80μm）"}));
  EXPECT_EQ(Rows(table), before);
  EXPECT_EQ(sheet.Model()->UndoStack()->count(), 0);
  EXPECT_FALSE(sheet.IsModified());
  EXPECT_EQ(sheet.Document().PropertyText(linelist::Property::BoqStandard), "");
}

TEST_F(BillSettingsTest, TheDataMenuOpensTheDialog) {
  QAction* action = sheet.findChild<QAction*>("BillSettings");
  ASSERT_NE(action, nullptr);
  bool inMenu = false;
  for (QAction* menu : sheet.menuBar()->actions()) {
    if (menu->text() == "数据(&D)" && menu->menu()->actions().contains(action)) inMenu = true;
  }
  EXPECT_TRUE(inMenu);
  action->trigger();
  EXPECT_EQ(prompts.said, (std::vector<std::string>{"dialog: 清单设置"}));
}

// A work column's cell is edited in a box of its common values, and takes
// a text of the user's own as well.
TEST_F(BillSettingsTest, AWorkCellOffersItsCommonValuesAndTakesFreeText) {
  const linelist::Document& doc = sheet.Document();
  const int coating = static_cast<int>(doc.IndexOf(linelist::Column::Coating));
  tarvalin::SheetView* view = sheet.View();
  ASSERT_NE(view, nullptr);
  view->setCurrentIndex(sheet.Model()->index(1, coating));
  view->edit(sheet.Model()->index(1, coating));
  auto* box = view->findChild<QComboBox*>("WorkBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "");
  EXPECT_EQ(box->itemText(1), "红丹防锈漆2遍+调和漆2遍");
  box->setCurrentIndex(1);
  view->CommitEditor();
  EXPECT_EQ(doc.Field(1, coating), "红丹防锈漆2遍+调和漆2遍");

  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the first box gone
  view->setCurrentIndex(sheet.Model()->index(0, coating));
  view->edit(sheet.Model()->index(0, coating));
  box = view->findChild<QComboBox*>("WorkBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->currentText(), "红丹防锈漆2遍");
  box->setEditText("环氧富锌底漆80μm");
  view->CommitEditor();
  EXPECT_EQ(doc.Field(0, coating), "环氧富锌底漆80μm");
}

// 封面与编制说明 from the 数据 menu: what is typed becomes the list's cover as
// one undo step, kept when the list is saved and read back.
TEST_F(BillSettingsTest, TheCoverDialogSetsTheCoverAsOneUndoStep) {
  prompts.answerDialog = [](QDialog& shown) {
    auto* dialog = dynamic_cast<tarvalin::CoverDialog*>(&shown);
    EXPECT_NE(dialog, nullptr);
    if (dialog == nullptr) return 0;
    dialog->show();
    const std::pair<const char*, QString> typed[] = {{"organisation", "华东设计院"},
                                                     {"prepared_by", "张三"},
                                                     {"checked_by", "李四"},
                                                     {"sheet_date", "2026-12-20"}};
    for (const auto& [name, text] : typed) {
      auto* edit = dialog->findChild<QLineEdit*>(name);
      EXPECT_NE(edit, nullptr) << name;
      if (edit != nullptr) edit->insert(text);
    }
    auto* notes = dialog->findChild<QPlainTextEdit*>("sheet_notes");
    EXPECT_NE(notes, nullptr);
    if (notes != nullptr) notes->setPlainText("依据 2000 年版定额\n图纸 PL-01");
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
    return dialog->result();
  };
  QUndoStack* undo = sheet.Model()->UndoStack();
  const int before = undo->count();
  auto* action = sheet.findChild<QAction*>("CoverAction");
  ASSERT_NE(action, nullptr);
  action->trigger();
  prompts.answerDialog = nullptr;
  EXPECT_EQ(undo->count(), before + 1);
  const linelist::Document& doc = sheet.Document();
  EXPECT_EQ(doc.PropertyText(linelist::Property::Organisation), "华东设计院");
  EXPECT_EQ(doc.PropertyText(linelist::Property::SheetNotes), "依据 2000 年版定额\n图纸 PL-01");
  undo->undo();
  EXPECT_EQ(doc.PropertyText(linelist::Property::PreparedBy), "");
  EXPECT_EQ(doc.PropertyText(linelist::Property::SheetNotes), "");
  undo->redo();
  ASSERT_TRUE(sheet.Save());
  const linelist::Document back =
      linelist::Document::Read(dir.filePath("work.csv").toStdString(), '.');
  EXPECT_EQ(back.PropertyText(linelist::Property::PreparedBy), "张三");
  EXPECT_EQ(back.PropertyText(linelist::Property::CheckedBy), "李四");
  EXPECT_EQ(back.PropertyText(linelist::Property::SheetDate), "2026-12-20");
  EXPECT_EQ(back.PropertyText(linelist::Property::SheetNotes), "依据 2000 年版定额\n图纸 PL-01");
}

}  // namespace
