#pragma once
// The command ids of the main menu, the keys and the context menus. The
// numbers are the editor's established ids: tests and the level document
// refer to commands by them.
namespace tsl::cmd {

constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FileMru1 = 57616; // .. FileMru1 + 3
constexpr int SaveToBb1 = 32958;
constexpr int AppExit = 57665;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int AutosaveInterval = 33001; // Edit > Autosave Every...
constexpr int LevelProperties = 32926;
constexpr int HelpContents = 32957;
constexpr int HelpIndex = 57670; // F1
constexpr int AppAbout = 57664;
constexpr int ShowEvents = 32819;
constexpr int ShowMask = 32854;
constexpr int Zoom12 = 32916;
constexpr int Zoom25 = 32915;
constexpr int Zoom50 = 32914;
constexpr int Zoom100 = 32911;
constexpr int ReplaceEvents = 32924;
constexpr int ClearLayer = 32917;
constexpr int OverlayNone = 32923;
constexpr int OverlayEvents = 32855;
constexpr int OverlayType = 32922;
constexpr int LayerProperties = 32773;
constexpr int TilesetOrganizer = 1118;
constexpr int OrganizerRefresh = 32774; // F5, served inside the organizer
constexpr int LevelPassword = 32963;
// The layer view's context menu entries that the view serves itself.
constexpr int SelectEvent = 32960;
constexpr int GrabEvent = 32961;
constexpr int PasteEvent = 32962;
// The tiles view's context menu entries (done by the E key; shown disabled).
constexpr int TilesSetEvent = 32964;
constexpr int TilesGrabEvent = 32965;
constexpr int TilesPutEvent = 32966;

// Select layer n (1..8): 32787 for layer 1, 32780..32786 for layers 2..8.
constexpr int selectLayer(int n) { return n == 1 ? 32787 : 32780 + (n - 2); }
// Layer properties of layer n (1..8): 32808..32815.
constexpr int layerPropertiesOf(int n) { return 32808 + (n - 1); }
// The layer (1..8) of a select-layer or layer-properties command, or 0.
constexpr int layerOfSelect(int id)
{
    return id == 32787 ? 1 : (id >= 32780 && id <= 32786 ? id - 32780 + 2 : 0);
}
constexpr int layerOfProperties(int id) { return id >= 32808 && id <= 32815 ? id - 32808 + 1 : 0; }

} // namespace tsl::cmd
