#include <string>
#include <vector>

#include "SheetTest.h"
#include "linelist/file/csv_reader.h"
#include "linelist/file/input.h"
#include "support/Process.h"

// The same line lists through tarvalin-batch and through the sheet (the
// document read into its model) give the same texts. The command line's
// --edition and --head-factor stand for the defaults a user sets in the sheet.
namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadCsv(const QString& path) {
  Records records;
  linelist::Utf8Input input(QFile::encodeName(path).toStdString());
  linelist::CsvReader reader;
  reader.ReadAll(input, [&](long, std::span<const std::string_view> fields) {
    records.emplace_back(fields.begin(), fields.end());
  });
  return records;
}

const std::string kLines =
    "valve,VA-1,219,,60,,4,,,,,,\n"
    "flange,FL-1,219,,60,,4,,2015,,,,\n"
    "elbow,EL-1,1020,,100,,2,,,,,,\n"
    "弯头,EL-2,1020,,100,,3,45,2015,,,,\n"
    "vessel,V-1,1000,3000,50,2,,,,1.5,,,\n"
    "设备,V-2,1000,3000,50,1,,,2000,,,,\n"
    "pipe,P-1,100,10,50,,,,2015,,,,\n"
    "pipe,P-2,57,5,0,,,,,,,,\n"
    "dome,D-1,,,80,,,,,,12000,1091,\n"
    "拱顶,D-2,,,0,,2,,2015,,15000,1500,\n"
    "turnup,T-1,219,,,,4,,,,,,50\n"
    "法兰翻边,T-2,1020,,,,2,,2015,,,,80\n"
    "elbow,EL-3,219,,60,,1,60,,,,,\n"
    "valve,VA-2,219,3,60,,1,,,,,,\n"
    "dome,D-3,10000,,80,,,,,,12000,1091,\n";
const std::string kHeader =
    "kind,line,diameter,length,thickness,heads,count,angle,edition,head_factor,dome_radius,"
    "dome_rise,turnup_width";
// The same lines in a list that keeps its own defaults, as the sheet saves it.
std::string WithDefaults(const std::string& edition, const std::string& factor) {
  std::string out = kHeader + ",default_edition,default_head_factor\n";
  bool first = true;
  for (std::size_t at = 0, end; (end = kLines.find('\n', at)) != std::string::npos; at = end + 1) {
    out += kLines.substr(at, end - at) + "," + (first ? edition + "," + factor : ",") + "\n";
    first = false;
  }
  return out;
}

TEST(SameTexts, TarvalinBatchAndTheSheetGiveTheSameTextsForTheSameList) {
  const struct {
    const char* name;
    std::string list;
    const char *edition, *factor;  // given to both: on the command line, and in the sheet
  } cases[] = {
      {"the program's own rule", kHeader + "\n" + kLines, "", ""},
      {"the list's 2015 and 1.5", WithDefaults("2015", "1.5"), "", ""},
      {"the command line over the list's", WithDefaults("2015", "1.5"), "2000", "1.6"},
      {"the command line alone", kHeader + "\n" + kLines, "2015", "1.5"},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString input = WriteFile(dir, "list.csv", QByteArray::fromStdString(c.list));
    const QString output = dir.filePath("batch.csv");
    std::vector<std::string> arguments = {"--excel-csv", input.toStdString(), "-o",
                                          output.toStdString()};
    if (*c.edition) arguments.insert(arguments.end(), {"--edition", c.edition});
    if (*c.factor) arguments.insert(arguments.end(), {"--head-factor", c.factor});
    const support::ProcessResult run = support::RunProgram(TARVALIN_BATCH_EXE, arguments);
    ASSERT_EQ(run.exitCode, 1) << run.err;  // three lines fail

    tarvalin::SheetModel model;
    model.Reset(linelist::Document::Read(QFile::encodeName(input).toStdString(), '.'));
    if (*c.edition) model.SetDefaults(c.edition, c.factor);
    const linelist::Document& doc = model.Document();
    // Saved, the list is what the tool writes, to the byte: the tool records
    // the rule its options give in the list's default columns.
    EXPECT_EQ(QByteArray::fromStdString(doc.CsvText()), ReadFile(output));

    const Records batch = ReadCsv(output);
    const std::size_t results = batch[0].size() - linelist::kResultColumns.size();
    ASSERT_EQ(batch.size(), 1 + doc.RowCount() + doc.Totals().size());
    for (int row = 0; row < model.rowCount(); ++row) {
      for (int r = 0; r < static_cast<int>(linelist::kResultColumns.size()); ++r) {
        const std::string shown =
            model.data(model.index(row, model.ResultColumn(r))).toString().toStdString();
        if (r == static_cast<int>(linelist::kErrorResult)) {
          // The same fault: worded in Chinese in the sheet, English in the file.
          const linelist::Results& own = doc.ResultsOf(row);
          EXPECT_EQ(linelist::ErrorText(own), batch[1 + row][results + r]) << "line " << row + 1;
          EXPECT_EQ(shown, linelist::ErrorText(own, linelist::Language::Chinese));
          continue;
        }
        EXPECT_EQ(shown, batch[1 + row][results + r])
            << "line " << row + 1 << ", " << linelist::kResultColumns[r].name;
      }
    }
    for (std::size_t k = 0; k < doc.Totals().size(); ++k) {
      const std::vector<std::string>& totals = batch[1 + doc.RowCount() + k];
      EXPECT_EQ(totals[doc.IndexOf(linelist::Column::Kind)],
                linelist::TotalsLabel(doc.Totals()[k].kind));
      for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(totals[results + 3 + i], doc.Totals()[k].shown[i]);
    }
  }
}

}  // namespace
