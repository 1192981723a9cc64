#include <random>
#include <sstream>

#include "../calculator/WindowTest.h"
#include "support/Files.h"
#include "support/Process.h"

// The batch tool must show, line for line, what the windows show when the
// same numbers are typed in: random line lists the project never saw.
namespace {

struct Line {
  std::string kind, diameter, length, thickness, heads, tracingDiameter, tracingGap, tracing,
      nozzles;
};

std::string Decimal(std::mt19937_64& random, int whole, int places) {
  std::string text = std::to_string(random() % (whole + 1));
  const int p = static_cast<int>(random() % (places + 1));
  if (p > 0) {
    text += '.';
    for (int i = 0; i < p; ++i) text += static_cast<char>('0' + random() % 10);
  }
  return text;
}

std::vector<Line> RandomLines(int count) {
  std::mt19937_64 random(4242);
  std::vector<Line> lines;
  for (int i = 0; i < count; ++i) {
    Line l;
    const std::string thickness = random() % 6 == 0 ? "0" : Decimal(random, 200, 1);
    if (random() % 2 == 0) {
      l = {"pipe", Decimal(random, 1500, 2), Decimal(random, 3000, 2), thickness};
      if (random() % 3 == 0) {
        l.tracingDiameter = Decimal(random, 60, 1);
        if (random() % 2) l.tracingGap = Decimal(random, 30, 1);
        l.tracing = random() % 2 ? "wide" : "single";
      }
    } else {
      // Whole heads: a list refuses half a head, which the page computes.
      const char* heads[] = {"0", "1", "2", "2", "4", "3"};
      l = {"vessel", Decimal(random, 5000, 1), Decimal(random, 30000, 1), thickness,
           heads[random() % 6]};
      for (int n = static_cast<int>(random() % 4); n > 0; --n) {
        if (!l.nozzles.empty()) l.nozzles += ';';
        l.nozzles += Decimal(random, 1200, 1) + "x" + Decimal(random, 500, 1);
      }
    }
    lines.push_back(l);
  }
  return lines;
}

std::vector<std::vector<std::string>> BatchResults(const std::vector<Line>& lines) {
  std::string csv =
      "kind,diameter,length,thickness,heads,tracing_diameter,tracing_gap,tracing,nozzles\n";
  for (const Line& l : lines) {
    csv += l.kind + ',' + l.diameter + ',' + l.length + ',' + l.thickness + ',' + l.heads + ',' +
           l.tracingDiameter + ',' + l.tracingGap + ',' + l.tracing + ',' + l.nozzles + '\n';
  }
  const support::ProcessResult run =
      support::RunProgram(TARVALIN_BATCH_EXE, {"--no-totals"}, {.input = csv});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> out = support::Lines(run.out);
  for (std::size_t i = 1; i < out.size(); ++i) {  // after the header
    std::vector<std::string> fields;
    std::stringstream stream(out[i]);
    for (std::string f; std::getline(stream, f, ',');) fields.push_back(f);
    fields.resize(16);
    // equivalent_diameter, nozzle totals, the three quantities
    rows.push_back({fields[9], fields[10], fields[11], fields[12], fields[13], fields[14]});
  }
  return rows;
}

class BatchAgreement : public WindowTest {
 protected:
  static void Set(QWidget* window, const char* name, const std::string& text) {
    Field(window, name)->setText(QString::fromStdString(text));
  }

  std::vector<std::string> ShownByWindows(const Line& l) {
    if (l.kind == "pipe") {
      ShowPipePage();
      Set(form1(), "LabeledEdit1", l.diameter);
      std::string widened;
      if (!l.tracingDiameter.empty()) {
        Click(form1(), "BitBtn4");
        Set(form2(), "LabeledEdit7", l.tracingDiameter);
        Set(form2(), "LabeledEdit8", l.tracingGap.empty() ? "15" : l.tracingGap);
        form2()
            ->findChild<QRadioButton*>(l.tracing == "wide" ? "RadioButton2" : "RadioButton1")
            ->setChecked(true);
        Click(form2(), "BitBtn1");
        widened = TextOf(form1(), "LabeledEdit1");
      }
      Set(form1(), "LabeledEdit2", l.length);
      Set(form1(), "LabeledEdit3", l.thickness);
      Click(form1(), "BitBtn1");
      return {widened,
              "",
              "",
              TextOf(form1(), "LabeledEdit4"),
              TextOf(form1(), "LabeledEdit5"),
              TextOf(form1(), "LabeledEdit6")};
    }
    ShowPipePage();
    ShowVesselPage();  // fresh nozzle boxes and totals
    Set(form1(), "LabeledEdit7", l.diameter);
    Set(form1(), "LabeledEdit8", l.length);
    Set(form1(), "LabeledEdit9", l.thickness);
    Set(form1(), "LabeledEdit10", l.heads);
    Click(form1(), "BitBtn8");
    std::stringstream items(l.nozzles);
    for (std::string item; std::getline(items, item, ';');) {
      const auto x = item.find('x');
      Set(form3(), "LabeledEdit1", item.substr(0, x));
      Set(form3(), "LabeledEdit2", item.substr(x + 1));
      Click(form3(), "BitBtn1");
    }
    Click(form3(), "BitBtn2");
    Click(form1(), "BitBtn5");
    return {"",
            TextOf(form1(), "Edit1"),
            TextOf(form1(), "Edit2"),
            TextOf(form1(), "LabeledEdit11"),
            TextOf(form1(), "LabeledEdit12"),
            TextOf(form1(), "LabeledEdit13")};
  }
};

TEST_F(BatchAgreement, EveryLineShowsWhatTheWindowsShow) {
  const std::vector<Line> lines = RandomLines(300);
  const auto batch = BatchResults(lines);
  ASSERT_EQ(batch.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    SCOPED_TRACE(l.kind + "," + l.diameter + "," + l.length + "," + l.thickness + "," + l.heads +
                 "," + l.tracingDiameter + "," + l.tracingGap + "," + l.tracing + "," + l.nozzles);
    ASSERT_EQ(batch[i], ShownByWindows(l));
  }
  EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
