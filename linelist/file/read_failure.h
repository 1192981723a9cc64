#pragma once

#include <string>
#include <string_view>

#include "linelist/file/list_file.h"
#include "linelist/words/wording.h"
#include "platform/platform.h"

// Why a list could not be read, worded once for every front end.
namespace linelist {

struct ReadFailure {
  long line = 0;       // the line at fault; 0 for the file as a whole
  std::string reason;  // without the file's name
};

// From the exception being handled (call it inside a catch block): a
// ListError's line and fault, a FaultError's fault, a name that is no file,
// a file the system cannot read, or any other exception's own text.
ReadFailure WhyNotRead(Language language);

// Why a file could not be written, from the exception being handled (call it
// inside a catch block): in Chinese what it comes down to and what to do,
// without the file's name ("文件为只读：…"); in English the exception's own
// text, which names the file.
std::string WhyNotWritten(Language language);

// What a failure the system reported comes down to, in Chinese, with the way
// out; the system's own reason where it says more than a kind would.
std::string TroubleReason(platform::Trouble trouble, bool writing, const std::string& system);

// How the window program and its command line say it, in Chinese:
// "无法打开“name”：第 3 行：reason", or without the line for the whole file.
std::string CannotOpenText(std::string_view name, const ReadFailure& failure);

// What a list read all the same holds that is worth a word (a Notice), and
// what was made of it, without the line: "汇总分档：“x”不是汇总分档（…）；汇总按各数值分别列出".
std::string NoticeReason(const Notice& notice, Language language);

}  // namespace linelist
