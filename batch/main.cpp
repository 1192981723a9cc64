#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linelist/csv_reader.h"
#include "linelist/document.h"
#include "linelist/input.h"
#include "linelist/rows.h"
#include "linelist/writers.h"
#include "quantities/quantities.h"
#include "quantities/shown.h"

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
};

// One line on standard error. Control characters from the input (a NUL,
// a terminal's escape sequences) are shown escaped, never sent raw.
void Say(std::string_view line) {
  std::string shown;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    char escaped[8];
    if (c < 0x20 || c == 0x7F) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // C1 controls, U+0080 to U+009F
      std::snprintf(escaped, sizeof escaped, "\\u%04X", next);
      shown += escaped;
      ++i;
    } else {
      shown += static_cast<char>(c);
    }
  }
  shown += '\n';
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

// The rule for lines that leave edition or head factor empty: the command
// line's over base (the file's defaults). Throws std::runtime_error.
linelist::Rule DefaultRule(const Options& options, linelist::Rule base) {
  if (const auto fault =
          linelist::ReadRule(options.edition, options.headFactor, options.separator, base)) {
    throw std::runtime_error(
        (fault->column == linelist::Column::Edition ? "--edition: " : "--head-factor: ") +
        fault->message);
  }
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

// An error of the whole line, not of one of its columns.
linelist::Results LineError(std::string message) {
  linelist::Results r;
  r.errorColumn = linelist::kWholeLine;
  r.error = std::move(message);
  return r;
}

// Where the row being written came from, for the workbook's warnings.
struct Position {
  std::string input;
  long line = 0;
  std::vector<std::string> columns;  // the output's header
} position;

// Writes one row; a row the output cannot hold fails the run at its line.
void WriteRow(linelist::Writer& writer, std::span<const linelist::Cell> cells,
              linelist::RowStyle style, long line) {
  position.line = line;
  try {
    writer.Row(cells, style);
  } catch (const std::runtime_error& e) {
    throw linelist::CsvError(line, e.what());
  }
}

// Reads the line list, writes one output row per line and the totals, and
// says whether every line could be computed.
bool Run(const Options& options, linelist::Utf8Input& input, const std::string& inputName,
         linelist::Writer& writer) {
  linelist::CsvReader reader;
  std::optional<linelist::Layout> layout;
  std::size_t width = 0;
  bool allComputed = true;
  std::array<linelist::Totals, static_cast<std::size_t>(linelist::Kind::Elbow) + 1> totals;
  std::vector<linelist::Cell> cells;
  // The result columns of a list this tool wrote are recomputed, not kept.
  std::vector<int> inputs;
  std::size_t fileWidth = 0;
  std::vector<std::string_view> kept;
  linelist::FileDefaults fileDefaults;
  linelist::Rule defaults = DefaultRule(options, {});
  // The rule the command line gives is written into the list's default
  // columns (added where the list has none), so the output computes the same
  // when read again, here or in the take-off sheet.
  const std::array<std::string_view, 2> given = {options.edition, options.headFactor};
  const bool recordRule = !options.edition.empty() || !options.headFactor.empty();
  std::array<int, 2> ruleColumns{-1, -1};  // positions among the kept inputs
  std::size_t added = 0;
  bool firstLine = true;

  char shown[3][quantities::kMaxHundredthsText];  // a line's quantities as text
  const bool verbatim = writer.TakesVerbatim();
  // With a decimal point a shown quantity holds nothing CSV must quote.
  const bool plainNumbers = verbatim && options.separator != ',';

  reader.ReadAll(input, [&](long line, std::span<const std::string_view> record) {
    if (!layout) {
      inputs = linelist::InputColumns(record);
      fileWidth = record.size();
      for (int i : inputs) kept.push_back(record[i]);
      layout = linelist::LayoutOf(kept);
      fileDefaults = linelist::FileDefaults(record);
      for (std::size_t k = 0; k < ruleColumns.size(); ++k) {
        const linelist::Property property =
            k == 0 ? linelist::Property::DefaultEdition : linelist::Property::DefaultHeadFactor;
        for (std::size_t i = 0; i < kept.size() && ruleColumns[k] < 0; ++i) {
          if (linelist::PropertyNamed(kept[i]) == property) ruleColumns[k] = static_cast<int>(i);
        }
        if (!given[k].empty() && ruleColumns[k] < 0) {
          ruleColumns[k] = static_cast<int>(kept.size());
          kept.push_back(linelist::PropertyName(property));
          ++added;
        }
      }
      width = kept.size();
      for (const std::string_view f : kept) cells.push_back({f});
      for (std::string_view name : linelist::kResultColumns) cells.push_back({name});
      for (const linelist::Cell& c : cells) position.columns.emplace_back(c.text);
      WriteRow(writer, cells, linelist::RowStyle::Header, line);
      return;
    }
    std::span<const std::string_view> fields = record;
    if (width != fileWidth || recordRule) {
      kept.clear();
      for (int i : inputs) {
        kept.push_back(static_cast<std::size_t>(i) < record.size() ? record[i]
                                                                   : std::string_view());
      }
      kept.resize(kept.size() + added);
      for (std::size_t i = fileWidth; i < record.size(); ++i) kept.push_back(record[i]);
      fields = kept;
    }
    if (linelist::IsTotalsRow(*layout, fields)) return;
    for (std::size_t k = 0; k < given.size(); ++k) {
      if (given[k].empty()) continue;
      std::string_view& field = kept[ruleColumns[k]];
      if (firstLine || !field.empty()) field = given[k];
    }
    if (fileDefaults.Read(line, record, options.separator)) {
      defaults = DefaultRule(options, fileDefaults.Over({}));
    }
    // Made in place: a line's results hold many strings, costly to move.
    linelist::Results r = input.BadBytesIn(line, reader.LastLine())
                              ? LineError("bytes that are not UTF-8, shown as U+FFFD")
                          : fields.size() > width
                              ? LineError("it has " + std::to_string(fields.size()) +
                                          " fields, the header " + std::to_string(width))
                              : linelist::Compute(*layout, fields, options.separator, nullptr,
                                                  defaults, linelist::QuantityTexts::Left);
    if (!r.error.empty()) {
      allComputed = false;
      Say(inputName + ":" + std::to_string(line) + ": " + r.errorColumn + ": " + r.error);
      r.error = r.errorColumn + ": " + r.error;
    }
    totals[static_cast<std::size_t>(r.kind)].Add(r);
    firstLine = false;
    // A line the reader found without quotes is copied as it stood.
    const bool asRead = verbatim && !reader.Verbatim().empty() && fields.size() == width &&
                        width == fileWidth && !recordRule;
    const std::size_t inputCells = asRead ? 1 : width;
    cells.resize(inputCells + linelist::kResultColumns.size());
    if (asRead) {
      cells[0] = {reader.Verbatim()};
      cells[0].verbatim = true;
    } else {
      for (std::size_t i = 0; i < width; ++i) {
        cells[i] = {i < fields.size() ? fields[i] : std::string_view()};
      }
    }
    linelist::Cell* result = &cells[inputCells];
    *result++ = {r.equivalentDiameter, true, -1};
    *result++ = {r.nozzleArea, true, 3};
    *result++ = {r.nozzleVolume, true, 3};
    const bool computed = r.kind != linelist::Kind::None && r.error.empty();
    for (std::size_t i = 0; i < 3; ++i) {
      const char* end =
          computed ? quantities::WriteHundredths(r.hundredths[i], options.separator, shown[i])
                   : shown[i];
      *result++ = {std::string_view(shown[i], end - shown[i]), true, 2, plainNumbers};
    }
    *result = {r.error};
    WriteRow(writer, cells, linelist::RowStyle::Body, line);
  });
  if (!layout) throw std::runtime_error(inputName + ": no header line");

  if (!options.noTotals) {
    const int kindColumn = (*layout)[linelist::Column::Kind];
    for (const linelist::KindNaming& kind : linelist::Kinds()) {
      const linelist::Totals& sums = totals[static_cast<std::size_t>(kind.kind)];
      if (sums.Empty()) continue;
      const std::string label = linelist::TotalsLabel(kind.kind);
      const linelist::TotalsRow row = sums.Shown(options.separator);
      cells.assign(width + linelist::kResultColumns.size(), linelist::Cell{});
      cells[kindColumn] = {label};
      for (std::size_t i = 0; i < 3; ++i) cells[width + 3 + i] = {row.shown[i], true};
      std::string error;
      if (!row.error.empty()) {
        allComputed = false;
        Say(inputName + ": " + label + ": " + row.errorColumn + ": " + row.error);
        error = row.errorColumn + ": " + row.error;
        cells.back() = {error};
      }
      writer.Row(cells, linelist::RowStyle::Totals);
    }
  }
  writer.Finish();
  return allComputed;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{
      "Computes the quantities of a line list of pipes, vessels, valves, flanges and elbows: "
      "the texts the Tarvalin calculator shows for each line, with totals per kind.",
      "tarvalin-batch"};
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
  app.add_flag("--excel-csv", options.excelCsv,
               "CSV with a UTF-8 byte order mark and CRLF line ends, for spreadsheets");
  app.set_version_flag("--version", "tarvalin-batch " TARVALIN_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    Say(std::string("tarvalin-batch: ") + e.what() + " (see --help)");
    return 2;
  }

  try {
    DefaultRule(options, {});
  } catch (const std::runtime_error& e) {
    Say(std::string("tarvalin-batch: ") + e.what() + " (see --help)");
    return 2;
  }

  const std::string inputName = options.input == "-" ? "<stdin>" : options.input;
  try {
    const linelist::Encoding encoding = options.encoding.empty()      ? linelist::Encoding::Detect
                                        : options.encoding == "utf-8" ? linelist::Encoding::Utf8
                                                                      : linelist::Encoding::Gb18030;
    linelist::Utf8Input input(options.input, encoding);
    if (input.IsGb18030() && encoding == linelist::Encoding::Detect) {
      Say("tarvalin-batch: " + inputName + " is not UTF-8; reading it as GB18030");
    }
    bool allComputed;
    if (options.output.empty() || options.output == "-") {
      linelist::CsvWriter writer(stdout, "standard output", options.excelCsv);
      allComputed = Run(options, input, inputName, writer);
    } else {
      std::optional<linelist::AtomicOutput::Identity> source;
      if (const auto read = input.Source()) source = {{read->first, read->second}};
      linelist::AtomicOutput output(options.output, source);
      if (EndsWith(options.output, ".xlsx")) {
        output.Close();
        position.input = inputName;
        linelist::XlsxWriter writer(
            output.TemporaryPath(), options.separator,
            [](std::size_t column, const std::string& what) {
              const std::string name =
                  column < position.columns.size() ? position.columns[column] : "";
              Say(position.input + ":" + std::to_string(position.line) + ": " + name + ": " + what);
            });
        allComputed = Run(options, input, inputName, writer);
      } else {
        linelist::CsvWriter writer(output.File(), options.output, options.excelCsv);
        allComputed = Run(options, input, inputName, writer);
      }
      output.Commit();
    }
    return allComputed ? 0 : 1;
  } catch (const linelist::CsvError& e) {
    Say(inputName + ":" + std::to_string(e.line) + ": " + e.what());
  } catch (const std::exception& e) {
    Say(std::string("tarvalin-batch: ") + e.what());
  }
  return 2;
}
