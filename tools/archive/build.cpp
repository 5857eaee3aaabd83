#include "tools/archive/verbs.h"

#include "tools/km3tool.h"
#include "platform/cp437.h"
#include "platform/outfile.h"
#include "tools/archive/sourcetext.h"
#include "tools/archive/wordcoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>

namespace km3 {

namespace {

namespace fs = std::filesystem;

void Warn(std::ostream& err, std::string_view text) {
    err << "km3tool: " << text << "\n";
}

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Data files first, by their number, then the logo, then the rest by name.
bool ComesBefore(const std::string& a, const std::string& b) {
    auto rank = [](const std::string& name) {
        int fileNo = DataFileNoOf(name);
        return fileNo != 0 ? fileNo : name == LogoMember ? 100 : 101;
    };
    int rankA = rank(a);
    int rankB = rank(b);
    return rankA != rankB ? rankA < rankB : a < b;
}

std::string Padded(std::string text, size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string PaddedLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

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
    auto [at, added] = claimed.emplace(name, from);
    if (!added)
        ToolFail(from + ": member " + name + " comes from " + at->second + " already");
}

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& data) {
    return {data.data(), data.size()};
}

}   // namespace

CatalogSources ReadCatalogSources(const std::string& srcDir, std::ostream& err) {
    std::error_code error;
    if (!fs::is_directory(srcDir, error))
        ToolFail(QuotedPath(srcDir) + ": not a directory");
    std::vector<fs::path> paths;
    for (const auto& item : fs::directory_iterator(srcDir, error)) {
        std::error_code itemError;
        // Editors leave lock and swap files beginning with a dot.
        if (item.is_regular_file(itemError) && item.path().filename().string().front() != '.')
            paths.push_back(item.path());
    }
    if (error)
        ToolFail(QuotedPath(srcDir) + ": cannot read the directory: " + error.message());
    std::sort(paths.begin(), paths.end());

    CatalogSources sources;
    for (const auto& path : paths) {
        std::string fileName = path.filename().string();
        std::string file = path.string();
        std::string shown = QuotedPath(file);   // for messages
        if (EndsWith(fileName, ".txt")) {
            auto bytes = ReadWholeFile(file);
            sources.Texts.push_back({UpperName(fileName.substr(0, fileName.size() - 4)), shown,
                                     std::string(bytes.begin(), bytes.end())});
        } else if (EndsWith(fileName, ".bin")) {
            sources.Raws.push_back(
                {UpperName(fileName.substr(0, fileName.size() - 4)), shown, ReadWholeFile(file)});
        } else if (fileName == "Kelmarn.pbm" || fileName == "Kelmarn.png") {
            if (sources.Logo)
                ToolFail(shown + ": a second logo picture beside " + sources.LogoFileName + "; keep one of them");
            auto bytes = ReadWholeFile(file);
            sources.Logo = EndsWith(fileName, ".pbm") ? ReadPbm(Bytes(bytes), shown) : ReadPng(Bytes(bytes), shown);
            sources.LogoFileName = shown;
        } else if (EndsWith(fileName, ".pbm") || EndsWith(fileName, ".png")) {
            Warn(err, shown + ": warning: passed over: the logo's picture must be named Kelmarn.pbm or Kelmarn.png");
        }
    }
    return sources;
}

std::vector<MemberFile> MakeCatalogMembers(const CatalogSources& sources, std::ostream& out,
                                           std::ostream& err) {
    std::map<std::string, std::string> claimed;
    std::string dictionaryName(DictionaryMember);
    std::string logoName(LogoMember);
    const RawSource* rawDictionary = nullptr;
    for (const auto& text : sources.Texts) {
        ClaimName(claimed, text.MemberName, text.FileName);
        if (text.MemberName == dictionaryName)
            ToolFail(text.FileName + ": " + dictionaryName +
                     " is the dictionary, which the build makes from all the texts");
        if (text.MemberName == logoName)
            ToolFail(text.FileName + ": " + logoName + " is the logo; give its picture as Kelmarn.pbm or Kelmarn.png");
    }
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
    CodedCatalog coded = EncodeTexts(files);

    std::vector<MemberFile> members;
    for (size_t i = 0; i < texts.size(); ++i) {
        members.push_back({texts[i]->MemberName, PackDataFile(coded.Files[i], texts[i]->FileName)});
        WriteMemberLine(out, texts[i]->MemberName, Counted(coded.Files[i].size(), "records"),
                        members.back().Data.size());
        if (DataFileNoOf(texts[i]->MemberName) == DataFile::DeviceTable && coded.Files[i].size() > Limit::DeviceLines)
            Warn(err, texts[i]->FileName + ": warning: " + std::to_string(coded.Files[i].size()) +
                          " records; the program keeps only the first " + std::to_string(Limit::DeviceLines) +
                          " device lines");
    }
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
                        ", " + Percent(size, RawLogoSize) + " of the raw picture's " +
                            std::to_string(RawLogoSize));
    } else if (!claimed.count(logoName)) {
        Warn(err, "warning: no Kelmarn.pbm or Kelmarn.png: the archive gets no logo member, and the program stops at "
                  "start-up on a colour display");
    }
    for (const auto& raw : sources.Raws) {
        members.push_back({raw.MemberName, raw.Data});
        WriteMemberLine(out, raw.MemberName, "copied", raw.Data.size());
    }
    std::stable_sort(members.begin(), members.end(),
                     [](const MemberFile& a, const MemberFile& b) { return ComesBefore(a.Name, b.Name); });
    return members;
}

std::string MissingDataFiles(const CatalogSources& sources) {
    std::string missing;
    for (int fileNo = 1; fileNo <= LoadedDataFiles; ++fileNo) {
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
    if (OutputTarget(outPath, reason).empty())
        ToolFail(QuotedPath(outPath) + ": cannot write: " + reason);
    std::vector<MemberFile> members = MakeCatalogMembers(sources, out, err);
    std::vector<uint8_t> archive = PackArchive(ArchiveHeaderText, members);

    WriteWholeFile(outPath, Bytes(archive));
    out << QuotedPath(outPath) << ": " << members.size() << " members, " << archive.size() << " bytes\n";
}

void ListArchive(const std::string& archivePath, std::ostream& out) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(Bytes(archive), QuotedPath(archivePath));
    out << QuotedPath(archivePath) << ": " << directory.Entries.size() << " members; header " << directory.HeaderSize
        << " bytes, directory " << directory.DirectorySize << " bytes, " << archive.size()
        << " bytes in all\n";
    out << "  No.  Name              Size    Offset\n";
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const ArchiveEntry& entry = directory.Entries[i];
        out << PaddedLeft(std::to_string(i + 1), 5) << "  " << Padded(FormatSourceLine(entry.Name), 13)
            << PaddedLeft(std::to_string(entry.Size), 9) << PaddedLeft(std::to_string(entry.Start), 10)
            << "\n";
    }
}

void ExtractArchive(const std::string& archivePath, const std::string& dir, std::ostream& out,
                    std::ostream& err) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(Bytes(archive), QuotedPath(archivePath));
    CreateDirectory(dir);
    std::map<std::string, size_t> written;
    for (size_t i = 0; i < directory.Entries.size(); ++i) {
        const ArchiveEntry& entry = directory.Entries[i];
        std::string which =
            QuotedPath(archivePath) + ": member " + std::to_string(i + 1) + " (" + QuotedBytes(entry.Name) + ")";
        if (entry.Name.empty() || entry.Name == "." || entry.Name == ".." ||
            entry.Name.find_first_of(std::string("/\0", 2)) != std::string::npos) {
            Warn(err, which + ": warning: passed over: its name cannot be a file name");
            continue;
        }
        auto [at, added] = written.emplace(entry.Name, i + 1);
        if (!added)
            Warn(err,
                 which + ": warning: replaces member " + std::to_string(at->second) + " of the same name");
        WriteWholeFile((fs::path(dir) / entry.Name).string(), MemberData(Bytes(archive), entry),
                       QuotedPath(dir) + "/" + QuotedBytes(entry.Name));
    }
    out << QuotedPath(dir) << ": " << written.size() << " files written\n";
}

std::vector<std::string> DecodeMemberRecords(std::span<const uint8_t> archive, std::string_view archiveName,
                                             std::string_view memberName) {
    std::string archiveText(archiveName);
    ArchiveDirectory directory = ReadArchiveDirectory(archive, archiveName);
    int memberNo = FindMember(directory, memberName);
    if (memberNo == 0)
        ToolFail(archiveText + ": no member " + QuotedUtf8(UpperName(memberName)));
    const ArchiveEntry& entry = directory.Entries[static_cast<size_t>(memberNo - 1)];
    std::string name = UpperName(entry.Name);
    if (name == DictionaryMember)
        ToolFail(archiveText + ": " + name + " is the dictionary, not a data file");
    if (name == LogoMember)
        ToolFail(archiveText + ": " + name + " is the logo, not a data file; km3tool logo shows it");
    int dictionaryNo = FindMember(directory, DictionaryMember);
    if (dictionaryNo == 0)
        ToolFail(archiveText + ": no dictionary " + std::string(DictionaryMember) + " to decode with");
    std::vector<std::string> words =
        UnpackDictionary(MemberData(archive, directory.Entries[static_cast<size_t>(dictionaryNo - 1)]),
                         archiveText + ": " + std::string(DictionaryMember));
    std::string label = archiveText + ": " + QuotedBytes(entry.Name);
    std::vector<RecordCodes> records = UnpackDataFile(MemberData(archive, entry), label);
    std::vector<std::string> texts;
    for (size_t r = 0; r < records.size(); ++r)
        texts.push_back(ExpandCodes(records[r], words, label, static_cast<int>(r) + 1));
    return texts;
}

void DecodeMember(const std::string& archivePath, std::string_view memberName, std::ostream& out) {
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    for (const auto& text : DecodeMemberRecords(Bytes(archive), QuotedPath(archivePath), memberName))
        out << FormatSourceLine(text) << "\n";
}

void ExtractLogo(const std::string& archivePath, const std::string& picturePath, std::ostream& out,
                 std::ostream& err) {
    std::string shown = QuotedPath(archivePath);
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(Bytes(archive), shown);
    int memberNo = FindMember(directory, LogoMember);
    if (memberNo == 0)
        ToolFail(shown + ": no member " + std::string(LogoMember));
    auto member = MemberData(Bytes(archive), directory.Entries[static_cast<size_t>(memberNo - 1)]);
    if (member.size() >= 4 && (member[2] != 0x04 || member[3] != 0xCB))
        Warn(err, shown + ": warning: the logo's signature is not 04h CBh; the program leaves the "
                                "screen dark");
    LogoPicture picture = DecodeLogo(member);
    std::string lowerPath = picturePath;
    std::transform(lowerPath.begin(), lowerPath.end(), lowerPath.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    WriteWholeFile(picturePath, Bytes(EndsWith(lowerPath, ".pbm") ? WritePbm(picture) : WritePng(picture)));
    out << QuotedPath(picturePath) << ": " << LogoWidth << " x " << LogoHeight << " pixels from " << member.size()
        << " bytes of " << LogoMember << "\n";
}

}   // namespace km3
