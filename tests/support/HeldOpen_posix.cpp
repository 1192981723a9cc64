#include "support/HeldOpen.h"

namespace support {

// Nothing holds a file against being replaced here.
HeldOpen::HeldOpen(const std::string&) {}
HeldOpen::~HeldOpen() = default;

}  // namespace support
