// What a run is expected to leave: the whole screen and the failure line.
#pragma once

#include <string>
#include <vector>

const std::string Program = KELVO_PATH;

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
