#include "linelist/file/read_failure.h"

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "linelist/file/input.h"
#include "linelist/file/writers.h"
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

std::string TroubleReason(platform::Trouble trouble, bool writing, const std::string& system) {
  switch (trouble) {
    case platform::Trouble::Missing:
      return writing ? "要保存到的文件夹不存在：请另选文件夹" : "文件不存在，或已被移动、改名";
    case platform::Trouble::InUse:
      return writing ? "文件正被其他程序（如 Excel）打开：请关闭后重试，或另存为"
                     : "文件正被其他程序（如 Excel）独占打开：请关闭后重试";
    case platform::Trouble::ReadOnly:
      return "文件为只读：请在文件属性中取消“只读”后重试，或另存为";
    case platform::Trouble::Denied:
      return writing ? "没有写入该文件或其所在文件夹的权限：请另存到自己的文件夹（如“文档”）"
                     : "没有读取该文件的权限";
    case platform::Trouble::ReservedName:
      return "这是 Windows 保留的设备名（如 "
             "CON、NUL、COM1），在任何文件夹、带任何后缀都不能用作文件名："
             "请换一个文件名";
    case platform::Trouble::DiskFull:
      return "磁盘空间不足：请腾出空间后重试，或另存到其他磁盘";
    case platform::Trouble::Other:
      break;
  }
  return system;
}

std::string WhyNotWritten(Language language) {
  try {
    throw;
  } catch (const WriteError& e) {
    if (language == Language::English) return e.what();
    return e.trouble == platform::Trouble::Other && !e.chinese.empty()
               ? e.chinese
               : TroubleReason(e.trouble, true, e.reason);
  } catch (const std::system_error& e) {
    if (language == Language::English) return e.what();
    return TroubleReason(platform::TroubleOfErrno(e.code().value()), true, e.code().message());
  } catch (const std::exception& e) {
    return e.what();
  }
}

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
    return {0, language == Language::English ? std::string(e.what())
                                             : TroubleReason(e.trouble, false, e.reason)};
  } catch (const WriteError&) {
    return {0, WhyNotWritten(language)};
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
