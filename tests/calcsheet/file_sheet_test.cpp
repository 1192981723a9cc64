#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "calcsheet/CalcSheet.h"
#include "calcsheet/Content.h"
#include "calcsheet/Source.h"
#include "linelist/document/document.h"
#include "support/Process.h"

// The sheet of a list file, read again from the file for each walk, says
// what the sheet of the same list held as a document says.
namespace {

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// A list with a cover, work defaults that feed the bill, a pipe with notes,
// a traced pipe, a vessel with nozzles, a line of empty fields, lines that
// cannot be computed (a bad number, a field past the header, bytes that are
// not UTF-8, no such kind), and enough diameters for a grouped summary that
// flows group by group.
QByteArray Mixed() {
  QByteArray list =
      "project,prepared_by,sheet_date,sheet_notes,default_insulation_material,default_jacket,"
      "default_rust_removal,default_coating,kind,line,diameter,length,thickness,heads,"
      "tracing_diameter,tracing_gap,tracing,nozzles,notes\n"
      "测试工程,张三,2026-12-01,\"第一行\n第二行\",岩棉管壳,镀锌铁皮,St2,红丹防锈漆2遍+调和漆2遍,"
      "pipe,P-1,108,100,50,,,,,,主管\n"
      ",,,,,,,,pipe,P-2,57,30,40,,25,15,single,,\n"
      ",,,,,,,,vessel,V-1,2000,3000,80,2,,,,450x200;100x150,\n"
      ",,,,,,,,pipe,P-3,1o,30,40,,,,,,\n"
      ",,,,,,,,pipe,P-4,89,30,40,,,,,,,past the header\n"
      ",,,,,,,,,,,,,,,,,,\n"
      ",,,,,,,,tank,X-1,89,30,40,,,,,,\n"
      ",,,,,,,,pipe,P-5,7\xff,30,40,,,,,,\n";
  for (int d = 20; d < 70; ++d) {
    list += ",,,,,,,,pipe,Q-" + QByteArray::number(d) + "," + QByteArray::number(d * 5) +
            ",12,30,,,,,,\n";
  }
  return list;
}

struct Walked {
  std::vector<calcsheet::Content::Place> places;
  std::vector<calcsheet::Block> blocks;
};

Walked WalkOf(calcsheet::Content& content) {
  Walked walked;
  content.Walk([&](const calcsheet::Content::Place& place, const calcsheet::Block& block) {
    walked.places.push_back(place);
    walked.blocks.push_back(block);
    return true;
  });
  return walked;
}

TEST(FileSheet, SaysWhatTheDocumentHeldSays) {
  QTemporaryDir dir;
  const QString path = Write(dir, "mixed.csv", Mixed());
  const std::string name = QFile::encodeName(path).toStdString();
  const QDate date(2026, 12, 15);
  const linelist::Document document = linelist::Document::Read(name, '.');
  calcsheet::Content held(document, date);
  const calcsheet::FileSource source(name, '.');
  calcsheet::Content read(source, date);
  const Walked expected = WalkOf(held);
  const Walked got = WalkOf(read);

  EXPECT_EQ(source.RowCount(), 58u);
  EXPECT_EQ(source.ErrorCount(), 4);
  ASSERT_EQ(got.blocks.size(), expected.blocks.size());
  int headings = 0, feeds = 0, failed = 0, groups = 0;
  for (std::size_t b = 0; b < got.blocks.size(); ++b) {
    SCOPED_TRACE(b);
    const calcsheet::Block& g = got.blocks[b];
    const calcsheet::Block& e = expected.blocks[b];
    EXPECT_EQ(g.together, e.together);
    EXPECT_EQ(g.newPage, e.newPage);
    EXPECT_EQ(got.places[b].stage, expected.places[b].stage);
    EXPECT_EQ(got.places[b].row, expected.places[b].row);
    EXPECT_EQ(got.places[b].group, expected.places[b].group);
    EXPECT_EQ(got.places[b].item, expected.places[b].item);
    ASSERT_EQ(g.paragraphs.size(), e.paragraphs.size());
    for (std::size_t p = 0; p < g.paragraphs.size(); ++p) {
      EXPECT_EQ(g.paragraphs[p].style, e.paragraphs[p].style);
      EXPECT_EQ(g.paragraphs[p].lead, e.paragraphs[p].lead);
      EXPECT_EQ(g.paragraphs[p].text, e.paragraphs[p].text);
      EXPECT_EQ(g.paragraphs[p].cells, e.paragraphs[p].cells);
      headings += g.paragraphs[p].style == calcsheet::Style::LineHeading;
      feeds += g.paragraphs[p].lead == "计入 ";
      failed += got.places[b].stage == calcsheet::Content::Stage::Failed;
      // The grouped summary's rows, in blocks of their own after the first.
      if (g.paragraphs[p].style == calcsheet::Style::Row && g.paragraphs[p].columns.size() == 8) {
        ++groups;
        EXPECT_EQ(g.paragraphs.size(), b == 3 ? 3u : 1u);  // after the cover, title, totals
      }
    }
  }
  // Every line but the empty one, the fed items under the computed lines,
  // the four failed lines after their heading, and a summary of 53 groups
  // (the 50 diameters, and three) flowing one block a group after its
  // heading.
  EXPECT_EQ(headings, 57);
  EXPECT_GT(feeds, 53 * 2);
  EXPECT_EQ(failed, 5);
  EXPECT_EQ(groups, 53);

  // Both sheets written, the file's with its summary and bill let go after
  // counting the pages and read again to paint them: the same pages.
  const QString fromDocument = dir.filePath("document.pdf");
  const QString fromFile = dir.filePath("file.pdf");
  ASSERT_TRUE(calcsheet::WritePdf(document, date, fromDocument));
  ASSERT_TRUE(calcsheet::WritePdf(source, date, fromFile));
  const auto text = [](const QString& pdf) {
    const support::ProcessResult run =
        support::RunProgram("pdftotext", {"-layout", "-enc", "UTF-8", pdf.toStdString(), "-"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string pages = text(fromFile);
  EXPECT_EQ(pages, text(fromDocument));
  EXPECT_NE(pages.find("分部分项工程量清单"), std::string::npos);
}

// The file is read again for each walk: a file that changed meanwhile would
// print lines that do not agree with the summaries, so nothing is written.
TEST(FileSheet, AListChangedWhileItsSheetIsMadeWritesNothing) {
  QTemporaryDir dir;
  const QByteArray before = Mixed();
  const QString path = Write(dir, "mixed.csv", before);
  const std::string name = QFile::encodeName(path).toStdString();
  const QDate date(2026, 12, 15);
  const QString pdf = dir.filePath("sheet.pdf");
  QByteArray changed = before;
  changed.replace("P-1,108,100", "P-1,108,900");  // the same size

  {
    SCOPED_TRACE("changed after its sums were read");
    const calcsheet::FileSource source(name, '.');
    Write(dir, "mixed.csv", changed);
    EXPECT_THROW(calcsheet::WritePdf(source, date, pdf), calcsheet::FileChanged);
  }
  {
    SCOPED_TRACE("changed while its pages are made");
    Write(dir, "mixed.csv", before);
    const calcsheet::FileSource source(name, '.');
    bool once = false;
    EXPECT_THROW(calcsheet::WritePdf(source, date, pdf, calcsheet::DefaultPageLayout(),
                                     [&](double) {
                                       if (!once) Write(dir, "mixed.csv", changed);
                                       once = true;
                                       return true;
                                     }),
                 calcsheet::FileChanged);
  }
  {
    SCOPED_TRACE("changed into a file that cannot be read");
    Write(dir, "mixed.csv", before);
    const calcsheet::FileSource source(name, '.');
    Write(dir, "mixed.csv", "kind,line\n");
    EXPECT_THROW(calcsheet::WritePdf(source, date, pdf), calcsheet::FileChanged);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mixed.csv"});

  // Unchanged, it is written.
  Write(dir, "mixed.csv", before);
  const calcsheet::FileSource source(name, '.');
  EXPECT_TRUE(calcsheet::WritePdf(source, date, pdf));
}

}  // namespace
