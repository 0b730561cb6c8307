#pragma once

#include <cstdint>

// Peak resident memory of this process so far, in KiB; -1 where the system does not tell.
std::int64_t peak_resident_kib();
