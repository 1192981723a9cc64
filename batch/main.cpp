#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/ending.h"
#include "linelist/file/bill_file.h"
#include "linelist/file/input.h"
#include "linelist/file/list_file.h"
#include "linelist/file/read_failure.h"
#include "linelist/file/writers.h"
#include "linelist/lines/bill.h"
#include "linelist/lines/compute.h"
#include "linelist/lines/doubts.h"
#include "linelist/lines/summary.h"
#include "linelist/words/fault.h"
#include "linelist/words/wording.h"
#include "platform/platform.h"

namespace {

struct Options {
  std::string input = "-";
  std::string output;
  char separator = '.';
  bool noTotals = false;
  bool excelCsv = false;
  std::string encoding;  // empty: detected
  // Empty where not given: the file's defaults, or else the program's.
  std::string edition;
  std::string headFactor;
  std::string pipeSeries;
  bool boq = false;            // write the bill of quantities instead of the lines
  std::string boqStandard;     // empty: the list's
  std::string headerLanguage;  // empty: the input's; else english or chinese
};

// The language of what the tool says: Chinese where the user's locale is
// Chinese, else English, whose words scripts may match.
linelist::Language language = linelist::Language::English;

linelist::Language LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value).starts_with("zh") ? linelist::Language::Chinese
                                                     : linelist::Language::English;
  }
  return linelist::Language::English;
}

// One line on standard error, of parts written one after another. Control
// characters from the input (a NUL, a terminal's escape sequences) are shown
// escaped, never sent raw. The buffers are kept from line to line: a list
// with many errors says one on each of them.
void Say(std::initializer_list<std::string_view> parts) {
  static std::string line, shown;
  line.clear();
  for (const std::string_view part : parts) line += part;
  shown.clear();
  std::size_t plain = 0;  // where the bytes not yet copied begin
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    const bool control = c < 0x20 || c == 0x7F;
    const bool c1 = c == 0xC2 && next >= 0x80 && next <= 0x9F;  // C1 controls, U+0080 to U+009F
    if (!control && !c1) continue;
    shown.append(line, plain, i - plain);
    char escaped[8];
    if (control) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    } else {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", next);
      ++i;
    }
    shown += escaped;
    plain = i + 1;
  }
  shown.append(line, plain, line.size() - plain);
  shown += '\n';
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void Say(std::string_view line) {
  Say({line});
}

// What is said of a line: "FILE:LINE: text".
void SayAt(std::string_view input, long line, std::string_view text) {
  char number[24];
  const char* end = std::to_chars(number, number + sizeof number, line).ptr;
  Say({input, ":", std::string_view(number, end - number), ": ", text});
}

// The rule for lines that leave edition or head factor empty: the command
// line's over base (the file's defaults). Throws std::runtime_error.
linelist::Rule DefaultRule(const Options& options, linelist::Rule base) {
  if (const auto fault =
          linelist::ReadRule(options.edition, options.headFactor, options.separator, base)) {
    throw std::runtime_error((fault->column == linelist::ColumnName(linelist::Column::Edition)
                                  ? "--edition: "
                                  : "--head-factor: ") +
                             linelist::Wording(*fault, language));
  }
  linelist::ReadSeries(options.pipeSeries, base);  // CLI11 checked the name
  return base;
}

bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// Where the row being written came from, for the workbook's warnings.
struct Position {
  std::string input;
  long line = 0;
  std::vector<std::string> columns;  // the output's header
} position;

// Runs one step of writing a row; a row the output cannot hold fails the run
// at its line.
template <typename Step>
void AtLine(long line, Step step) {
  position.line = line;
  try {
    step();
  } catch (const std::runtime_error& e) {
    throw linelist::ListError(line, e.what());
  }
}

// The list's input columns as the output has them: the rule the command line
// gives is written into the list's default columns (added where the list has
// none), so the output computes the same when read again, here or in the
// take-off sheet.
class OutputColumns {
 public:
  OutputColumns(const Options& options, std::span<const std::string_view> names)
      : given_{options.edition, options.headFactor, options.pipeSeries},
        recordRule_(!options.edition.empty() || !options.headFactor.empty() ||
                    !options.pipeSeries.empty()),
        inputs_(names.size()) {
    kept_.assign(names.begin(), names.end());
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      const linelist::Property property = linelist::kRuleProperty[k];
      for (std::size_t i = 0; i < names.size() && columns_[k] < 0; ++i) {
        if (linelist::PropertyNamed(names[i]) == property) columns_[k] = static_cast<int>(i);
      }
      if (!given_[k].empty() && columns_[k] < 0) {
        columns_[k] = static_cast<int>(kept_.size());
        kept_.push_back(linelist::ListLanguage(names) == linelist::Language::Chinese
                            ? linelist::PropertyCaption(property)
                            : linelist::PropertyName(property));
      }
    }
    width_ = kept_.size();
  }

  std::size_t Width() const { return width_; }
  std::span<const std::string_view> Header() const { return kept_; }
  bool Changes() const { return recordRule_; }

  // A line's fields with the rule written in: given on the first line, and
  // over any line's own default fields.
  std::span<const std::string_view> Of(std::span<const std::string_view> fields, bool first) {
    if (!recordRule_) return fields;
    kept_.clear();
    const std::size_t inputs = std::min(fields.size(), inputs_);
    kept_.assign(fields.begin(), fields.begin() + inputs);
    kept_.resize(width_);
    kept_.insert(kept_.end(), fields.begin() + inputs, fields.end());
    for (std::size_t k = 0; k < given_.size(); ++k) {
      if (given_[k].empty()) continue;
      std::string_view& field = kept_[columns_[k]];
      if (first || !field.empty()) field = given_[k];
    }
    return kept_;
  }

 private:
  std::array<std::string_view, linelist::kRuleProperties> given_;
  bool recordRule_;
  std::size_t inputs_;
  std::size_t width_ = 0;
  std::array<int, linelist::kRuleProperties> columns_{-1, -1, -1};
  std::vector<std::string_view> kept_;
};

// One line's results: its error when it cannot be read as a line.
linelist::Results ComputeLine(const linelist::ListReader::Line& line,
                              std::span<const std::string_view> fields, std::size_t width,
                              const linelist::Layout& layout, const Options& options,
                              const linelist::Rule& defaults, linelist::Used& used) {
  if (line.badBytes) return linelist::StrayBytesError();
  if (line.tooWide) return linelist::TooWideError(fields.size(), width);
  return linelist::Compute(layout, fields, options.separator, &used, defaults,
                           linelist::QuantityTexts::Left);
}

// A writer that keeps nothing: the lines' output when only the bill is wanted.
class Nowhere : public linelist::Writer {
 public:
  void Row(std::span<const linelist::Cell>, linelist::RowStyle) override {}
  void Finish() override {}
};

// Reads the line list, writes one output row per line and the totals, and
// says whether every line could be computed. With billOut, the bill of
// quantities goes there.
bool Run(const Options& options, linelist::Utf8Input& input, const std::string& inputName,
         linelist::Writer& out, linelist::Writer* billOut = nullptr) {
  linelist::ListReader reader(input, options.separator);
  // A CSV is written in its list's language (the input's, or the one asked
  // for), the same for every reader; a workbook is read by people.
  std::optional<linelist::ListWriter> listWriter;
  std::vector<std::string> headerTexts;
  std::optional<OutputColumns> columns;
  std::optional<linelist::Layout> layout;
  std::vector<linelist::Cell> cells;
  linelist::Rule defaults = DefaultRule(options, {});
  linelist::Totals totals;
  bool allComputed = true;
  const bool verbatim = out.TakesVerbatim();
  // A workbook's title, summary and bill, from the list's properties.
  std::optional<linelist::Summary> summary;
  std::optional<linelist::Bill> bill;
  const auto StartSummary = [&] {
    out.Title(reader.Properties().Text(linelist::Property::Project));
    summary.emplace(reader.Properties().Brackets(), options.separator);
  };
  const auto StartBill = [&] {
    linelist::WorkDefaults work = reader.Properties().Work();
    if (!options.boqStandard.empty()) {
      work.standard = linelist::BoqStandardNamed(options.boqStandard).value_or(work.standard);
    }
    bill.emplace(std::move(work), reader.Properties().Brackets(), options.separator);
  };
  // A vessel's nozzles as each line computed them, kept so that lines
  // allocate nothing for them.
  std::vector<linelist::Used::Nozzle> nozzles;
  bool keepNozzles = false;  // the list has a nozzles column
  const auto onHeader = [&](const linelist::ListReader::Header& header) {
    columns.emplace(options, header.names);
    layout = linelist::LayoutOf(columns->Header());
    keepNozzles = (*layout)[linelist::Column::Nozzles] >= 0;
    const linelist::Language listLanguage =
        options.headerLanguage.empty()        ? linelist::ListLanguage(columns->Header())
        : options.headerLanguage == "chinese" ? linelist::Language::Chinese
                                              : linelist::Language::English;
    listWriter.emplace(out, options.separator, out.TakesVerbatim() ? listLanguage : language);
    for (const std::string_view name : columns->Header()) {
      headerTexts.push_back(options.headerLanguage.empty()
                                ? std::string(name)
                                : linelist::HeaderIn(name, listLanguage));
    }
    for (const std::string& name : headerTexts) cells.push_back({name});
    for (const linelist::Cell& c : cells) position.columns.emplace_back(c.text);
    for (const auto& c : linelist::kResultColumns) position.columns.emplace_back(c.name);
    // A workbook has the outer diameter beside the diameter.
    const int diameter = (*layout)[linelist::Column::Diameter];
    if (out.ForPeople() && diameter >= 0) {
      position.columns.insert(position.columns.begin() + diameter + 1, "outer_diameter");
    }
    AtLine(header.number, [&] { listWriter->Header(cells); });
  };
  const auto onLine = [&](const linelist::ListReader::Line& line) {
    linelist::ListWriter& writer = *listWriter;
    const std::span<const std::string_view> fields = columns->Of(line.fields, line.first);
    if (line.first) {
      defaults = DefaultRule(options, reader.Properties().Over({}));
      for (const linelist::Notice& notice : reader.Notices()) {
        SayAt(inputName, notice.line, linelist::NoticeReason(notice, language));
      }
      if (out.ForPeople()) StartSummary();
      if (out.ForPeople() || billOut != nullptr) StartBill();
    }
    linelist::Used used;
    if (keepNozzles) used.nozzles = std::move(nozzles);  // empty, with earlier lines' room
    // Made in place: a line's results hold many strings, costly to move.
    linelist::Results r =
        ComputeLine(line, fields, columns->Width(), *layout, options, defaults, used);
    if (r.fault) {
      allComputed = false;
      SayAt(inputName, line.number, linelist::ErrorText(r, language));
    }
    // Computed and counted, but said, as the sheet marks it.
    for (const linelist::SizeDoubt& doubt : linelist::DoubtfulSizes(r, used)) {
      const int at = (*layout)[doubt.column];
      SayAt(inputName, line.number,
            linelist::DoubtText(doubt,
                                at >= 0 && static_cast<std::size_t>(at) < fields.size()
                                    ? fields[at]
                                    : std::string_view(),
                                language));
    }
    totals.Add(r);
    if (summary) summary->Add(*layout, fields, r);
    if (bill) bill->Add(*layout, fields, r);
    // A line the reader found without quotes is copied as it stood.
    if (verbatim && !line.verbatim.empty() && !columns->Changes()) {
      writer.NextInputs(1)[0] = {line.verbatim, false, 2, true};
    } else {
      // A too wide line keeps its fields past the header, after its results.
      const std::span<linelist::Cell> cells =
          writer.NextInputs(std::max(columns->Width(), fields.size()));
      for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = {i < fields.size() ? fields[i] : std::string_view()};
      }
    }
    AtLine(line.number, [&] { writer.Line(r); });
    if (keepNozzles) {
      nozzles = std::move(used.nozzles);
      nozzles.clear();
    }
  };
  if (!reader.Read(onHeader, onLine)) {
    throw std::runtime_error(
        inputName + ": " +
        linelist::Wording(linelist::Fault{linelist::Reason::NoHeader}, language));
  }

  linelist::ListWriter& writer = *listWriter;
  if (!options.noTotals) {
    const auto kindColumn = static_cast<std::size_t>((*layout)[linelist::Column::Kind]);
    for (const linelist::KindTotals& row : totals.Rows(options.separator)) {
      if (row.fault) {
        allComputed = false;
        Say(inputName + ": " + linelist::TotalsLabel(row.kind, language) + ": " +
            linelist::FaultText(*row.fault, language));
      }
      writer.Totals(row, kindColumn);
    }
  }
  const std::vector<linelist::BillRow> billRows =
      bill ? bill->Rows() : std::vector<linelist::BillRow>{};
  if (out.ForPeople()) {
    linelist::WriteSummary(out, summary ? summary->Rows() : std::vector<linelist::SummaryRow>{});
    linelist::WriteBillTables(out, reader.Properties().Text(linelist::Property::Project), billRows);
  }
  writer.Finish();
  if (billOut != nullptr) linelist::WriteBillCsv(*billOut, billRows);
  return allComputed;
}

// Describes the command line; CLI11 fills options as it parses.
void Describe(CLI::App& app, Options& options) {
  // C:/ and /path are file names, not options, whatever the system.
  app.allow_windows_style_options(false);
  app.add_option("input", options.input,
                 "the line list, CSV with a header line; - or none: standard input");
  app.add_option(
      "-o,--output", options.output,
      "write here instead of standard output; a name ending in .xlsx writes an Excel workbook");
  app.add_option("--decimal-separator", options.separator,
                 "the decimal separator of numbers read and written: . or ,")
      ->capture_default_str()
      ->check([](const std::string& text) {
        return text == "." || text == "," ? std::string() : std::string("must be . or ,");
      });
  app.add_option("--encoding", options.encoding,
                 "the input's encoding, utf-8 or gb18030; by default UTF-8 unless the file does "
                 "not look like it, then GB18030")
      ->transform(CLI::IsMember({"utf-8", "gb18030"}, CLI::ignore_case));
  app.add_flag("--no-totals", options.noTotals, "leave out the totals lines");
  app.add_option(
         "--edition", options.edition,
         "the edition of the norm's formulas for lines that leave edition empty: 2000 "
         "or 2015; overrides the list's default_edition and is written into it; default 2000")
      ->check(CLI::IsMember({"2000", "2015"}));
  app.add_option(
      "--head-factor", options.headFactor,
      "a vessel's head factor for lines that leave head_factor empty; overrides the "
      "list's default_head_factor and is written into it; default 1.6, the norm prints 1.5");
  app.add_option("--pipe-series", options.pipeSeries,
                 "the pipe series a diameter written as DN50 is read in: metric (HG/T 20553 "
                 "series II, DN50 = 57 mm) or iso (series Ia, ISO 4200, DN50 = 60.3 mm); "
                 "overrides the list's pipe_series and is written into it; default metric")
      ->transform(CLI::IsMember({"metric", "iso"}, CLI::ignore_case));
  app.add_flag("--boq", options.boq,
               "write the bill of quantities (分部分项工程量清单, GB 50856) as CSV instead of the "
               "lines: 序号,项目编码,项目名称,项目特征描述,计量单位,工程量");
  app.add_option("--boq-standard", options.boqStandard,
                 "the edition of GB 50856 the bill follows: 2013 or 2024; overrides the list's "
                 "boq_standard; default 2024")
      ->check(CLI::IsMember({"2013", "2024"}));
  app.add_option("--header-language", options.headerLanguage,
                 "the language of the output's column names, totals rows and error cells: "
                 "english (kind, diameter, pipe total) or chinese (类型, 直径(mm), 管道合计); by "
                 "default the input's own")
      ->transform(CLI::IsMember({"english", "chinese"}, CLI::ignore_case));
  app.add_flag("--excel-csv", options.excelCsv,
               "CSV with a UTF-8 byte order mark and CRLF line ends, for spreadsheets");
  app.set_version_flag("--version", "tarvalin-batch " TARVALIN_VERSION);
}

// Runs the list into the output the options name: standard output, or a
// file (CSV or workbook) that appears whole or not at all.
bool RunInto(const Options& options, linelist::Utf8Input& input, const std::string& inputName) {
  if (options.boq) {
    // The lines are computed and their errors said, but only the bill written.
    Nowhere lines;
    if (options.output.empty() || options.output == "-") {
      linelist::CsvWriter writer(stdout, "standard output", options.excelCsv);
      return Run(options, input, inputName, lines, &writer);
    }
    linelist::AtomicOutput output(options.output, input.Source());
    linelist::CsvWriter writer(output.File(), options.output, options.excelCsv);
    const bool allComputed = Run(options, input, inputName, lines, &writer);
    output.Commit();
    return allComputed;
  }
  if (options.output.empty() || options.output == "-") {
    linelist::CsvWriter writer(stdout, "standard output", options.excelCsv);
    return Run(options, input, inputName, writer);
  }
  linelist::AtomicOutput output(options.output, input.Source());
  bool allComputed;
  if (EndsWith(options.output, ".xlsx")) {
    output.Close();
    position.input = inputName;
    linelist::XlsxWriter writer(
        output.TemporaryPath(), options.separator, [](std::size_t column, const std::string& what) {
          const std::string name = column < position.columns.size() ? position.columns[column] : "";
          Say(position.input + ":" + std::to_string(position.line) + ": " + name + ": " + what);
        });
    allComputed = Run(options, input, inputName, writer);
  } else {
    linelist::CsvWriter writer(output.File(), options.output, options.excelCsv);
    allComputed = Run(options, input, inputName, writer);
  }
  output.Commit();
  return allComputed;
}

}  // namespace

int main(int argc, char** argv) {
  platform::MarkRunning();
  platform::PrepareStandardStreams();
  language = LocaleLanguage();
  Options options;
  CLI::App app{
      "Computes the quantities of a line list of pipes, vessels, valves, flanges, elbows, dome "
      "roofs and flange turn-ups: "
      "the texts the Tarvalin calculator shows for each line, with totals per kind.",
      "tarvalin-batch"};
  Describe(app, options);
  try {
    app.parse(argc, argv);
    DefaultRule(options, {});
    if (options.boq && EndsWith(options.output, ".xlsx")) {
      throw std::runtime_error(
          language == linelist::Language::English
              ? "--boq writes the bill as CSV; a workbook (-o FILE.xlsx without --boq) holds it "
                "on worksheets of its own"
              : "--boq 只把工程量清单写成 CSV；工作簿（-o 文件名.xlsx，不加 --boq）另有清单工作表");
    }
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Say(std::string("tarvalin-batch: ") + e.what() + " (see --help)");
    return 2;
  } catch (const std::runtime_error& e) {
    Say(std::string("tarvalin-batch: ") + e.what() +
        (language == linelist::Language::English ? " (see --help)" : "（见 --help）"));
    return 2;
  }
  batch::RemoveOutputWhenEnded();

  const std::string inputName = options.input == "-" ? "<stdin>" : options.input;
  try {
    const linelist::Encoding encoding = options.encoding.empty()      ? linelist::Encoding::Detect
                                        : options.encoding == "utf-8" ? linelist::Encoding::Utf8
                                                                      : linelist::Encoding::Gb18030;
    linelist::Utf8Input input(options.input, encoding);
    if (input.IsGb18030() && encoding == linelist::Encoding::Detect) {
      Say(language == linelist::Language::English
              ? "tarvalin-batch: " + inputName + " is not UTF-8; reading it as GB18030"
              : "tarvalin-batch: " + inputName + " 不是 UTF-8，按 GB18030 读取");
    }
    return RunInto(options, input, inputName) ? 0 : 1;
  } catch (const std::exception&) {
    const linelist::ReadFailure failure = linelist::WhyNotRead(language);
    if (failure.line > 0) {
      Say(inputName + ":" + std::to_string(failure.line) + ": " + failure.reason);
    } else {
      Say("tarvalin-batch: " + failure.reason);
    }
  }
  return 2;
}
