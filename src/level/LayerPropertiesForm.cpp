/*
 * Turns one layer's stored values into the texts and flags of the Layer properties fields, and
 * turns edited fields back into stored values. show() picks the layer and keeps a copy of what it
 * displayed in shownLayer_ and shown_; enabling(), textureModeToggled() and save() all act on that
 * layer, so show() must come first. save() parses every field in dialog order, then checks ranges,
 * and only then stores settings and size inside one edit step. It ends by calling show() again, so
 * the copy matches the new stored state.
 */
#include "level/LayerPropertiesForm.h"

#include "level/LevelDocument.h"
#include "platform/Prompter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tsl {

namespace {


// Texture mode forces this size in both directions, both in the fields and in the stored layer.
constexpr std::uint32_t TextureLayerSize = 8;
constexpr const char* SizeMessage = "Layer sizes must be between 1-by-1 and 1023-by-1023";
constexpr const char* SpeedMessage = "Speed values must be between -32767 and 32767";
constexpr const char* ParameterMessage = "The Red, Green and Blue fade values must be between 0 and 255";
constexpr const char* SignedParameterMessage = "Signed texture parameters must be between -128 and 127";
// Index 7, the outermost layer, is the only one whose star background is shown or stored.
constexpr int StarsLayer = LayerCount - 1;
constexpr const char* ShrinkQuestion =
    "Resizing this layer to a smaller size will lose tiles!\n\nDo you want to resize this layer?";

bool onlyBlanks(const char* end)
{
    // Only spaces and tabs may trail the number, so "12 " is accepted and "12a" is not.
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

// A whole number with optional blanks and sign; nothing else may follow.
std::optional<std::int32_t> parseInteger(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    // strtoll skips leading whitespace and takes a sign. errno is cleared first so that ERANGE
    // belongs to this call. "3000000000" parses but fails the int32 bounds.
    const long long value = std::strtoll(start, &end, 10);
    if (end == start || errno == ERANGE || !onlyBlanks(end) || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<float> parseNumber(const std::string& text)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // Overflow gives an infinite result, which isfinite rejects, as it does "inf" and "nan". Forms
    // such as "1e3" are accepted.
    const float value = std::strtof(start, &end);
    if (end == start || !onlyBlanks(end) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

LayerField speedField(std::size_t i)
{
    // Depends on SpeedX, SpeedY, AutoSpeedX and AutoSpeedY following each other in the enum, in
    // the same order as speedsOf(). For example, i = 2 gives AutoSpeedX.
    return static_cast<LayerField>(static_cast<int>(LayerField::SpeedX) + static_cast<int>(i));
}

LayerField parameterField(std::size_t i)
{
    return static_cast<LayerField>(static_cast<int>(LayerField::Parameter1) + static_cast<int>(i));
}

// Same order as LayerPropertyValues::speeds, so index i refers to the same speed in values, fields
// and layer.
std::array<std::int32_t*, 4> speedsOf(Layer& layer)
{
    return {&layer.speedX, &layer.speedY, &layer.autoSpeedX, &layer.autoSpeedY};
}

// Whether a non-empty tile lies outside the first width x height cells.
bool tilesOutside(const Layer& layer, std::uint32_t width, std::uint32_t height)
{
    // Rows that are kept are scanned from column `width` onward, and rows at or past `height` are
    // scanned whole. For a 10x5 layer cut to 8x5, only columns 8 and 9 of each row are checked.
    for (std::uint32_t y = 0; y < layer.height(); ++y)
        for (std::uint32_t x = y < height ? width : 0; x < layer.width(); ++x)
            if (layer.tile(x, y) != 0)
                return true;
    return false;
}

} // namespace

LayerPropertiesForm::LayerPropertiesForm(LevelDocument& document, const TextureTypeTable& textureTypes)
    : document_(document), textureTypes_(textureTypes)
{
}

std::string LayerPropertiesForm::speedText(std::int32_t fixed)
{
    // %g keeps six significant digits. 98304 shows as "1.5", but 116508 shows as "1.77777", which
    // multiplies back to 116507 after truncation.
    const float value = static_cast<float>(fixed) * (1.0f / 65536.0f);
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

LayerPropertyValues LayerPropertiesForm::show(int layerIndex)
{
    Layer& layer = document_.layer(layerIndex);
    LayerPropertyValues v;
    v.width = std::to_string(layer.width());
    v.height = std::to_string(layer.height());
    const auto speeds = speedsOf(layer);
    for (std::size_t i = 0; i < speeds.size(); ++i)
        v.speeds[i] = speedText(*speeds[i]);
    v.tileWidth = layer.tileWidth;
    v.tileHeight = layer.tileHeight;
    v.limitVisibleRegion = layer.limitVisibleRegion;
    v.textureMode = layer.textureMode;
    v.textureType = layer.textureType;
    for (std::size_t p = 0; p < v.parameters.size(); ++p) {
        const std::uint8_t stored = layer.textureParams[p];
        const bool isSigned = textureTypes_.parameterSigned(layer.textureType, int(p));
        // A signed parameter shows its byte as int8, so a stored 0xF0 appears as "-16".
        v.parameters[p] = std::to_string(isSigned ? int(static_cast<std::int8_t>(stored)) : int(stored));
    }
    v.stars = layer.starBackground && layerIndex == StarsLayer; // what a save keeps
    shownLayer_ = layerIndex;
    shown_ = v;
    return v;
}

LayerPropertyEnabling LayerPropertiesForm::enabling(const LayerPropertyValues& values) const
{
    LayerPropertyEnabling e;
    e.speeds = shownLayer_ != SpriteLayerIndex; // the sprite layer is the one the others move against
    e.size = !values.textureMode;
    e.texture = values.textureMode;
    e.stars = shownLayer_ == StarsLayer;
    for (std::size_t p = 0; p < e.parameterShown.size(); ++p)
        e.parameterShown[p] = !textureTypes_.parameterName(values.textureType, int(p)).empty();
    return e;
}

void LayerPropertiesForm::textureModeToggled(LayerPropertyValues& values) const
{
    const Layer& layer = document_.layer(shownLayer_);
    // Turning the mode off restores the layer's stored size, not whatever the user had typed
    // before.
    values.width = values.textureMode ? std::to_string(TextureLayerSize) : std::to_string(layer.width());
    values.height = values.textureMode ? std::to_string(TextureLayerSize) : std::to_string(layer.height());
}

std::optional<LayerFieldError> LayerPropertiesForm::save(const LayerPropertyValues& values)
{
    // 1. Read the fields in the order of the dialog.
    const auto width = parseInteger(values.width);
    // The first unreadable field in dialog order ends the check, with a warning icon and nothing
    // stored.
    if (!width)
        return LayerFieldError{"Please enter an integer.", LayerField::Width, PromptIcon::Warning};
    const auto height = parseInteger(values.height);
    if (!height)
        return LayerFieldError{"Please enter an integer.", LayerField::Height, PromptIcon::Warning};
    std::array<float, 4> speeds{};
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        const auto speed = parseNumber(values.speeds[i]);
        if (!speed)
            return LayerFieldError{"Please enter a number.", speedField(i), PromptIcon::Warning};
        speeds[i] = *speed;
    }
    std::array<std::int32_t, TextureTypeTable::ParameterCount> parameters{};
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        const auto parameter = parseInteger(values.parameters[p]);
        if (!parameter)
            return LayerFieldError{"Please enter an integer.", parameterField(p), PromptIcon::Warning};
        parameters[p] = *parameter;
    }

    // 2.-4. The ranges.
    auto sizeBad = [](std::int32_t size) { return size < 1 || size > static_cast<std::int32_t>(MaxLayerSize); };
    // When both sizes are out of range, the focus goes to width.
    if (sizeBad(*width) || sizeBad(*height))
        return LayerFieldError{SizeMessage, sizeBad(*width) ? LayerField::Width : LayerField::Height};
    for (std::size_t i = 0; i < speeds.size(); ++i)
        if (std::abs(std::trunc(speeds[i])) > 32767.0f)
            return LayerFieldError{SpeedMessage, speedField(i)};
    // A parameter named with a leading '-' is a signed byte; the others are
    // unsigned. A parameter the type does not have keeps its low byte.
    std::optional<LayerFieldError> badParameter;
    // A later failing parameter replaces an earlier one, so the last bad field takes the focus.
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        if (textureTypes_.parameterName(values.textureType, int(p)).empty())
            continue;
        const bool isSigned = textureTypes_.parameterSigned(values.textureType, int(p));
        const std::int32_t lowest = isSigned ? -128 : 0;
        // Unsigned parameters allow 0..255 and signed ones -128..127.
        if (parameters[p] < lowest || parameters[p] > lowest + 255)
            badParameter = LayerFieldError{isSigned ? SignedParameterMessage : ParameterMessage, parameterField(p)};
    }
    if (badParameter)
        return badParameter;

    // 5. Store. A speed field the user did not touch keeps the stored value:
    // its six-digit text would not always give back the same 16.16 number.
    Layer& layer = document_.layer(shownLayer_);
    // OK is one undo step: the settings and the size together.
    LevelDocument::EditStep step(document_, "Layer Properties");
    // Snapshot of the settings before any store; it is recorded for undo only if something
    // changes.
    const LayerSettings before = layer.settings();
    bool changed = false;
    // Compares before assigning, so `changed` is true when any field differs from what was stored.
    auto store = [&changed](auto& field, auto value) {
        changed |= field != value;
        field = value;
    };
    store(layer.tileWidth, values.tileWidth);
    store(layer.tileHeight, values.tileHeight);
    store(layer.limitVisibleRegion, values.limitVisibleRegion);
    const auto stored = speedsOf(layer);
    for (std::size_t i = 0; i < speeds.size(); ++i)
        if (values.speeds[i] != shown_.speeds[i])
            store(*stored[i], static_cast<std::int32_t>(static_cast<double>(speeds[i]) * 65536.0));
    store(layer.textureMode, values.textureMode);
    store(layer.textureType, static_cast<std::uint8_t>(values.textureType));
    for (std::size_t p = 0; p < parameters.size(); ++p)
        store(layer.textureParams[p], static_cast<std::uint8_t>(parameters[p] & 0xFF));
    // A ticked star box on any layer other than 7 stores false.
    store(layer.starBackground, values.stars && shownLayer_ == StarsLayer);
    if (changed) {
        document_.recordLayerSettings(shownLayer_, before);
        document_.setModified(true);
    }

    // 6., 7. The size.
    const std::uint32_t newWidth = values.textureMode ? TextureLayerSize : std::uint32_t(*width);
    const std::uint32_t newHeight = values.textureMode ? TextureLayerSize : std::uint32_t(*height);
    if (newWidth != layer.width() || newHeight != layer.height()) {
        // Events of the sprite layer are not looked at: only tiles are asked about.
        const bool shrinks = newWidth < layer.width() || newHeight < layer.height();
        // The question is asked only when the layer shrinks and a non-empty tile would be cut off.
        // Answering No skips the resize, but the settings stored above stay.
        if (!shrinks || !tilesOutside(layer, newWidth, newHeight) ||
            document_.prompter().ask(ShrinkQuestion, PromptButtons::YesNo, PromptIcon::Question) ==
                PromptAnswer::Yes)
            document_.resizeLayer(shownLayer_, newWidth, newHeight);
    }
    show(shownLayer_); // what is stored now is what the user sees unchanged
    return std::nullopt;
}

} // namespace tsl
