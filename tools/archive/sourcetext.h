#pragma once
// The source form of a data file: UTF-8 text, one record per line, each
// character a code page 437 glyph, {N} for the byte N and {{ for "{". Parsing
// turns a source into the records' code page 437 bytes and fails with
// "FILE:LINE: ..." on anything the format cannot hold; formatting is the way
// back, used by the decode verb.

#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"   // FormatSourceLine

namespace km3 {

// Operations
// Records of a whole source, record n from line n; trailing blanks are dropped
// (the program drops them too). A line longer than 255 characters is kept whole
// and adds a warning "FILE:LINE: warning: ...".
std::vector<std::string> ParseSourceText(std::string_view text, std::string_view fileName,
                                         std::vector<std::string>& warnings);
// One line without its line end; trailing blanks kept.
std::string ParseSourceLine(std::string_view line, std::string_view fileName, int lineNo);

}
