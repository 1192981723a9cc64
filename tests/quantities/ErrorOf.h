#pragma once

#include <string>

#include "quantities/quantities.h"

// The message a call raises, or "(no error)".
template <typename Call>
std::string ErrorOf(Call&& call) {
  try {
    call();
  } catch (const quantities::Error& e) {
    return e.what();
  }
  return "(no error)";
}
