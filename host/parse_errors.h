// The option parser's (CLI11's) errors in demon's words and language: CLI11
// words its own messages in English only, so each kind of mistake is
// recognised and said again from the catalog.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace demon {

// The message for a parse error; where is the command whose options were
// being read (for the suggestion of a mistyped option's right name).
std::string ParseErrorText(const CLI::ParseError& error, const CLI::App& where);

}  // namespace demon
