#pragma once
// The level and layer fields a TMX map carries as custom properties, listed
// once for the exporter and the importer: each calls `visit(name, field)`
// for every field, so a field added here travels both ways.
#include "level/Layer.h"
#include "level/LevelProperties.h"

#include <string>

namespace tsl::tmx {

// Properties of the map. `Properties` and `Frame` are LevelProperties and
// FrameMirror, const or not.
template <class Properties, class Frame, class Visitor>
void visitLevelFields(Properties& p, Frame& frame, Visitor&& visit)
{
    visit("b1Filename", p.b1Filename);
    visit("tileset", p.tilesetName);
    visit("startPos", p.startPosition);
    visit("nextLevel", p.nextLevel);
    visit("waterHeight", p.waterHeight);
    visit("musicFile", p.musicFile);
    for (int i = 0; i < HelpStringCount; ++i)
        visit("helpString" + std::to_string(i), p.helpStrings[i]);
    visit("hideInList", p.hideInList);
    visit("multiplayer", p.multiplayer);
    visit("splitScreen", p.splitScreen);
    visit("ambientMin", p.ambientMin);
    visit("ambientStart", p.ambientStart);
    visit("currentLayer", frame.currentLayer);
    visit("scrollX", frame.scrollX);
    visit("scrollY", frame.scrollY);
}

// The most characters a level file stores for a text field of the map.
inline std::size_t levelTextLimit(const std::string& name)
{
    return name.starts_with("helpString") ? HelpStringSize : LevelTextFieldSize;
}

// Properties of a tile layer besides its size and cells. The speeds also
// give the parallax factors, but the property keeps their exact 16.16 value.
template <class LayerType, class Visitor>
void visitLayerFields(LayerType& layer, Visitor&& visit)
{
    visit("tileWidth", layer.tileWidth);
    visit("tileHeight", layer.tileHeight);
    visit("limitVisibleRegion", layer.limitVisibleRegion);
    visit("depth", layer.depth);
    visit("speedX", layer.speedX);
    visit("speedY", layer.speedY);
    visit("autoSpeedX", layer.autoSpeedX);
    visit("autoSpeedY", layer.autoSpeedY);
    visit("textureMode", layer.textureMode);
    visit("textureType", layer.textureType);
    visit("textureParam1", layer.textureParams[0]);
    visit("textureParam2", layer.textureParams[1]);
    visit("textureParam3", layer.textureParams[2]);
    visit("starBackground", layer.starBackground);
    visit("spare1", layer.spare1);
    visit("spare2", layer.spare2);
}

// Property names outside the tables above.
constexpr const char* LayerIndexProperty = "layerIndex";
constexpr const char* PasswordHashProperty = "passwordHash";
constexpr const char* TileTypeProperty = "tileType";
constexpr const char* TileEventProperty = "tileEvent";

// The animated tile's own fields, on its tile of the tileset; "frames" holds
// the exact frame words (Tiled's animation cannot show a mirrored frame).
template <class Anim, class Visitor>
void visitAnimTileFields(Anim& anim, Visitor&& visit)
{
    visit("wait", anim.wait);
    visit("randomAdder", anim.randomAdder);
    visit("pingPongWait", anim.pingPongWait);
    visit("pingPong", anim.pingPong);
    visit("speed", anim.speed);
}
constexpr const char* AnimFramesProperty = "frames";

// An event object's fields besides its parameters (one int property each,
// named as the event's definition names them).
constexpr const char* EventIdProperty = "event";
constexpr const char* DifficultyProperty = "difficulty";
constexpr const char* IlluminateProperty = "illuminate";
constexpr const char* GeneratesProperty = "generates"; // the generator's event, by name
// Bits of the word that no parameter of the definition covers.
constexpr const char* OtherBitsProperty = "otherBits";

} // namespace tsl::tmx
