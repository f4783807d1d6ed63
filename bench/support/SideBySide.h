#pragma once

#include <functional>

// Runs an operation and its baseline alternately, so that a machine whose load
// changes during the run slows both alike, and returns the ratio of their
// median wall times (operation / baseline).
double sideBySideRatio(const std::function<void()>& operation,
                       const std::function<void()>& baseline, int pairs = 7);
