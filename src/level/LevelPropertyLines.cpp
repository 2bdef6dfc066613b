/*
 * Builds the label/value pairs that the level dump prints. levelPropertyLines lists the password,
 * the text and flag properties, the help strings and then a fixed block of lines for each layer.
 * animTileLines gives the lines of one animated tile. Values pass through small formatters, so
 * text is quoted and escaped, flags read yes or no, and pairs read "a x b".
 */
#include "level/LevelPropertyLines.h"

#include "level/LevelCellText.h"
#include "level/LevelDocument.h"
#include "platform/Latin1Text.h"

#include <cstdio>

namespace tsl {

namespace {

// The Latin-1 text is converted to UTF-8 before escaping. Backslashes are escaped too, so a stored
// backslash followed by n stays distinct from a real line break. A help string holding a"b becomes
// "a\"b".
std::string quotedText(const std::string& latin1)
{
    std::string out = "\"";
    for (char c : latin1ToUtf8(latin1)) {
        // One property, one line: line breaks in help strings are written out.
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string yesNo(bool value)
{
    return value ? "yes" : "no";
}

std::string pairText(const std::string& a, const std::string& b)
{
    return a + " x " + b;
}

// The hash, not just "set": a new password is a change too.
std::string passwordText(PasswordHash hash)
{
    if (hash == NoPassword)
        return "none";
    char text[32];
    // %06X pads to at least six hex digits, so a hash of 0x1A2B prints as "set (hash 001A2B)".
    std::snprintf(text, sizeof text, "set (hash %06X)", unsigned(hash));
    return text;
}

} // namespace

std::vector<PropertyLine> levelPropertyLines(const LevelDocument& doc)
{
    const LevelProperties& p = doc.properties;
    // The order of these lines is fixed, so the same properties give the same text. A split-screen
    // value other than 0 or 1 is printed as its number.
    std::vector<PropertyLine> lines = {
        {"password", passwordText(doc.passwordHash())},
        {"tileset", quotedText(p.tilesetName)},
        {"b1 file name", quotedText(p.b1Filename)},
        {"start position", quotedText(p.startPosition)},
        {"next level", quotedText(p.nextLevel)},
        {"water height", quotedText(p.waterHeight)},
        {"music file", quotedText(p.musicFile)},
        {"hide in list", yesNo(p.hideInList)},
        {"multiplayer", yesNo(p.multiplayer)},
        {"split screen", p.splitScreen == 0 ? "horizontal" : p.splitScreen == 1 ? "vertical"
                                                                                : std::to_string(p.splitScreen)},
        {"ambient lighting minimum", std::to_string(p.ambientMin)},
        {"ambient lighting start", std::to_string(p.ambientStart)},
    };
    // Help strings are numbered from 0, while layers and animated tiles are numbered from 1.
    for (int i = 0; i < HelpStringCount; ++i)
        lines.push_back({"help string " + std::to_string(i), quotedText(p.helpStrings[std::size_t(i)])});
    for (int i = 0; i < LayerCount; ++i) {
        const Layer& l = doc.layer(i);
        const std::string name = "layer " + std::to_string(i + 1) + " ";
        lines.push_back({name + "size", pairText(std::to_string(l.width()), std::to_string(l.height()))});
        lines.push_back({name + "speed", pairText(fixedPointText(l.speedX), fixedPointText(l.speedY))});
        lines.push_back({name + "automatic speed", pairText(fixedPointText(l.autoSpeedX), fixedPointText(l.autoSpeedY))});
        // The repeats pair is tile width, then tile height, e.g. "yes x no".
        lines.push_back({name + "repeats", pairText(yesNo(l.tileWidth), yesNo(l.tileHeight))});
        lines.push_back({name + "limit visible region", yesNo(l.limitVisibleRegion)});
        lines.push_back({name + "texture mode", yesNo(l.textureMode)});
        lines.push_back({name + "texture", std::to_string(l.textureType) + " (" + std::to_string(l.textureParams[0])
                                               + ", " + std::to_string(l.textureParams[1]) + ", "
                                               + std::to_string(l.textureParams[2]) + ")"});
        // The file keeps the stars flag of the backmost layer only.
        if (i == LayerCount - 1)
            lines.push_back({name + "stars background", yesNo(l.starBackground)});
        lines.push_back({name + "depth", std::to_string(l.depth)});
        lines.push_back({name + "spare values", std::to_string(l.spare1) + ", " + std::to_string(l.spare2)});
    }
    return lines;
}

// slot is 0-based and is shown plus one, so slot 0 prints as "animated tile 1".
std::vector<PropertyLine> animTileLines(const AnimTile& anim, int slot)
{
    const std::string name = "animated tile " + std::to_string(slot + 1) + " ";
    std::string frames;
    // Frames are joined with single spaces. A tile with no frames reads "none".
    for (int f = 0; f < anim.frameCount(); ++f)
        frames += (f ? " " : "") + tileWordText(anim.frame(f));
    return {
        {name + "frames", frames.empty() ? "none" : frames},
        {name + "speed", std::to_string(anim.speed)},
        {name + "wait", std::to_string(anim.wait)},
        {name + "ping-pong", yesNo(anim.pingPong)},
        {name + "ping-pong wait", std::to_string(anim.pingPongWait)},
        {name + "random adder", std::to_string(anim.randomAdder)},
    };
}

} // namespace tsl
