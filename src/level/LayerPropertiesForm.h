#pragma once
// What the Layer properties dialog does with a layer, without the dialog:
// the layer's values as the fields show them, the enabling rules, and the
// checks and the store when the user leaves a layer (OK or another layer).
#include "level/TextureTypeTable.h"
#include "platform/Prompter.h"

#include <array>
#include <optional>
#include <string>

namespace tsl {

class LevelDocument;

enum class LayerField { Width, Height, SpeedX, SpeedY, AutoSpeedX, AutoSpeedY, Parameter1, Parameter2, Parameter3 };

// The contents of the dialog's controls.
struct LayerPropertyValues {
    std::string width, height;
    std::array<std::string, 4> speeds; // X, Y, auto X, auto Y, as floats
    bool tileWidth = false, tileHeight = false, limitVisibleRegion = false;
    bool textureMode = false;
    int textureType = 0;
    std::array<std::string, TextureTypeTable::ParameterCount> parameters;
    bool stars = false;
};

// Which controls the user may use for the values shown.
struct LayerPropertyEnabling {
    bool speeds = true;
    bool size = true;
    bool texture = false; // the type list and the parameter fields
    bool stars = false;   // the level file keeps the star field on the outermost layer only
    std::array<bool, TextureTypeTable::ParameterCount> parameterShown{};
};

// A check that failed: its message and the field that takes the focus.
struct LayerFieldError {
    std::string message;
    LayerField field;
    PromptIcon icon = PromptIcon::Stop; // the range messages; unreadable numbers get a warning
};

class LayerPropertiesForm {
public:
    LayerPropertiesForm(LevelDocument& document, const TextureTypeTable& textureTypes);

    // The layer's values as the controls show them; the form remembers them
    // to tell what the user changed.
    LayerPropertyValues show(int layer);
    int shownLayer() const { return shownLayer_; }

    LayerPropertyEnabling enabling(const LayerPropertyValues& values) const;
    // "Texture mode" was clicked (values.textureMode is the new state): a
    // texture layer is 8 x 8 tiles; turning the mode off brings back the
    // layer's own size.
    void textureModeToggled(LayerPropertyValues& values) const;

    // Checks the values and stores them into the layer shown. On a failed
    // check nothing is stored. A smaller size that would cut off tiles is
    // asked about first (No keeps the size, the other values are stored);
    // a resize is one undoable step. A stored value that differs from the
    // layer's marks the document modified.
    std::optional<LayerFieldError> save(const LayerPropertyValues& values);

    // The speed text of a 16.16 value and back.
    static std::string speedText(std::int32_t fixed);

private:
    LevelDocument& document_;
    const TextureTypeTable& textureTypes_;
    int shownLayer_ = 0;
    LayerPropertyValues shown_;
};

} // namespace tsl
