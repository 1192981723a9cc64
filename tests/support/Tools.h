#pragma once

#include <filesystem>
#include <string>

#include "support/Process.h"

// The host's tools that read back what the programs wrote: poppler's
// pdftotext and unzip.
namespace support {

// Whether they can be run here: not from a Windows test under Wine, which
// starts a Linux program without waiting for it or passing it its output.
bool HostToolsRun();

// A PDF's text in UTF-8, in out.
ProcessResult PdfText(const std::filesystem::path& pdf);
// One member of a zip archive (a part of a workbook), in out.
ProcessResult ZipMember(const std::filesystem::path& zip, const std::string& member);

}  // namespace support
