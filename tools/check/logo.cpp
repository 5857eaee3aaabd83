// The logo: the member the program opens on a colour display, its head, and its
// codes decoded as the program decodes them.

#include "tools/check/checker.h"

#include "catalog/logocodes.h"
#include "tools/archive/logocodec.h"

#include <algorithm>

namespace km3::check {

namespace {

// Decodes the codes as the program does, into a buffer of the video memory's size.
void CheckLogoCodes(Checker& c, std::span<const uint8_t> member) {
    const std::string name(LogoMember);
    const size_t counted = member[0] | (member[1] << 8);
    const size_t codeBytes = counted == 0 ? 65536 : counted;
    std::vector<uint8_t> video(LogoFormat::VideoBytes);
    LogoDecoding decoding = DrawLogoCodes(member, static_cast<uint16_t>(counted), video);
    // The program goes on decoding with a count gone round; what it draws then is
    // not what the head meant.
    if (decoding.CountWrapped) {
        c.Lines.push_back(name + ": its count of code bytes ends inside a long run");
        return;
    }
    if (decoding.End == LogoEnd::MemberEnd) {
        c.Lines.push_back(name + ": its head counts " + std::to_string(codeBytes) +
                          " code bytes, but it holds " +
                          std::to_string(member.size() - LogoFormat::HeadSize) + ": the picture is cut");
        return;
    }
    if (decoding.Pixels / 8 > LogoFormat::PictureBytes)
        c.Lines.push_back(name + ": its codes draw " +
                          Counted(decoding.Pixels / 8 - LogoFormat::PictureBytes, "byte") +
                          " past the picture's last row");
    bool stoppedByRun = decoding.End == LogoEnd::RunStop;
    if (stoppedByRun && decoding.CodeBytes < codeBytes)
        c.Lines.push_back(name + ": a run ends the decoding in row " +
                          std::to_string(decoding.Pixels / LogoFormat::Width + 1) + " and leaves " +
                          Counted(codeBytes - decoding.CodeBytes, "code byte") + " unread");
    else if (!stoppedByRun && decoding.Pos < member.size())
        c.Lines.push_back(name + ": its head counts " + Counted(codeBytes, "code byte") + " and leaves " +
                          Counted(member.size() - decoding.Pos, "byte") + " after them unread");
}

}  // namespace

void CheckLogo(Checker& c) {
    if (!c.Directory)
        return;   // reported with the members
    auto member = MemberBytes(c, LogoMember, "the program stops at start-up on a colour display");
    const std::string name(LogoMember);
    if (!member || !FitsLoader(c, name, member->size()))
        return;
    if (member->size() < LogoFormat::HeadSize) {
        c.Lines.push_back(name + ": " + std::to_string(member->size()) + " bytes, too few for its head");
        return;
    }
    if (!HasLogoSignature(*member)) {
        c.Lines.push_back(name + ": its signature is not 04h CBh: the program leaves the screen dark");
        return;
    }
    CheckLogoCodes(c, *member);
    LogoPicture picture = DecodeLogo(*member);
    if (std::find(picture.begin(), picture.end(), 1) == picture.end())
        c.Lines.push_back(name + ": the picture is all dark");
}

}  // namespace km3::check
