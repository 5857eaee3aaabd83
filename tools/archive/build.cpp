// The build verb: the sources of a folder word-coded into an archive.

#include "tools/archive/verbs.h"

#include "platform/cp437.h"
#include "platform/outfile.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/verbsupport.h"
#include "tools/archive/wordcoder.h"
#include "tools/km3tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

namespace km3 {

namespace {

namespace fs = std::filesystem;

// Data files first, by their number, then the logo, then the rest by name.
bool ComesBefore(const std::string& a, const std::string& b) {
    // The file number, 100 and 101 share one scale: data file 3 gets rank 3, the logo 100 and a
    // stranger 101, so the order holds only while file numbers stay below 100.
    auto rank = [](const std::string& name) {
        int fileNo = DataFileNoOf(name);
        return fileNo != 0 ? fileNo : name == LogoMember ? 100 : 101;
    };
    int rankA = rank(a);
    int rankB = rank(b);
    // Equal ranks fall back on the names, and equal names give false both ways, the strict order
    // that std::sort needs.
    return rankA != rankB ? rankA < rankB : a < b;
}

// The share of part in whole to one decimal, so 4000 of 16000 gives "25.0%"; whole must not be 0.
std::string Percent(size_t part, size_t whole) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%",
                  100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// "MESSAGES.PRO      67 records     784 bytes", one line per member built.
void WriteMemberLine(std::ostream& out, const std::string& name, const std::string& what, size_t size,
                     const std::string& tail = "") {
    out << Padded(name, 14) << Padded(what, 13) << PaddedLeft(std::to_string(size), 8) << " bytes" << tail
        << "\n";
}

std::string Counted(size_t count, std::string_view what) {
    return PaddedLeft(std::to_string(count), 5) + " " + std::string(what);
}

// Where each member comes from; a name given twice is refused.
void ClaimName(std::map<std::string, std::string>& claimed, const std::string& name,
               const std::string& from) {
    CheckMemberName(name, from);
    // emplace leaves an entry that is already there as it was, so at->second still holds the first
    // source when the message names it.
    auto [at, added] = claimed.emplace(name, from);
    if (!added)
        ToolFail(from + ": member " + name + " comes from " + at->second + " already");
}

}   // namespace

// Sorts the files of srcDir by their endings into texts, raw members and the logo picture. The
// endings are compared with case, so NOTES.TXT is passed over, and without a warning, like every
// other ending not tested below. Subfolders are not entered.
CatalogSources ReadCatalogSources(const std::string& srcDir, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(srcDir, error))
        ToolFail(QuotedPath(srcDir) + ": not a directory");
    std::vector<fs::path> paths;
    for (const auto& item : fs::directory_iterator(srcDir, error)) {
        // An error code of its own keeps a failed look at one item from spoiling error, which is
        // tested after the loop; such an item counts as no regular file and is left out.
        std::error_code itemError;
        // Editors leave lock and swap files beginning with a dot.
        if (item.is_regular_file(itemError) && item.path().filename().string().front() != '.')
            paths.push_back(item.path());
    }
    if (error)
        ToolFail(QuotedPath(srcDir) + ": cannot read the directory: " + error.message());
    // A directory is listed in no fixed order; sorting makes the messages, and which of two
    // clashing files is reported, the same on each run.
    std::sort(paths.begin(), paths.end());

    CatalogSources sources;
    for (const auto& path : paths) {
        std::string fileName = path.filename().string();
        std::string file = path.string();
        std::string shown = QuotedPath(file);   // for messages
        if (fileName.ends_with(".txt")) {
            auto bytes = ReadWholeFile(file);
            // Only the last four characters go, so messages.pro.txt keeps its inner ending and
            // gives the name of the member MESSAGES.PRO.
            sources.Texts.push_back({UpperName(fileName.substr(0, fileName.size() - 4)), shown,
                                     std::string(bytes.begin(), bytes.end())});
        } else if (fileName.ends_with(".bin")) {
            sources.Raws.push_back(
                {UpperName(fileName.substr(0, fileName.size() - 4)), shown, ReadWholeFile(file)});
        } else if (fileName == "Kelmarn.pbm" || fileName == "Kelmarn.png") {
            // With both pictures present the sorted order brings Kelmarn.pbm first, so Kelmarn.png
            // is the one refused.
            if (sources.Logo)
                ToolFail(shown + ": a second logo picture beside " + sources.LogoFileName + "; keep one of them");
            auto bytes = ReadWholeFile(file);
            sources.Logo = fileName.ends_with(".pbm") ? ReadPbm(bytes, shown) : ReadPng(bytes, shown);
            sources.LogoFileName = shown;
        } else if (fileName.ends_with(".pbm") || fileName.ends_with(".png")) {
            Warn(err, shown + ": warning: passed over: the logo's picture must be named Kelmarn.pbm or Kelmarn.png");
        }
    }
    return sources;
}

// Makes the members in stages: claim every name, parse the texts, code them all together, then add
// the dictionary, the logo and the raw files, and sort at the end. The lines on out therefore
// appear in the order of making, which can differ from the order in the archive.
std::vector<MemberFile> MakeCatalogMembers(const CatalogSources& sources, std::ostream& out,
                                           std::ostream& err) {
    std::map<std::string, std::string> claimed;
    std::string dictionaryName(DictionaryMember);
    std::string logoName(LogoMember);
    // Points into sources.Raws, which stays unchanged for the whole call.
    const RawSource* rawDictionary = nullptr;
    for (const auto& text : sources.Texts) {
        ClaimName(claimed, text.MemberName, text.FileName);
        if (text.MemberName == dictionaryName)
            ToolFail(text.FileName + ": " + dictionaryName +
                     " is the dictionary, which the build makes from all the texts");
        if (text.MemberName == logoName)
            ToolFail(text.FileName + ": " + logoName + " is the logo; give its picture as Kelmarn.pbm or Kelmarn.png");
    }
    // A raw file, unlike a text, may take the name of the dictionary or of the logo: the first is
    // noted here, the second clashes with a picture in the claim below or stands in for it.
    for (const auto& raw : sources.Raws) {
        ClaimName(claimed, raw.MemberName, raw.FileName);
        if (raw.MemberName == dictionaryName)
            rawDictionary = &raw;
    }
    if (sources.Logo)
        ClaimName(claimed, logoName, sources.LogoFileName);

    std::vector<const TextSource*> texts;
    for (const auto& text : sources.Texts)
        texts.push_back(&text);
    // Sorts pointers only, leaving sources as it is. From here on index i means the same text in
    // texts, files and coded.Files, so none of them may be reordered before the members are
    // packed.
    std::sort(texts.begin(), texts.end(), [](const TextSource* a, const TextSource* b) {
        return ComesBefore(a->MemberName, b->MemberName);
    });

    std::vector<TextFile> files;
    for (const TextSource* text : texts) {
        if (DataFileNoOf(text->MemberName) == 0)
            Warn(err, text->FileName + ": warning: " + text->MemberName +
                          " is none of the program's data files; it is stored but never read");
        std::vector<std::string> warnings;
        files.push_back({text->FileName, ParseSourceText(text->Text, text->FileName, warnings)});
        for (const auto& warning : warnings)
            Warn(err, warning);
    }
    // All texts are coded in one call because they share one word list, coded.Words; none can be
    // packed until the last has been parsed.
    CodedCatalog coded = EncodeTexts(files);

    std::vector<MemberFile> members;
    for (size_t i = 0; i < texts.size(); ++i) {
        members.push_back({texts[i]->MemberName, PackDataFile(coded.Files[i], texts[i]->FileName)});
        WriteMemberLine(out, texts[i]->MemberName, Counted(coded.Files[i].size(), "records"),
                        members.back().Data.size());
        // Only a warning: every record has already been packed into the member, including those
        // over the limit.
        if (DataFileNoOf(texts[i]->MemberName) == DataFile::DeviceTable && coded.Files[i].size() > Limit::DeviceLines)
            Warn(err, texts[i]->FileName + ": warning: " + std::to_string(coded.Files[i].size()) +
                          " records; the program keeps only the first " + std::to_string(Limit::DeviceLines) +
                          " device lines");
    }
    // The text members stay coded against coded.Words even though that list is dropped here, so a
    // raw dictionary must agree with it for the texts to read right. The raw file itself is added
    // with the other raw files below.
    if (rawDictionary) {
        Warn(err,
             rawDictionary->FileName + ": warning: stored in place of the dictionary built from the texts");
    } else {
        members.push_back({dictionaryName, PackDictionary(coded.Words)});
        WriteMemberLine(out, dictionaryName, Counted(coded.Words.size(), "words"),
                        members.back().Data.size());
    }
    if (sources.Logo) {
        members.push_back({logoName, CompressLogo(*sources.Logo)});
        size_t size = members.back().Data.size();
        WriteMemberLine(out, logoName, "logo", size,
                        ", " + Percent(size, LogoFormat::PictureBytes) + " of the raw picture's " +
                            std::to_string(LogoFormat::PictureBytes));
    } else if (!claimed.count(logoName)) {
        Warn(err, "warning: no Kelmarn.pbm or Kelmarn.png: the archive gets no logo member, and the program stops at "
                  "start-up on a colour display");
    }
    // Raw data goes in byte for byte, with no check of its form, even under a data file's name.
    for (const auto& raw : sources.Raws) {
        members.push_back({raw.MemberName, raw.Data});
        WriteMemberLine(out, raw.MemberName, "copied", raw.Data.size());
    }
    // Moves the dictionary, the logo and the raw files, appended by kind, to their places among
    // the texts. PackArchive gets the members in this order.
    std::stable_sort(members.begin(), members.end(),
                     [](const MemberFile& a, const MemberFile& b) { return ComesBefore(a.Name, b.Name); });
    return members;
}

// Lists the data files that neither a text nor a raw file supplies, parted by commas; an empty
// result means the set is complete. The dictionary always counts as given, since the build makes
// it when no raw one is there.
std::string MissingDataFiles(const CatalogSources& sources) {
    std::string missing;
    // File numbers count from 1 and LastLoaded is included, so slot 0 of DataFileNames is not used
    // here.
    for (int fileNo = 1; fileNo <= DataFile::LastLoaded; ++fileNo) {
        std::string name = UpperName(DataFileNames[fileNo]);
        bool given = fileNo == DataFile::Dictionary ||
                     std::any_of(sources.Texts.begin(), sources.Texts.end(),
                                 [&](const TextSource& text) { return text.MemberName == name; }) ||
                     std::any_of(sources.Raws.begin(), sources.Raws.end(),
                                 [&](const RawSource& raw) { return raw.MemberName == name; });
        if (!given)
            missing += (missing.empty() ? "" : ", ") + std::string(DataFileNames[fileNo]);
    }
    return missing;
}

// Runs the whole build: read the sources, refuse what cannot succeed, make and pack the members,
// and write last. A failure at any step before the write leaves an existing file at outPath as it
// was.
void BuildCatalog(const std::string& srcDir, const std::string& outPath, std::ostream& out,
                  std::ostream& err) {
    CatalogSources sources = ReadCatalogSources(srcDir, err);
    // Mended: an archive without every data file only ever stops the program at
    // start-up; it is refused, and nothing is written.
    std::string missing = MissingDataFiles(sources);
    if (!missing.empty())
        ToolFail(QuotedPath(srcDir) + ": no source for " + missing +
                 "; the program stops at start-up without them, so nothing is written");
    // An output that can never be written is refused before the work; writing it
    // refuses it again should it have changed meanwhile.
    std::string reason;
    // An empty result is the sign of failure, and reason then holds the cause.
    if (OutputTarget(outPath, reason).empty())
        ToolFail(QuotedPath(outPath) + ": cannot write: " + reason);
    std::vector<MemberFile> members = MakeCatalogMembers(sources, out, err);
    std::vector<uint8_t> archive = PackArchive(ArchiveHeaderText, members);

    WriteWholeFile(outPath, archive);
    out << QuotedPath(outPath) << ": " << members.size() << " members, " << archive.size() << " bytes\n";
}

}   // namespace km3
