// The failure switches of the test builds, read from the environment while the program starts.
#pragma once

#include <cstdlib>

// Calls `arm` with the number in the environment variable `name` when it is set, and says whether
// it was. Meant for the initialiser of a namespace-scope constant, which runs before main: the
// countdowns it arms are constant-initialised, so they are ready for it.
inline bool armFromEnvironment(const char* name, void (*arm)(long)) {
    const char* text = std::getenv(name);
    if (text == nullptr) return false;
    arm(std::strtol(text, nullptr, 10));
    return true;
}
