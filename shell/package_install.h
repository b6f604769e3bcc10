#pragma once

#include <QString>
#include <cstdint>

// Shared state of the package install by drop and the package prompt.
namespace shell {

// The install text of the dropped package that waits for the user's answer: the
// package's path, "|", and the workflow name.
extern QString pendingzip;
// 1 while the waiting package is a dropped one (pendingzip), 0 for a store package (the
// store window holds its name). Both keep their values after the prompt closes.
extern int16_t pendingflag;

}  // namespace shell
