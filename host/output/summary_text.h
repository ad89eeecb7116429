// The run's figures as demon prints them at the end of a headless run.
#pragma once

#include <string>

#include "host/session/run_summary.h"

namespace demon {

std::string SummaryText(const RunSummary& summary);

}  // namespace demon
