#pragma once

#include <string>

#include "linelist/words/fault.h"
#include "quantities/quantities.h"

// How each front end words a fault: English for tarvalin-batch (its scripts
// may match the words) and Chinese for the windows and a Chinese locale.
namespace linelist {

enum class Language { English, Chinese };

// What is wrong, without the column: "'1o' is not a valid floating point value".
std::string Wording(const Fault& fault, Language language);
// The column or property at fault as the language names it: "length",
// "长度(m)"; "(line)" or "整行" for the line as a whole; empty for a file's fault.
std::string ColumnWording(const Fault& fault, Language language);
// Both: "length: 'x' is not …", "长度(m)：“x”不是…", or only the wording
// where the fault has no column.
std::string FaultText(const Fault& fault, Language language);
// A number's error as a fault in column.
Fault FaultOf(const quantities::Error& error, std::string column);

}  // namespace linelist
