// The logo verb: the archive's start-up picture decoded as the program draws it,
// written as a PNG or PBM file.

#include "tools/archive/verbs.h"

#include "platform/cp437.h"
#include "tools/archive/verbsupport.h"
#include "tools/km3tool.h"

#include <algorithm>
#include <cctype>

namespace km3 {

// Finds the logo member, decodes it and writes it in the format that the ending of picturePath
// chooses.
void ExtractLogo(const std::string& archivePath, const std::string& picturePath, std::ostream& out,
                 std::ostream& err) {
    std::string shown = QuotedPath(archivePath);
    std::vector<uint8_t> archive = ReadWholeFile(archivePath);
    ArchiveDirectory directory = ReadArchiveDirectory(archive, shown);
    int memberNo = FindMember(directory, LogoMember);
    if (memberNo == 0)
        ToolFail(shown + ": no member " + std::string(LogoMember));
    auto member = MemberData(archive, directory.Entries[static_cast<size_t>(memberNo - 1)]);
    // The size is tested first because the signature lies within the head; a shorter member gets
    // no warning here, as DecodeLogo fails on it. A wrong signature only warns, and a dark picture
    // is still written.
    if (member.size() >= LogoFormat::HeadSize && !HasLogoSignature(member))
        Warn(err, shown + ": warning: the logo's signature is not 04h CBh; the program leaves the "
                                "screen dark");
    LogoPicture picture = DecodeLogo(member);
    // The lowered copy serves only the test of the ending, so LOGO.PBM is written as PBM under its
    // own spelling; any ending but .pbm gives a PNG.
    std::string lowerPath = picturePath;
    std::transform(lowerPath.begin(), lowerPath.end(), lowerPath.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    WriteWholeFile(picturePath, lowerPath.ends_with(".pbm") ? WritePbm(picture) : WritePng(picture));
    out << QuotedPath(picturePath) << ": " << LogoFormat::Width << " x " << LogoFormat::Height << " pixels from " << member.size()
        << " bytes of " << LogoMember << "\n";
}

}   // namespace km3
