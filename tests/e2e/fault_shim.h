// The fault shim (fault_shim.c) in a run's environment: its KELVO_FAULT_*
// variables then choose the I/O call that fails and how.
#pragma once

#include <string>

inline const std::string Shim = std::string("LD_PRELOAD=") + FAULT_SHIM;
