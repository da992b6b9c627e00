#pragma once
// The run-time error number for a failed operation's errno.

// 101 disk write error, 150 write-protected, 152 not ready, 160 write fault,
// 161 read fault, 162 anything else. reading picks 161 over 160 for I/O errors.
int ErrorNumberFor(int errnoValue, bool reading);
