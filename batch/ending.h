#pragma once

// The process's own arrangements for being ended early: a signal that ends
// the program removes the output file it was writing, then ends it as the
// signal would. A reader that goes away is a write error, not an ending.
namespace batch {

void RemoveOutputWhenEnded();

}  // namespace batch
