#include "support/Tools.h"

namespace support {

ProcessResult PdfText(const std::filesystem::path& pdf) {
  return RunProgram("pdftotext", {"-enc", "UTF-8", pdf.string(), "-"});
}

ProcessResult ZipMember(const std::filesystem::path& zip, const std::string& member) {
  return RunProgram("unzip", {"-p", zip.string(), member});
}

}  // namespace support
