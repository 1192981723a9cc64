#include "support/FullDisk.h"

namespace support {

// Windows has no way for a process to fail its own writes.
FullDisk::FullDisk() = default;
FullDisk::~FullDisk() = default;

}  // namespace support
