#pragma once
// The archive verbs of km3tool: build an archive from a source directory, and list,
// extract, decode and show the logo of an archive, each in a file of its own here
// (build.cpp, list.cpp, ...). Results go to out, warnings ("km3tool: ...: warning:
// ...") to err; a fault fails with a ToolFailure.

#include "tools/archive/archivefile.h"
#include "tools/archive/logocodec.h"

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

// Records
struct TextSource {
    std::string MemberName;   // upper-cased data-file name, e.g. MESSAGES.PRO
    std::string FileName;     // for messages, e.g. catalog/Messages.Pro.txt
    std::string Text;         // UTF-8 source text
};

struct RawSource {
    std::string MemberName;
    std::string FileName;
    std::vector<uint8_t> Data;   // stored unchanged
};

struct CatalogSources {
    std::vector<TextSource> Texts;
    std::vector<RawSource> Raws;
    std::optional<LogoPicture> Logo;
    std::string LogoFileName;
};

// Operations
// Every *.txt, *.bin and Kelmarn.pbm of srcDir; other files are passed over.
CatalogSources ReadCatalogSources(const std::string& srcDir, std::ostream& err);
// The members in archive order: data files by data-file number, KELMARN.BIG,
// then the rest by name. Writes a line per member to out.
std::vector<MemberFile> MakeCatalogMembers(const CatalogSources& sources, std::ostream& out,
                                           std::ostream& err);
// The data files 1 to 26 that no source gives, by name, ", " between them; empty
// when the program finds all it loads at start-up (the build makes the dictionary).
std::string MissingDataFiles(const CatalogSources& sources);
// Writes outPath only when everything succeeded, by renaming a finished temporary;
// refuses sources that lack a data file.
void BuildCatalog(const std::string& srcDir, const std::string& outPath, std::ostream& out,
                  std::ostream& err);

void ListArchive(const std::string& archivePath, std::ostream& out);
void ExtractArchive(const std::string& archivePath, const std::string& dir, std::ostream& out,
                    std::ostream& err);
// The records of a data file, code page 437 bytes, expanded with the archive's PT3.BIG.
std::vector<std::string> DecodeMemberRecords(std::span<const uint8_t> archive, std::string_view archiveName,
                                             std::string_view memberName);
void DecodeMember(const std::string& archivePath, std::string_view memberName, std::ostream& out);
void ExtractLogo(const std::string& archivePath, const std::string& pbmPath, std::ostream& out,
                 std::ostream& err);

}
