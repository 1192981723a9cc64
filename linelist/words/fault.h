#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "linelist/words/columns.h"

// What is wrong with a line or a file, as facts rather than a sentence: each
// front end words it in its own language (linelist/wording.h).
namespace linelist {

enum class Reason {
  // A line's field, in column.
  Empty,               // a required field left empty
  NotANumber,          // text is not a number
  InvalidOperation,    // a step of the formulas has no value
  Overflow,            // a step of the formulas goes beyond the extended range
  NotPositive,         // text is not a positive number
  NotZeroOrMore,       // text is not a number of 0 or more
  NotWholeZeroOrMore,  // text is not a whole number of 0 or more
  NotTracing,          // text is not single or wide
  NotNozzleItem,       // text is not an item like 500x200
  NotAngle,            // text is not 90 or 45
  NotEdition,          // text is not 2000 or 2015
  NotKind,             // text names no kind
  NotOfKind,           // text given in a column a line of kind has none of
  NotCoating,          // text is a part of a coating that cannot be read
  NotRustGrade,        // text is not St2, St3, Sa1, Sa2, Sa2½ or Sa3
  NotCoatingItem,      // text is not 刷油 or 防腐蚀
  NotLayered,          // layers given (text) for a line of kind, which has none
  NoDuctFormula,       // a duct by the 2000 edition, which prints no duct formula
  NotTracingPair,      // text is not one tracing diameter or two like 25+32
  NoWidePair,          // two tracing sizes more than 90 degrees apart (text wide)
  // A line as a whole (column kWholeLine).
  BadBytes,       // bytes that are not UTF-8
  TooManyFields,  // count fields, the header limit
  NotDnSize,      // text is not a DN size of the pipe series other
  // A totals row's sum, in a result column.
  TotalBeyondRange,
  // A file.
  NoHeader,        // no header line
  RepeatedColumn,  // the header names column twice
  MissingColumn,   // the header has no column (count 1: it reads as one column of ; or tabs)
  NotListDefault,  // a later line's text in property column differs from the first line's, other
  NotListValue,    // the same for a property that is no default (the project, the brackets)
  TooManyColumns,  // count columns, more than the limit a list may have
  NotBrackets,     // text in the brackets property is not a list of brackets
  NotSeries,       // text in the pipe series property is not metric or iso
  NotBoqStandard,  // text in the bill's standard property is not 2013 or 2024
  NotBoqUnit,      // text in the bill's pipe unit property is not m2 or m
  NotLayerBase,    // text in the layer base property is not norm or outer
  StrayQuote,      // malformed CSV: a quote inside a field or text after a closing quote
  UnendedQuote,    // malformed CSV: a quoted field never ends
  RecordTooLong,   // a record longer than limit bytes
  Other,           // text says it, as a library put it
};

struct Fault {
  Fault() = default;
  // The rest are filled in by the few reasons that need them.
  Fault(Reason why, std::string at = {}, std::string given = {})
      : reason(why), column(std::move(at)), text(std::move(given)) {}

  Reason reason = Reason::Other;
  // The column or property at fault by its own name ("length",
  // "default_edition", "anticorrosion_area_m2"), or kWholeLine.
  std::string column;
  std::string text;        // the text at fault, as given
  std::string other;       // NotListDefault: the first line's text
  Kind kind = Kind::None;  // NotOfKind: the line's kind
  long count = 0;
  long limit = 0;
};

// A fault raised rather than kept: what() is its English wording.
class FaultError : public std::runtime_error {
 public:
  explicit FaultError(Fault fault);
  const Fault& fault() const { return fault_; }

 private:
  Fault fault_;
};

// A header that cannot be read as a line list's: a required column is
// missing or one is named twice. The sheet offers to say which column is what.
class HeaderError : public FaultError {
 public:
  using FaultError::FaultError;
};

// A list that cannot be read at one of its lines (a malformed record, a
// property that differs further down, too many columns): the line and what
// is wrong, worded in English by what() and in any language from fault.
class ListError : public std::runtime_error {
 public:
  ListError(long line, Fault fault);
  ListError(long line, const std::string& what) : ListError(line, Fault{Reason::Other, {}, what}) {}
  long line;
  Fault fault;
};

}  // namespace linelist
