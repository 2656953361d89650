// What a run is expected to leave: the whole screen and the failure line.
#pragma once

#include <string>
#include <vector>

// The invocation name the failure report starts with: the path the test ran,
// or for kelvo.exe the name Wine hands over, Z:\...\kelvo.exe.
#ifndef KELVO_NAME
#define KELVO_NAME KELVO_PATH
#endif
const std::string Program = KELVO_NAME;

// The rows given, then blank rows down to the 25th.
inline std::vector<std::string> screen_of(std::vector<std::string> top)
{
    top.resize(25);
    return top;
}

inline std::string report(const std::string &message, int number)
{
    return Program + ": " + message + " (error #" + std::to_string(number) + ")\n";
}
