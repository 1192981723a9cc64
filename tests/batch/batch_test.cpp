#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include "BatchTest.h"
#include "support/Encoding.h"

// Runs tarvalin-batch as a user would, on the fixture line list and on small
// files made for each case.
namespace {

using namespace batch_test;

// Output byte for byte: the hand-made list of cases, 3,000 lines of
// bench/make_linelist.py's mixed kind (pipes, traced pipes, vessels with
// nozzles, quoted notes, failing lines) that span several read chunks, and
// valves, flanges and elbows with both editions and head factors, and dome
// roofs and flange turn-ups with the entries their kinds refuse, pipes
// insulated in layers and rectangular ducts (the norm book's worked pipe and
// duct among them), under the
// tool's defaults and under the norm's 2015 edition and printed 1.5, which
// the output then names in its default_edition and default_head_factor.
TEST_F(Batch, TheFixtureLineListsGiveTheExpectedOutputByteForByte) {
  const struct {
    const char* input;
    std::vector<std::string> arguments;
    const char *output, *errors;
  } fixtures[] = {
      {"lines.csv", {}, "expected.csv", "expected.err"},
      {"mixed.csv", {}, "mixed-expected.csv", "mixed-expected.err"},
      {"fittings.csv", {}, "fittings-expected.csv", "fittings-expected.err"},
      {"fittings.csv",
       {"--edition", "2015", "--head-factor", "1.5"},
       "fittings-2015-expected.csv",
       "fittings-expected.err"},
      {"roofs.csv", {}, "roofs-expected.csv", "roofs-expected.err"},
      {"roofs.csv", {"--edition", "2015"}, "roofs-2015-expected.csv", "roofs-expected.err"},
      {"layers.csv", {}, "layers-expected.csv", "layers-expected.err"},
      {"layers.csv", {"--edition", "2015"}, "layers-2015-expected.csv", "layers-2015-expected.err"},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(std::string(f.input) + (f.arguments.empty() ? "" : " with options"));
    fs::remove(dir / f.input);
    fs::copy_file(Fixture(f.input), dir / f.input);
    // Run where the list is: the messages name it as the user typed it.
    std::vector<std::string> arguments = {f.input};
    arguments.insert(arguments.end(), f.arguments.begin(), f.arguments.end());
    const ProcessResult run = RunBatch(arguments, {.workingDirectory = dir});
    EXPECT_EQ(run.exitCode, 1);  // some lines are meant to fail
    EXPECT_TRUE(run.out == ReadFile(Fixture(f.output))) << "differs from " << f.output;
    EXPECT_EQ(run.err, ReadFile(Fixture(f.errors)));
    // The output read again, with no options, computes the same: the rule the
    // options gave is in its default columns.
    WriteFile(dir / "out.csv", run.out);
    EXPECT_TRUE(RunBatch({(dir / "out.csv").string()}).out == run.out);
  }
}

// The bill of quantities of the tank-farm project, under both editions of
// GB 50856 (tests/linelist/bill_test.cpp works its figures out line by line):
// the rows a pricing suite imports, byte for byte, with each row's features
// as one quoted field of several lines.
TEST_F(Batch, TheBillOfTheFixtureProjectUnderEitherEdition) {
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } runs[] = {
      {{"--boq"}, "project-boq-2024.csv"},
      {{"--boq", "--boq-standard", "2013"}, "project-boq-2013.csv"},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(r.output);
    std::vector<std::string> arguments = {Fixture("project.csv").string()};
    arguments.insert(arguments.end(), r.arguments.begin(), r.arguments.end());
    const ProcessResult run = RunBatch(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.out == ReadFile(Fixture(r.output))) << "differs from " << r.output;
  }
  // The same bill written to a file; a workbook holds it on its own sheets.
  const fs::path bill = dir / "bill.csv";
  EXPECT_EQ(RunBatch({Fixture("project.csv").string(), "--boq", "-o", bill.string()}).exitCode, 0);
  EXPECT_TRUE(ReadFile(bill) == ReadFile(Fixture("project-boq-2024.csv")));
  const ProcessResult book =
      RunBatch({Fixture("project.csv").string(), "--boq", "-o", (dir / "bill.xlsx").string()});
  EXPECT_EQ(book.exitCode, 2);
  EXPECT_FALSE(fs::exists(dir / "bill.xlsx"));
  // A line the bill cannot read is said, as any line's error.
  WriteFile(dir / "bad.csv", "kind,diameter,length,thickness,coating\npipe,108,10,50,红丹防锈漆\n");
  const ProcessResult bad = RunBatch({(dir / "bad.csv").string(), "--boq"});
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.err.find(":2: coating: '红丹防锈漆' is not a paint"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.out, "序号,项目编码,项目名称,项目特征描述,计量单位,工程量\n");
}

// An option overrides the list's own default, and the output says so.
TEST_F(Batch, AnOptionReplacesTheListsDefaultInTheOutput) {
  WriteFile(dir / "own.csv",
            "kind,diameter,length,thickness,default_edition\n"
            "pipe,100,10,50,2000\npipe,100,10,50,\n");
  EXPECT_EQ(RunBatch({(dir / "own.csv").string(), "--no-totals", "--edition", "2015"}).out,
            "kind,diameter,length,thickness,default_edition,equivalent_diameter,nozzle_area,"
            "nozzle_volume,anticorrosion_area_m2,insulation_surface_m2,insulation_volume_m3,error\n"
            "pipe,100,10,50,2015,,,,3.14,6.44,0.25,\n"
            "pipe,100,10,50,,,,,3.14,6.44,0.25,\n");
}

// The output is written in its input's language, or the one asked for: the
// column names, result columns, totals rows and error cells alike.
TEST_F(Batch, WritesTheHeaderLanguageOfItsInputOrTheOneAskedFor) {
  WriteFile(dir / "zh.csv",
            "类型,位号,直径(mm),长度（管道 m／设备 mm）,绝热层厚度(mm)\n"
            "管道,P-1,100,10,50\n管道,P-2,1o,10,50\n");
  WriteFile(dir / "en.csv", "kind,line,diameter,length,thickness\npipe,P-1,100,10,50\n");
  const std::string chinese =
      "类型,位号,直径(mm),长度（管道 m／设备 mm）,绝热层厚度(mm),当量直径(mm),管口面积(m2),"
      "管口体积(m3),防腐面积(m2),绝热外表面积(m2),绝热体积(m3),错误\n"
      "管道,P-1,100,10,50,,,,3.14,6.7,0.25,\n"
      "管道,P-2,1o,10,50,,,,,,,直径(mm)：“1o”不是有效的数字\n"
      "管道合计,,,,,,,,3.14,6.7,0.25,\n";
  const ProcessResult zh = RunBatch({(dir / "zh.csv").string()});
  EXPECT_EQ(zh.out, chinese);
  // Read again, its result columns and totals row are recomputed.
  WriteFile(dir / "again.csv", zh.out);
  EXPECT_EQ(RunBatch({(dir / "again.csv").string()}).out, chinese);

  EXPECT_EQ(RunBatch({(dir / "zh.csv").string(), "--header-language", "english"}).out,
            "kind,line,diameter,length,thickness,equivalent_diameter,nozzle_area,nozzle_volume,"
            "anticorrosion_area_m2,insulation_surface_m2,insulation_volume_m3,error\n"
            "管道,P-1,100,10,50,,,,3.14,6.7,0.25,\n"
            "管道,P-2,1o,10,50,,,,,,,diameter: '1o' is not a valid floating point value\n"
            "pipe total,,,,,,,,3.14,6.7,0.25,\n");
  EXPECT_EQ(
      RunBatch({(dir / "en.csv").string(), "--header-language", "chinese", "--edition", "2015"})
          .out,
      "类型,管线号/位号,直径(mm),长度（管道 m／设备 mm）,绝热层厚度(mm),默认定额版本,"
      "当量直径(mm),管口面积(m2),管口体积(m3),防腐面积(m2),绝热外表面积(m2),绝热体积(m3),"
      "错误\n"
      "pipe,P-1,100,10,50,2015,,,,3.14,6.44,0.25,\n"
      "管道合计,,,,,,,,,3.14,6.44,0.25,\n");
}

// Lines are written in the header's width whether or not they are copied as
// read: a short line is padded, and the tool's own output, its result columns
// recomputed, comes out the same.
TEST_F(Batch, AShortLineIsPaddedAndItsOwnOutputReadAgainIsTheSame) {
  WriteFile(dir / "short.csv", kHeader + "pipe,100,10,50\npipe,100\n");
  const ProcessResult run = RunBatch({(dir / "short.csv").string(), "--no-totals"});
  EXPECT_EQ(run.out,
            "kind,diameter,length,thickness,equivalent_diameter,nozzle_area,nozzle_volume,"
            "anticorrosion_area_m2,insulation_surface_m2,insulation_volume_m3,error\n"
            "pipe,100,10,50,,,,3.14,6.7,0.25,\n"
            "pipe,100,,,,,,,,,length: empty\n");
  for (const char* fixture : {"lines.csv", "mixed.csv"}) {
    SCOPED_TRACE(fixture);
    const ProcessResult first = RunBatch({Fixture(fixture).string()});
    WriteFile(dir / "again.csv", first.out);
    EXPECT_EQ(RunBatch({(dir / "again.csv").string()}).out, first.out);
  }
}

TEST_F(Batch, ReadsStandardInputAndWritesTheSameAsFromAFile) {
  const ProcessResult fromFile = RunBatch({Fixture("lines.csv").string()});
  const ProcessResult piped = RunBatch({}, {.input = ReadFile(Fixture("lines.csv"))});
  EXPECT_EQ(piped.exitCode, 1);
  EXPECT_EQ(piped.out, fromFile.out);
  EXPECT_EQ(fromFile.out, ReadFile(Fixture("expected.csv")));
}

TEST_F(Batch, ExitStatusTellsWhetherEveryLineWasComputed) {
  WriteFile(dir / "good.csv", kHeader + "pipe,100,10,50\nvessel,1000,3000,50\n");
  ProcessResult run = RunBatch({(dir / "good.csv").string(), "--no-totals"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "kind,diameter,length,thickness,equivalent_diameter,nozzle_area,nozzle_volume,"
            "anticorrosion_area_m2,insulation_surface_m2,insulation_volume_m3,error\n"
            "pipe,100,10,50,,,,3.14,6.7,0.25,\n"
            "vessel,1000,3000,50,,0,0,10.68,12.03,0.58,\n");

  WriteFile(dir / "extra.csv", kHeader + "pipe,100,10,50,7\n");
  run = RunBatch({(dir / "extra.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":2: (line): it has 5 fields, the header 4"), std::string::npos)
      << run.err;
}

// Sizes that look typed wrong are said on standard error, in the locale's
// language, as the sheet marks them; the lines are computed and counted.
TEST_F(Batch, SaysWhichSizesLookTypedWrong) {
  WriteFile(dir / "list.csv", kHeader +
                                  "pipe,1000000,1000000,50\nvessel,10000,12000,80\n"
                                  "pipe,DN20,10,30\nvessel,2000,6,80\n");
  support::ProcessOptions options;
  options.workingDirectory = dir;
  options.environment = {{"LC_ALL", "C"}};
  ProcessResult run = RunBatch({"list.csv", "--no-totals"}, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err,
            "list.csv:2: length: '1000000' looks typed wrong: a pipe longer than 5,000 m in one "
            "line (pipe lengths are in m)\n"
            "list.csv:2: diameter: '1000000' looks typed wrong: a pipe wider than 4,000 mm "
            "(diameters are in mm)\n"
            "list.csv:5: length: '6' looks typed wrong: a vessel shell shorter than 100 mm (shell "
            "lengths are in mm: metres typed?)\n");
  EXPECT_NE(run.out.find("\npipe,1000000,1000000,50,,,,"), std::string::npos) << run.out;
  options.environment = {{"LC_ALL", "zh_CN.UTF-8"}};
  run = RunBatch({"list.csv", "--no-totals"}, options);
  EXPECT_NE(run.err.find("list.csv:2: 直径(mm)：“1000000”似有误：管道直径大于 4000 mm（直径以 mm "
                         "计）\n"),
            std::string::npos)
      << run.err;
}

// A result the windows can show is one totals can add: no line ends the run,
// and a total too great to show is reported on its own row.
TEST_F(Batch, EveryLineIsWrittenWhateverItsResults) {
  // Uninsulated, so only its area, π × 2.5E16 m², nears the limit of what can
  // be shown.
  const std::string huge = "pipe,1000,25000000000000000,0\n";
  WriteFile(dir / "huge.csv", kHeader + huge + huge + "pipe,100,10,50\n");
  const std::string shown = ",,,,7.85398163397448E16,0,0,\n";
  ProcessResult run = RunBatch({(dir / "huge.csv").string(), "--no-totals"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\npipe,1000,25000000000000000,0" + shown), std::string::npos) << run.out;

  run = RunBatch({(dir / "huge.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("\npipe,100,10,50,,,,3.14,6.7,0.25,\n"), std::string::npos) << run.out;
  // The other totals still add up.
  EXPECT_NE(run.out.find("\npipe total,,,,,,,,6.7,0.25,"
                         "anticorrosion_area_m2: the total is beyond the range a result can "
                         "show\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("huge.csv: pipe total: anticorrosion_area_m2: the total is beyond"),
            std::string::npos)
      << run.err;
}

// An arithmetic fault is filed under the input that caused it.
TEST_F(Batch, AnOverflowNamesTheColumnAtFault) {
  WriteFile(dir / "faults.csv",
            "kind,diameter,length,thickness,heads,tracing_diameter,nozzles\n"
            "pipe,100,10,1E4930,,,\n"
            "pipe,1E19,10,50,,,\n"
            "pipe,100,10,50,,1E4932,\n"
            "vessel,1000,3000,50,1E4932,,\n"
            "vessel,1000,3000,50,1,,1E4930x100\n"
            "vessel,1000,3000,1E2470,1,,100x100\n");
  const ProcessResult run = RunBatch({(dir / "faults.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  const std::string path = (dir / "faults.csv").string();
  EXPECT_EQ(run.err, path + ":2: thickness: Floating point overflow\n" + path +
                         ":3: diameter: Invalid floating point operation\n" + path +
                         ":4: tracing_diameter: Floating point overflow\n" + path +
                         ":5: heads: Floating point overflow\n" + path +
                         ":6: nozzles: Invalid floating point operation\n" + path +
                         ":7: thickness: Floating point overflow\n");
}

TEST_F(Batch, ExponentDigitsBeyondTheLimitAreAConversionError) {
  WriteFile(dir / "exponents.csv", kHeader + "pipe,1e5000,10,50\npipe,100,0.5e5000,50\n");
  const ProcessResult run = RunBatch({(dir / "exponents.csv").string(), "--no-totals"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":2: diameter: '1e5000' is not a valid floating point value\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(":3: length: '0.5e5000' is not a valid floating point value\n"),
            std::string::npos)
      << run.err;
}

TEST_F(Batch, TheDecimalSeparatorIsAPointOrAComma) {
  WriteFile(dir / "in.csv", kHeader + "pipe,100,10,50\n");
  for (const char* bad : {"0", "", "x", ".."}) {
    SCOPED_TRACE(bad);
    const ProcessResult run = RunBatch({(dir / "in.csv").string(), "--decimal-separator", bad});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--decimal-separator: must be . or ,"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Field texts reach the terminal with control characters escaped, whole.
TEST_F(Batch, MessagesShowControlCharactersEscaped) {
  // The NUL is inside the text, so its length comes from the array, not strlen.
  constexpr char kLine[] = "pipe,1\0\x1B[31m\xC2\x9B,10,50\n";
  WriteFile(dir / "in.csv", kHeader + std::string(kLine, sizeof kLine - 1));
  const ProcessResult run = RunBatch({(dir / "in.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":2: diameter: '1\\x00\\x1B[31m\\u009B' is not a valid floating point "
                         "value\n"),
            std::string::npos)
      << run.err;
}

TEST_F(Batch, UsageAndInputErrorsExitWithTwoAndOneLine) {
  WriteFile(dir / "nothickness.csv", "kind,diameter,length\npipe,100,50\n");
  WriteFile(dir / "twice.csv", "kind,diameter,管道直径(mm),length,thickness\n");
  WriteFile(dir / "empty.csv", "");
  WriteFile(dir / "semicolons.csv", "kind;diameter;length;thickness\npipe;100;10;50\n");
  const std::string fittings = Fixture("fittings.csv").string();
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{(dir / "missing.csv").string()}, "No such file or directory"},
      {{(dir / "nothickness.csv").string()}, "the header has no thickness column"},
      {{(dir / "twice.csv").string()}, "the header names the diameter column twice"},
      {{(dir / "empty.csv").string()}, "no header line"},
      {{(dir / "semicolons.csv").string()},
       "the header has no kind column (its columns are not separated by commas)"},
      {{(dir / "nothickness.csv").string(), "--bogus"}, "--bogus"},
      {{fittings, "--edition", "2016"}, "--edition: 2016 not in {2000,2015}"},
      {{fittings, "--head-factor", "0"}, "--head-factor: '0' is not a positive number"},
      {{fittings, "--head-factor", "1,5"},
       "--head-factor: '1,5' is not a valid floating point value"},
      {{Fixture("lines.csv").string(), "-o", (dir / "no/such/dir/out.csv").string()},
       "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ProcessResult run = RunBatch(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(Batch, AFailedRunLeavesNoFileUnderTheRequestedName) {
  WriteFile(dir / "out.csv", "yesterday's results\n");
  WriteFile(dir / "open-quote.csv", kHeader + "pipe,100,10,50\npipe,\"100,10,50\npipe,1,1,1\n");
  const ProcessResult run =
      RunBatch({(dir / "open-quote.csv").string(), "-o", (dir / "out.csv").string()});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("open-quote.csv:3: malformed CSV"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(dir / "out.csv"), "yesterday's results\n");
  const ProcessResult fresh =
      RunBatch({(dir / "open-quote.csv").string(), "-o", (dir / "new.csv").string()});
  EXPECT_EQ(fresh.exitCode, 2);
  EXPECT_FALSE(fs::exists(dir / "new.csv"));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    files += name.find(".csv.") != std::string::npos || name.starts_with(".tarvalin-");
  }
  EXPECT_EQ(files, 0) << "a temporary file was left behind";

  const ProcessResult good =
      RunBatch({Fixture("lines.csv").string(), "-o", (dir / "out.csv").string()});
  EXPECT_EQ(good.exitCode, 1);
  EXPECT_EQ(ReadFile(dir / "out.csv"), ReadFile(Fixture("expected.csv")));
}

TEST_F(Batch, MalformedFilesAreErrorsWithTheirLineNumbers) {
  struct Case {
    std::string name, text, message;
  } cases[] = {
      {"stray-quote.csv", kHeader + "pipe,100,10,50\npipe,1\"00,10,50\n", ":3: malformed CSV"},
      {"after-quote.csv", kHeader + "pipe,\"100\"x,10,50\n", ":2: malformed CSV"},
      {"open-quote.csv", kHeader + "pipe,100,10,50\npipe,\"100,10,50\n",
       ":3: malformed CSV: a quoted field never ends"},
      {"huge-line.csv", kHeader + "pipe,100,10,50\npipe," + std::string(3 << 20, '1') + ",1,1\n",
       ":3: a record longer than 1 MiB"},
      {"huge-quote.csv", kHeader + "pipe,\"" + Repeated(std::string(99, 'x') + "\n", 12000),
       ":2: a record longer than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / c.name, c.text);
    const ProcessResult run = RunBatch({(dir / c.name).string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.name + c.message), std::string::npos) << run.err;
  }
}

TEST_F(Batch, LineEndsByteOrderMarkAndDecimalCommas) {
  WriteFile(dir / "crlf.csv",
            "\xEF\xBB\xBFkind,diameter,length,thickness\r\npipe,100,10,50\r\n\r\n");
  ProcessResult run = RunBatch({(dir / "crlf.csv").string(), "--no-totals"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\npipe,100,10,50,,,,3.14,6.7,0.25,\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.rfind("kind,", 0), 0u);

  run = RunBatch({(dir / "crlf.csv").string(), "--excel-csv"});
  EXPECT_EQ(run.out.rfind("\xEF\xBB\xBFkind,diameter", 0), 0u);
  EXPECT_NE(run.out.find("\r\npipe,100,10,50,,,,3.14,6.7,0.25,\r\n"), std::string::npos);

  WriteFile(dir / "comma.csv", kHeader + "pipe,\"219\",\"25,5\",60\n");
  run = RunBatch({(dir / "comma.csv").string(), "--no-totals", "--decimal-separator", ","});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"17,54\",\"28,3\",\"1,4\""), std::string::npos) << run.out;
}

TEST_F(Batch, Gb18030IsReadWhenTheFileIsNotUtf8) {
  const std::string gb = support::ToGb18030(ReadFile(Fixture("lines.csv")));
  ASSERT_NE(gb, ReadFile(Fixture("lines.csv")));
  WriteFile(dir / "gb.csv", gb);
  const ProcessResult run = RunBatch({(dir / "gb.csv").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, ReadFile(Fixture("expected.csv")));
  EXPECT_NE(run.err.find("gb.csv is not UTF-8; reading it as GB18030"), std::string::npos);
}

// One stray byte does not make a UTF-8 file GB18030: its line is an error.
TEST_F(Batch, AStrayByteInAUtf8FileIsAnErrorOnItsLine) {
  const std::string notes =
      "kind,diameter,length,thickness,note\n"
      "pipe,100,10,50,一号管道\npipe,100,10,50,二号管道\n";
  WriteFile(dir / "stray.csv", notes + "pipe,100,10,50,caf\xE9s\n");
  ProcessResult run = RunBatch({(dir / "stray.csv").string(), "--no-totals"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("pipe,100,10,50,二号管道,,,,3.14,6.7,0.25,\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("pipe,100,10,50,caf\xEF\xBF\xBDs,,,,,,,\"(line): bytes that are not"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, (dir / "stray.csv").string() +
                         ":4: (line): bytes that are not UTF-8, shown as U+FFFD\n");

  // Said outright, the encoding is not guessed.
  WriteFile(dir / "gb.csv", support::ToGb18030(notes));
  run = RunBatch({(dir / "gb.csv").string(), "--no-totals", "--encoding", "gb18030"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("pipe,100,10,50,二号管道,,,,3.14,6.7,0.25,\n"), std::string::npos);
  EXPECT_EQ(run.err, "");
  run = RunBatch({(dir / "gb.csv").string(), "--no-totals", "--encoding", "UTF-8"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(":2: (line): bytes that are not UTF-8"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(":3: (line): bytes that are not UTF-8"), std::string::npos) << run.err;
  EXPECT_EQ(RunBatch({(dir / "gb.csv").string(), "--encoding", "latin-1"}).exitCode, 2);
}

// A workbook Excel would call damaged is never written.
TEST_F(Batch, AWorkbookHoldsOnlyWhatExcelCanRead) {
  WriteFile(dir / "odd.csv",
            "kind,diameter,length,thickness,tracing_diameter,note\n"
            "pipe,1E4000,0,50,25,ok\xEF\xBF\xBFx\x01y\xEF\xBF\xBEz\n");
  const fs::path book = dir / "odd.xlsx";
  ProcessResult run = RunBatch({(dir / "odd.csv").string(), "-o", book.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string path = (dir / "odd.csv").string();
  EXPECT_EQ(run.err, path +
                         ":2: diameter: '1E4000' looks typed wrong: a pipe wider than 4,000 mm "
                         "(diameters are in mm)\n" +
                         path +
                         ":2: note: 3 character(s) a workbook cannot hold, written as U+FFFD\n" +
                         path +
                         ":2: equivalent_diameter: beyond the range of a workbook's numbers; "
                         "written as text\n");
  const std::string sheet = Unzipped(book, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<t>ok\xEF\xBF\xBDx\xEF\xBF\xBDy\xEF\xBF\xBDz</t>"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("<c r=\"H2\" t=\"inlineStr\"><is><t>1E4000</t></is></c>"), std::string::npos)
      << sheet;
  EXPECT_EQ(sheet.find("INF"), std::string::npos);

  // Beyond Excel's limits: refused at the line, with nothing written.
  std::string wide = "kind,diameter,length,thickness";
  for (int i = 0; i < 16384; ++i) wide += ",c";
  WriteFile(dir / "wide.csv", wide + "\n");
  WriteFile(dir / "long.csv", kHeader.substr(0, kHeader.size() - 1) + ",note\npipe,1,1,1,x\n" +
                                  "pipe,1,1,1," + std::string(32768, 'x') + "\n");
  const struct {
    const char *name, *message;
  } refused[] = {
      {"wide.csv", "wide.csv:1: more columns than a worksheet holds (16384)"},
      {"long.csv", "long.csv:3: a text longer than a worksheet cell holds (32767 characters)"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    run = RunBatch({(dir / c.name).string(), "-o", (dir / "refused.xlsx").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "refused.xlsx"));
  }
}

TEST_F(Batch, AWorkbookHoldsNumbersAFrozenHeaderAndBoldTotals) {
  const fs::path book = dir / "lines.xlsx";
  const ProcessResult run = RunBatch({Fixture("lines.csv").string(), "-o", book.string()});
  EXPECT_EQ(run.exitCode, 1);
  ASSERT_TRUE(fs::exists(book));
  const std::string sheet = Unzipped(book, "xl/worksheets/sheet1.xml");
  const std::string styles = Unzipped(book, "xl/styles.xml");

  EXPECT_NE(
      sheet.find(
          "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"),
      std::string::npos);
  // P-1 on row 2: columns P, Q, R hold 3.14, 6.7 and 0.25 as numbers, after
  // the outer diameter in D.
  std::smatch cell;
  ASSERT_TRUE(
      std::regex_search(sheet, cell, std::regex("<c r=\"P2\" s=\"(\\d+)\"><v>3.14</v></c>")));
  const std::string twoPlaces = cell[1];
  EXPECT_TRUE(
      std::regex_search(sheet, std::regex("<c r=\"Q2\" s=\"" + twoPlaces + "\"><v>6.7</v></c>")));
  EXPECT_TRUE(
      std::regex_search(sheet, std::regex("<c r=\"R2\" s=\"" + twoPlaces + "\"><v>0.25</v></c>")));
  EXPECT_NE(sheet.find("<t>P-1</t>"), std::string::npos);
  EXPECT_TRUE(
      std::regex_search(sheet, std::regex("<c r=\"C2\"><v>100</v></c><c r=\"D2\"><v>100</v>")));
  // The last row is the vessel total, a sum with its value, in a bold
  // two-place style.
  ASSERT_TRUE(std::regex_search(
      sheet, cell,
      std::regex("<c r=\"P23\" "
                 "s=\"(\\d+)\"><f>SUMIF\\(\\$A\\$2:\\$A\\$\\d+,\"=vessel\",P\\$2:P\\$\\d+\\)\\+"
                 "SUMIF\\(\\$A\\$2:\\$A\\$\\d+,\"=设备\",P\\$2:P\\$\\d+\\)</f>"
                 "<v>90.38</v></c>")))
      << sheet;
  const int boldStyle = std::stoi(cell[1]);
  EXPECT_NE(boldStyle, std::stoi(twoPlaces));
  EXPECT_NE(styles.find("formatCode=\"0.00\""), std::string::npos);
  // cellXfs lists styles in order; the bold one refers to a font with <b/>.
  const std::size_t xfs = styles.find("<cellXfs");
  std::size_t at = xfs;
  for (int i = 0; i <= boldStyle; ++i) at = styles.find("<xf ", at + 1);
  std::smatch font;
  const std::string xf = styles.substr(at, styles.find('>', at) - at);
  ASSERT_TRUE(std::regex_search(xf, font, std::regex("fontId=\"(\\d+)\"")));
  std::size_t f = styles.find("<fonts");
  for (int i = 0; i <= std::stoi(font[1]); ++i) f = styles.find("<font>", f + 1);
  EXPECT_EQ(styles.compare(f, 10, "<font><b/>"), 0) << styles.substr(f, 40);
}

}  // namespace

namespace {

// Its messages follow the user's locale: Chinese where it is Chinese, the
// English words scripts match otherwise. The CSV it writes is the same file
// either way.
TEST_F(Batch, SaysWhyInTheLanguageOfTheLocale) {
  const fs::path input = dir / "list.csv";
  WriteFile(input, kHeader + "pipe,100,1o,50\n");
  const std::string english = "list.csv:2: length: '1o' is not a valid floating point value\n";
  const std::string chinese = "list.csv:2: 长度（管道 m／设备 mm）：“1o”不是有效的数字\n";
  struct Case {
    std::vector<std::pair<std::string, std::string>> environment;
    const std::string& said;
  } cases[] = {
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, chinese},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_TW.UTF-8"}, {"LANG", "C"}}, chinese},
      {{{"LC_ALL", "C"}, {"LC_MESSAGES", ""}, {"LANG", "zh_CN.UTF-8"}}, english},
      {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "en_US.UTF-8"}}, english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment[0].second + "|" + c.environment[1].second + "|" +
                 c.environment[2].second);
    support::ProcessOptions options;
    options.workingDirectory = dir;
    options.environment = c.environment;
    const ProcessResult run = RunBatch({"list.csv"}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.said);
    EXPECT_NE(run.out.find(",length: '1o' is not a valid floating point value\n"),
              std::string::npos)
        << run.out;
  }
}

// What the tool says of an output it refuses is in the locale's language too.
TEST_F(Batch, SaysWhyAnOutputIsRefusedInTheLanguageOfTheLocale) {
  WriteFile(dir / "list.csv", kHeader + "pipe,100,10,50\n");
  fs::create_directory(dir / "folder");
  struct Case {
    const char* lang;
    std::vector<std::string> arguments;
    std::string said;
  } cases[] = {
      {"zh_CN.UTF-8", {"list.csv", "-o", "folder"}, "tarvalin-batch: 不是普通文件，未写入任何内容"},
      {"C", {"list.csv", "-o", "folder"}, "folder: not a regular file; nothing was written"},
      {"zh_CN.UTF-8",
       {"list.csv", "-o", "list.csv"},
       "tarvalin-batch: 这是输入文件，未写入任何内容"},
      {"zh_CN.UTF-8",
       {"list.csv", "--boq", "-o", "bill.xlsx"},
       "tarvalin-batch: --boq 只把工程量清单写成 CSV；工作簿（-o 文件名.xlsx，不加 --boq）另有清单"
       "工作表（见 --help）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    support::ProcessOptions options;
    options.workingDirectory = dir;
    options.environment = {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", c.lang}};
    const ProcessResult run = RunBatch(c.arguments, options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

}  // namespace
