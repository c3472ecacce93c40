// Keeps the standard descriptors 0, 1 and 2 from being reused by the files a run opens.
#pragma once

namespace toolchain {

// A closed standard descriptor gets a placeholder open in the wrong direction, so that the run's
// own files never land on it and every use of it still fails as a closed one does.
void reserve_standard_descriptors();

}  // namespace toolchain
