// The result of a finished run, told to the user in two message windows.
#pragma once

#include <cstddef>

namespace kordun {

// "All done!" in code page 1251.
extern const char AllDoneText[];

// Room for the longest report text with its NUL.
inline constexpr std::size_t ReportTextCapacity = 160;

// Writes the report on the current counters (code page 1251, CR LF breaks,
// NUL-terminated) into out, at least ReportTextCapacity bytes; returns its
// length.
std::size_t BuildReportText(char* out);

// Shows AllDoneText, then the report, each in a modal window; returns when
// both are closed. Reads the state, changes nothing.
void ShowFinalReport();

}  // namespace kordun
