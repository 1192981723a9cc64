#pragma once

#include <span>
#include <string>
#include <vector>

#include "linelist/lines/compute.h"

namespace linelist {

// One formula of a line, written out for a reviewer to check by hand.
struct Step {
  std::string caption;  // what it gives, e.g. "防腐面积"
  std::string formula;  // e.g. "S1 = π × L × d = π × 10 m × 0.1 m = 3.14 m²"
};

// A computed line with its formulas: the numbers substituted are the very
// numbers Compute used, and each result is the text Compute shows.
struct Derivation {
  Results results;
  std::vector<Step> steps;  // none for a line with an error or of empty fields
};

// A head factor as the sheet writes it wherever it is used: this program's
// 1.6 says that it is the program's own and that the norm has 1.5.
std::string HeadFactorText(quantities::Number headFactor, char decimalSeparator);

// Lines that leave their edition or head factor empty follow defaults.
Derivation Derive(const Layout& layout, std::span<const std::string> fields, char decimalSeparator,
                  const Rule& defaults = {});
Derivation Derive(const Layout& layout, std::span<const std::string_view> fields,
                  char decimalSeparator, const Rule& defaults = {});

}  // namespace linelist
