// SPDX-License-Identifier: MIT
#pragma once
// Time on the monotonic clock, which a change of the wall clock cannot stretch or cut.

// Nanoseconds since an arbitrary fixed point.
long long MonotonicNanoseconds();
