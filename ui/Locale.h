#pragma once

// The user's number style, read once by the windows. The libraries below take
// the separator as an argument and never read the process's locale.
namespace tarvalin {

// The decimal separator of the user's locale; '.' where it has none.
char DecimalSeparator();

}  // namespace tarvalin
