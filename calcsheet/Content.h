#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "calcsheet/Source.h"
#include "linelist/lines/summary.h"

// What the calculation sheet says, block by block, made as the pages need it:
// the list is never held as one text, so a list of any length costs the
// memory of one line's block.
namespace calcsheet {

enum class Style {
  Title,        // the sheet's title, centred
  Centred,      // the date and the list's rule under it
  Heading,      // a section's heading
  LineHeading,  // "12. 管道 P-101"
  Text,         // lead in bold, then the text
  Error,        // the same in red
  Step,         // a formula: its caption in the left column, the formula beside it
  HeaderRow,    // a table's header row
  Row,          // a table row
  TotalRow,     // a table's totals row, in bold
  Signature,    // 编制 / 审核 / 日期, each with a line to sign on
};

struct Paragraph {
  Paragraph(Style style = Style::Text, QString lead = {}, QString text = {}, QStringList cells = {})
      : style(style), lead(std::move(lead)), text(std::move(text)), cells(std::move(cells)) {}

  Style style;
  QString lead;       // Text and Error: the bold lead; Step: the caption
  QString text;       // the rest
  QStringList cells;  // a table row's or the signature's cells
  // A table's column widths as parts of the page's width; the first
  // `leftCells` cells are aligned left, the rest right.
  std::span<const double> columns;
  int leftCells = 1;
  // A table row whose cells are broken into lines within their columns
  // (at line ends too), the row as tall as its tallest cell.
  bool wrapCells = false;
  bool ruleAbove = false;  // a thin rule above the row, between a table's items
};

// Paragraphs kept on one page where they fit (a line: its heading, inputs,
// formulas and results), or flowing from page to page (a long list), with
// at least the first two together so that no heading ends a page.
struct Block {
  std::vector<Paragraph> paragraphs;
  bool together = true;
  bool newPage = false;  // starts a page of its own, as the sheet after its cover does
};

// Walks the sheet from the cover to the signatures: the cover (where the
// list names it), the title, the summary
// per kind and edition, the summary grouped for pricing, the bill of
// quantities with its norm quantities, every line with its formulas and
// the bill's items it feeds, the lines that could not be computed with their reasons, and the
// block to sign.
class Content {
 public:
  // The sheet of a document, or of a source that must outlive it.
  Content(const linelist::Document& document, const QDate& date);
  Content(const Source& source, const QDate& date);

  enum class Stage { Cover, Front, Summary, Grouped, Bill, Lines, Failed, Signature, End };
  // Where the walk stands: Resume takes it up again there, so that a page
  // is laid out again from the block it starts in.
  struct Place {
    Stage stage = Stage::Cover;
    std::size_t row = 0;
    std::size_t group = 0;
    bool listingFailed = false;
    std::size_t item = 0;
  };
  // Told each block with the place it was made from; false stops the walk
  // after that block.
  using Emit = std::function<bool(const Place& before, const Block& block)>;

  // The blocks from where the walk stands to the end, to give; false when
  // give stopped it, to be taken up again after that block. The lines are
  // walked in one pass of the source each time (the lines, then those
  // that failed), so a file is read once for each.
  bool Walk(const Emit& give);
  // The next block into block; false after the last.
  bool Next(Block& block);
  // The part of the list's lines walked so far, 0 to 1.
  double Walked() const;

  // "<project> 工程量计算书", or "工程量计算书".
  static QString Title(const linelist::Document& document);
  // The date the sheet carries: the one typed for the list, or the day it is made.
  static QString Dated(const linelist::Document& document, const QDate& date);

  Place Where() const { return {stage_, row_, group_, listingFailed_, item_}; }
  void Resume(const Place& place);

 private:
  // The next block of the stages before the lines and after them; false,
  // with the stage moved on, at the lines and at the end.
  bool Step(Block& block);
  // The cover page with the project, who made and checked the list, the date
  // and the 编制说明; false for a list that names none of them.
  bool Cover(Block& block) const;
  QString Dated() const { return Dated(list_, date_); }
  void Front(Block& block) const;
  void Summary(Block& block) const;
  // The summary a pricing program takes, grouped by kind, edition, diameter
  // and thickness; false when no line was computed. A long one comes as
  // its heading and then one block a group, laid out as one flowing block
  // would be, so that its paragraphs are never all held at once.
  bool Grouped(Block& block);
  // The bill (表-08) after the summaries, under its edition: its heading
  // with the first item, then one block an item with its norm quantities;
  // false after the last item, or at once for a list that feeds none.
  bool BillItem(Block& block);
  // "计入 031208002001 管道绝热 0.25 m³": the bill's items a line feeds.
  void Feeds(const SheetLine& line, Block& block) const;
  // A line that could not be computed, with its reason, the first under
  // the list's heading; false for a computed line.
  bool Failed(const SheetLine& line, Block& block);
  // False for a line of empty fields, which the sheet leaves out.
  bool Line(const SheetLine& line, Block& block) const;

  std::unique_ptr<Source> owned_;  // a document's
  const Source& source_;
  const linelist::Document& list_;
  QDate date_;
  Stage stage_ = Stage::Cover;
  std::size_t row_ = 0;
  // While a long grouped summary is walked: where it stands, the next group's number.
  std::optional<linelist::Summary::Walk> groups_;
  std::size_t group_ = 0;
  bool listingFailed_ = false;
  std::size_t item_ = 0;  // the next of the bill's rows
};

}  // namespace calcsheet
