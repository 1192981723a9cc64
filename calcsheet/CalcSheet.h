#pragma once

#include <QDate>
#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace linelist {
class Document;
}

// The calculation sheet (计算书) of a line list: for every line its inputs,
// each formula with the line's numbers, the results as shown and its errors;
// the totals per kind at the end. Title, date and page numbers on every page.
namespace calcsheet {

// The sheet's text, as the pages carry it (HTML for a QTextDocument).
QString SheetHtml(const linelist::Document& document, const QDate& date);

// Lays the sheet out on A4 pages of the device and paints them.
void Paint(const linelist::Document& document, const QDate& date, QPagedPaintDevice& device);

// Writes the sheet as a PDF with its fonts embedded, whole or not at all.
// Throws as linelist::WriteWhole when the file cannot be written.
void WritePdf(const linelist::Document& document, const QDate& date, const QString& path);

// The sheet on the printer the user chose, as a job named after the list.
void Print(const linelist::Document& document, QPrinter& printer);

}  // namespace calcsheet
