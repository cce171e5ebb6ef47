#pragma once
// The system's reason for a failed open, read or write, as the user reads it: in the
// interface language for the reasons a user acts on (no space, an input/output error,
// no permission, a read-only file system, a loop of links), the C library's text for
// the rest.
#include <string>

std::string SystemReason(int error);
