#include "linelist/file/read_failure.h"

#include <exception>
#include <stdexcept>

#include "linelist/file/input.h"
#include "linelist/words/fault.h"

namespace linelist {

namespace {

std::string NotAFileReason(const NotAFile& e, Language language) {
  if (language == Language::English) return e.what();  // names the file, as scripts expect
  switch (e.kind) {
    case platform::FileKind::Device:
      return "这是设备，不是文件";
    case platform::FileKind::Folder:
      return "这是文件夹，不是文件";
    default:
      return "这是管道或套接字，不是普通文件。请先将其内容保存为文件，再打开该文件";
  }
}

}  // namespace

ReadFailure WhyNotRead(Language language) {
  try {
    throw;
  } catch (const ListError& e) {
    return {e.line, FaultText(e.fault, language)};
  } catch (const FaultError& e) {
    return {0, FaultText(e.fault(), language)};
  } catch (const NotAFile& e) {
    return {0, NotAFileReason(e, language)};
  } catch (const ReadError& e) {
    return {0, language == Language::English ? std::string(e.what()) : e.reason};
  } catch (const std::exception& e) {
    return {0, e.what()};
  }
}

std::string CannotOpenText(std::string_view name, const ReadFailure& failure) {
  std::string text = "无法打开“";
  text += name;
  text += "”：";
  if (failure.line > 0) text += "第 " + std::to_string(failure.line) + " 行：";
  return text + failure.reason;
}

std::string NoticeReason(const Notice& notice, Language language) {
  // Brackets are the one notice: the summary goes on without them.
  return FaultText(notice.fault, language) + (language == Language::English
                                                  ? "; the summary lists each value on its own"
                                                  : "；汇总按各数值分别列出");
}

}  // namespace linelist
