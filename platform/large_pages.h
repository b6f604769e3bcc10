#pragma once

#include <cstddef>

namespace platform {

// Asks the kernel to back the untouched memory [data, data + size) with large pages where
// it can. A buffer of many megabytes that is filled once (a downloaded page and its text)
// then costs a few page faults instead of thousands. Small buffers are left alone; a
// refusal changes nothing but speed.
void PreferLargePages(void* data, std::size_t size);

}  // namespace platform
