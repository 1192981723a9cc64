#include "linelist/file/list_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "linelist/file/csv_reader.h"
#include "linelist/file/input.h"

namespace linelist {

FileProperties::FileProperties(std::span<const std::string_view> names) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::optional<Property> property = PropertyNamed(names[i]);
    if (property && columns_[static_cast<std::size_t>(*property)] < 0) {
      columns_[static_cast<std::size_t>(*property)] = static_cast<int>(i);
      any_ = true;
    }
  }
}

bool FileProperties::ReadFields(long line, std::span<const std::string_view> fields,
                                char decimalSeparator) {
  std::array<std::string_view, kPropertyCount> texts;
  for (std::size_t p = 0; p < texts.size(); ++p) {
    const int i = columns_[p];
    if (i >= 0 && static_cast<std::size_t>(i) < fields.size()) texts[p] = fields[i];
  }
  const auto text = [&](Property property) { return texts[static_cast<std::size_t>(property)]; };
  if (!read_) {
    try {
      ReadDefaults(text(Property::DefaultEdition), text(Property::DefaultHeadFactor),
                   decimalSeparator, text(Property::PipeSeries));
      std::array<std::string_view, kWorkProperties> work;
      for (std::size_t k = 0; k < kWorkProperties; ++k) work[k] = text(kWorkProperty[k]);
      work_ = ReadWorkDefaults(work, decimalSeparator);
    } catch (const FaultError& e) {
      throw ListError(line, e.fault());
    }
    Rule layers;
    if (!ReadLayerBase(text(Property::LayerBase), layers)) {
      throw ListError(line,
                      Fault{Reason::NotLayerBase, std::string(PropertyName(Property::LayerBase)),
                            std::string(text(Property::LayerBase))});
    }
    for (std::size_t p = 0; p < texts.size(); ++p) texts_[p] = texts[p];
    if (auto brackets = ReadBrackets(text(Property::SummaryBrackets), decimalSeparator)) {
      brackets_ = std::move(*brackets);
    } else {
      bracketsFault_ =
          Fault{Reason::NotBrackets, std::string(PropertyName(Property::SummaryBrackets)),
                std::string(text(Property::SummaryBrackets))};
    }
    separator_ = decimalSeparator;
    read_ = true;
    return true;
  }
  for (std::size_t p = 0; p < texts.size(); ++p) {
    if (texts[p].empty() || texts[p] == texts_[p]) continue;
    const auto property = static_cast<Property>(p);
    const bool rule = std::find(std::begin(kRuleProperty), std::end(kRuleProperty), property) !=
                      std::end(kRuleProperty);
    Fault fault{rule ? Reason::NotListDefault : Reason::NotListValue,
                std::string(PropertyName(property)), std::string(texts[p])};
    fault.other = texts_[p];
    throw ListError(line, std::move(fault));
  }
  return false;
}

Rule FileProperties::Over(const Rule& base) const {
  Rule rule = base;
  // Read once already: no fault.
  ReadRule(Text(Property::DefaultEdition), Text(Property::DefaultHeadFactor), separator_, rule);
  ReadSeries(Text(Property::PipeSeries), rule);
  ReadLayerBase(Text(Property::LayerBase), rule);
  return rule;
}

std::vector<int> InputColumns(std::span<const std::string_view> header) {
  std::vector<int> inputs;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const bool result =
        header[i] == kJointResult.name || header[i] == kJointResult.caption ||
        std::any_of(kResultColumns.begin(), kResultColumns.end(), [&](const ResultColumn& column) {
          return header[i] == column.name || header[i] == column.caption;
        });
    if (!result) inputs.push_back(static_cast<int>(i));
  }
  return inputs;
}

bool IsTotalsRow(const Layout& layout, std::span<const std::string_view> inputs) {
  const int kind = layout[Column::Kind];
  if (kind < 0 || static_cast<std::size_t>(kind) >= inputs.size()) return false;
  if (!IsTotalsLabel(inputs[kind])) return false;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (static_cast<int>(i) != kind && !inputs[i].empty()) return false;
  }
  return true;
}

ListReader::ListReader(Utf8Input& input, char decimalSeparator, const ColumnMapping* mapping)
    : input_(input), separator_(decimalSeparator), mapping_(mapping) {}

bool ListReader::Read(const HeaderHandler& onHeader, const LineHandler& onLine) {
  CsvReader reader;
  std::optional<Layout> layout;
  std::vector<int> inputs;
  std::vector<std::string_view> names;
  std::vector<std::string_view> fields;
  std::size_t fileWidth = 0;
  bool whole = false;  // every column of the file is an input
  bool first = true;
  reader.ReadAll(input_, [&](long number, std::span<const std::string_view> record) {
    if (!layout) {
      inputs = InputColumns(record);
      fileWidth = record.size();
      for (int i : inputs) {
        const bool mapped =
            mapping_ != nullptr && static_cast<std::size_t>(i) < mapping_->header.size();
        names.push_back(mapped ? std::string_view(mapping_->header[i]) : record[i]);
      }
      const bool anyKind = std::any_of(names.begin(), names.end(), [](std::string_view name) {
        return ColumnNamed(name) == Column::Kind;
      });
      if (mapping_ != nullptr && !mapping_->kind.empty() && !anyKind) {
        // No field in the file: every line's is empty, for the mapping's kind.
        // The column the sheet adds speaks its language (ListLanguage).
        static const std::string kMappedKind = SheetCaption(ColumnName(Column::Kind));
        names.insert(names.begin(), kMappedKind);
        inputs.insert(inputs.begin(), -1);
      }
      whole = inputs.size() == fileWidth && (inputs.empty() || inputs.front() >= 0);
      layout = LayoutOf(names);
      properties_ = FileProperties(names);
      onHeader({number, names, *layout, properties_});
      return;
    }
    std::span<const std::string_view> line = record;
    if (!whole) {
      fields.clear();
      for (int i : inputs) {
        fields.push_back(
            i >= 0 && static_cast<std::size_t>(i) < record.size() ? record[i] : std::string_view());
      }
      for (std::size_t i = fileWidth; i < record.size(); ++i) fields.push_back(record[i]);
      line = fields;
    }
    // A totals row is recomputed; one with fields past the header's end is
    // not this program's, and is kept as a line.
    if (line.size() <= names.size() && IsTotalsRow(*layout, line)) return;
    if (properties_.Read(number, line, separator_)) firstLine_ = number;
    const bool asRead = whole && record.size() == fileWidth;
    onLine({number, line, first, input_.BadBytesIn(number, reader.LastLine()),
            line.size() > names.size(), asRead ? reader.Verbatim() : std::string_view()});
    first = false;
  });
  return layout.has_value();
}

std::vector<Notice> ListReader::Notices() const {
  std::vector<Notice> notices;
  if (properties_.BracketsFault()) notices.push_back({firstLine_, *properties_.BracketsFault()});
  return notices;
}

ListWriter::ListWriter(Writer& writer, char decimalSeparator, Language language)
    : writer_(writer),
      separator_(decimalSeparator),
      language_(language),
      plainNumbers_(writer.TakesVerbatim() && decimalSeparator != ',') {}

Language ListLanguage(std::span<const std::string_view> names) {
  for (const std::string_view name : names) {
    if (ColumnNamed(name) != Column::Kind) continue;
    const std::string_view trimmed = Trimmed(name);
    return !trimmed.empty() && static_cast<unsigned char>(trimmed.front()) >= 0x80
               ? Language::Chinese
               : Language::English;
  }
  return Language::English;
}

Language ListLanguage(std::span<const std::string> names) {
  const std::vector<std::string_view> views(names.begin(), names.end());
  return ListLanguage(views);
}

std::string HeaderIn(std::string_view header, Language language) {
  const bool chinese = language == Language::Chinese;
  if (const auto property = PropertyNamed(header)) {
    return std::string(chinese ? PropertyCaption(*property) : PropertyName(*property));
  }
  // A column of DN sizes keeps its word: only it says the sizes are DN.
  if (NamesNominalSizes(header)) return std::string(header);
  if (const auto column = ColumnNamed(header)) {
    return chinese ? SheetCaption(header) : std::string(ColumnName(*column));
  }
  if (const auto free = FreeColumnNamed(header)) {
    return chinese ? SheetCaption(*free) : std::string(*free);
  }
  return std::string(header);
}

std::string WorkbookCaption(std::string_view header) {
  if (const auto property = PropertyNamed(header)) return std::string(PropertyCaption(*property));
  for (const ResultColumn& column : kResultColumns) {
    if (header == column.name || header == column.caption) return std::string(column.caption);
  }
  if (header == kJointResult.name || header == kJointResult.caption) {
    return std::string(kJointResult.caption);
  }
  // The sheet's captions, which say what each kind's figures are in: a
  // length in m for pipes and in mm for vessels.
  return SheetCaption(header);
}

namespace {

// A worksheet column's letters: 0 is A, 26 is AA.
std::string ColumnLetters(std::size_t column) {
  std::string letters;
  for (std::size_t c = column + 1; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters;
}

// A SUMIF criterion that matches text exactly, but for ASCII case as a
// spreadsheet compares: "=" first, so that no text is read as a comparison,
// and its wildcards and quotes escaped.
std::string Criterion(std::string_view text) {
  std::string criterion = "\"=";
  for (const char c : text) {
    if (c == '*' || c == '?' || c == '~') criterion += '~';
    if (c == '"') criterion += '"';
    criterion += c;
  }
  return criterion + "\"";
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// More kinds of spelling than this, and a totals row is a plain number.
constexpr std::size_t kMostCriteria = 8;

}  // namespace

void ListWriter::Emit(std::span<const Cell> cells, RowStyle style) {
  ++rows_;
  if (diameter_ < 0 || static_cast<std::size_t>(diameter_) >= cells.size()) {
    writer_.Row(cells, style);
    return;
  }
  emitted_.assign(cells.begin(), cells.end());
  Cell outer;
  if (style == RowStyle::Header) {
    outer = {"外径(mm)"};
  } else if (!outer_.empty()) {
    outer = {outer_, true, -1};
  }
  emitted_.insert(emitted_.begin() + diameter_ + 1, outer);
  writer_.Row(emitted_, style);
}

void ListWriter::Header(std::span<const Cell> inputs) {
  width_ = inputs.size();
  joints_ = std::any_of(inputs.begin(), inputs.end(),
                        [](const Cell& cell) { return ColumnNamed(cell.text) == Column::Joints; });
  results_ = kResultCount + (joints_ ? 1 : 0);
  rows_ = lastLine_ = 0;
  diameter_ = kind_ = -1;
  for (std::vector<std::string>& texts : kindTexts_) texts.clear();
  if (writer_.ForPeople()) {
    // The outer diameter each line is computed with goes beside its diameter,
    // so that a spreadsheet can sort and sum by it, DN sizes too.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (PropertyNamed(inputs[i].text)) continue;
      const std::optional<Column> column = ColumnNamed(inputs[i].text);
      if (column == Column::Diameter && diameter_ < 0) {
        diameter_ = static_cast<int>(i);
        nominal_ = NamesNominalSizes(inputs[i].text);
      } else if (column == Column::Kind && kind_ < 0) {
        kind_ = static_cast<int>(i);
      }
    }
  }
  cells_.assign(inputs.begin(), inputs.end());
  for (const ResultColumn& column : kResultColumns) {
    const bool chinese = language_ == Language::Chinese;
    if (joints_ && column.name == kResultColumns[kErrorResult].name) {
      cells_.push_back({chinese ? kJointResult.caption : kJointResult.name});
    }
    cells_.push_back({chinese ? column.caption : column.name});
  }
  if (writer_.ForPeople()) {
    captions_.clear();
    for (const Cell& cell : cells_) captions_.push_back(WorkbookCaption(cell.text));
    for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] = {captions_[i]};
  }
  outer_.clear();
  Emit(cells_, RowStyle::Header);
}

void ListWriter::Line(std::span<const Cell> inputs, const Results& results) {
  std::copy(inputs.begin(), inputs.end(), NextInputs(inputs.size()).begin());
  Line(results);
}

void ListWriter::Line(const Results& results) {
  Cell* cell = cells_.data() + inputs_;
  for (std::size_t i = 0; i < kFirstQuantity; ++i) {
    const ResultColumn& column = kResultColumns[i];
    cell[i] = {ResultText(results, i), true, column.places};
  }
  const bool computed = results.kind != Kind::None && !results.fault;
  for (std::size_t i = 0; i < 3; ++i) {
    char* shown = shown_[i];
    const char* end =
        computed ? quantities::WriteHundredths(results.hundredths[i], separator_, shown) : shown;
    cell[kFirstQuantity + i] = {std::string_view(shown, end - shown), true,
                                kResultColumns[kFirstQuantity + i].places, plainNumbers_};
  }
  outer_.clear();
  if (computed && diameter_ >= 0) {
    const std::string_view diameter =
        static_cast<std::size_t>(diameter_) < inputs_ ? cells_[diameter_].text : std::string_view();
    const std::string_view dn = OuterDiameterOfField(diameter, nominal_, results.rule.series);
    if (!dn.empty()) {
      outer_ = dn;
    } else if (quantities::Number value = 0;
               KindUses(results.kind, Column::Diameter) &&
               quantities::ReadNumber(Trimmed(diameter), separator_, value) &&
               std::isfinite(static_cast<double>(value))) {
      outer_ = Trimmed(diameter);
    }
  }
  if (computed && kind_ >= 0 && static_cast<std::size_t>(kind_) < inputs_) {
    std::vector<std::string>& texts = kindTexts_[static_cast<std::size_t>(results.kind)];
    const std::string text(cells_[kind_].text);
    if (std::none_of(texts.begin(), texts.end(),
                     [&](const std::string& t) { return Folded(t) == Folded(text); }) &&
        texts.size() <= kMostCriteria) {
      texts.push_back(text);
    }
  }
  std::size_t error = kErrorResult;
  if (joints_) {
    cell[error++] = {results.fault ? std::string_view() : std::string_view(results.jointArea), true,
                     kJointResult.places, plainNumbers_};
  }
  if (!results.fault) {
    cell[error] = {};
  } else {
    error_ = ErrorText(results, language_);
    cell[error] = {error_};
  }
  // A too wide line's fields past the header go after the results, where
  // reading the file again finds them past its header's end as well.
  if (inputs_ > width_ && cells_.size() > 1) {
    std::rotate(cells_.begin() + static_cast<std::ptrdiff_t>(width_),
                cells_.begin() + static_cast<std::ptrdiff_t>(inputs_), cells_.end());
  }
  Emit(cells_, RowStyle::Body);
  lastLine_ = rows_;
}

void ListWriter::Totals(const KindTotals& totals, std::size_t kindColumn) {
  label_ = TotalsLabel(totals.kind, writer_.ForPeople() ? Language::Chinese : language_);
  cells_.assign(width_ + results_, Cell{});
  cells_[kindColumn] = {label_};
  for (std::size_t i = 0; i < 3; ++i) cells_[width_ + kFirstQuantity + i] = {totals.shown[i], true};
  const std::vector<std::string>& texts = kindTexts_[static_cast<std::size_t>(totals.kind)];
  if (writer_.ForPeople() && kind_ >= 0 && !totals.fault && !texts.empty() &&
      texts.size() <= kMostCriteria && lastLine_ > 1) {
    // A sum the spreadsheet keeps up to date: of the kind's lines, by the
    // texts they name their kind by, its value the exact total as shown.
    const std::string kinds = ColumnLetters(OutputColumn(kindColumn));
    const std::string last = std::to_string(lastLine_);
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string sums = ColumnLetters(OutputColumn(width_ + kFirstQuantity + i));
      std::string& formula = formulas_[i];
      formula = "=";
      for (std::size_t t = 0; t < texts.size(); ++t) {
        if (t > 0) formula += '+';
        formula += "SUMIF($" + kinds + "$2:$" + kinds + "$" + last + "," + Criterion(texts[t]) +
                   "," + sums + "$2:" + sums + "$" + last + ")";
      }
      Cell& cell = cells_[width_ + kFirstQuantity + i];
      cell = {formula, false, 2};
      cell.formula = true;
      cell.value = totals.shown[i];
    }
  }
  if (totals.fault) {
    error_ = FaultText(*totals.fault, language_);
    cells_.back() = {error_};
  }
  outer_.clear();
  Emit(cells_, RowStyle::Totals);
}

void WriteSummary(Writer& writer, const std::vector<SummaryRow>& rows) {
  WriteSummary(writer, [&] { return rows; });
}

void WriteSummary(Writer& writer, const std::function<std::vector<SummaryRow>()>& summary) {
  if (!writer.NewTable("汇总")) return;
  const std::vector<SummaryRow> rows = summary();
  std::vector<Cell> cells;
  for (const std::string_view caption : SummaryCaptions()) cells.push_back({caption});
  writer.Row(cells, RowStyle::Header);
  for (const SummaryRow& row : rows) {
    const std::array<std::string, kSummaryColumns> texts = SummaryCells(row);
    cells.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const bool sum = i >= kSummarySums;
      cells.push_back({texts[i], sum, sum ? 2 : -1});
    }
    cells[5] = {texts[5], true, 2};  // metres
    cells[6] = {texts[6], true, 0};  // pieces
    writer.Row(cells, RowStyle::Body);
  }
}

}  // namespace linelist
