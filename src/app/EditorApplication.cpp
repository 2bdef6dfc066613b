#include "app/EditorApplication.h"

#include "app/MainWindow.h"
#include "app/AutosaveDriver.h"
#include "views/ParallaxView.h"
#include "commands/CommandIds.h"
#include "app/DocumentAdapter.h"
#include "app/FrameStatusBar.h"
#include "app/HelpBrowserWindow.h"
#include "app/HelpLauncher.h"
#include "app/QtPrompter.h"
#include "app/QtSettingsStore.h"
#include "app/QtText.h"
#include "app/PropertyCommands.h"
#include "app/ReplaceEventsCommand.h"
#include "app/PaletteDialogs.h"
#include "app/SelectEventCommand.h"
#include "app/StartupDialogs.h"
#include "app/TilesetChoice.h"
#include "app/TilesetOrganizerCommand.h"
#include "level/LevelDocument.h"
#include "level/LevelConvert.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/Files.h"
#include "platform/PathNames.h"
#include "platform/PrivateProfile.h"
#include "platform/Prompter.h"
#include "views/AnimTilesView.h"
#include "views/LayerView.h"
#include "views/TilesView.h"
#include "views/ViewResources.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QThread>

#include <algorithm>

namespace tsl {

namespace {


// The machine-wide settings, read only: a missing key or value counts as empty.
std::string readMachineHtmlHelp()
{
    const QSettings machine(QSettings::SystemScope, QStringLiteral("Kestrelworks"), QStringLiteral("Tessellate"));
    const QVariant value = machine.value(QStringLiteral("1.00/HTMLHelp"));
    return value.typeId() == QMetaType::QString ? fromQt(value.toString()) : std::string();
}

} // namespace

EditorApplication::EditorApplication(AppEnvironment environment) : env_(std::move(environment))
{
    idleTimer_.setInterval(kIdleIntervalMs);
    connect(&idleTimer_, &QTimer::timeout, this, &EditorApplication::idleTick);
}

EditorApplication::~EditorApplication()
{
    idleTimer_.stop();
    autosave_.reset(); // before the document it copies
    if (document_)
        document_->setListener(nullptr);
}

ScreenInfo EditorApplication::currentScreen() const
{
    if (env_.screen)
        return *env_.screen;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize size = screen->size();
    return {unsigned(size.width()), unsigned(size.height()), unsigned(screen->depth())};
}

std::optional<int> EditorApplication::initInstance(const std::optional<std::string>& levelPath)
{
    // A level named on the command line is the user's, relative to the folder
    // the user started in, not to the program folder made current below.
    const std::optional<std::string> level =
        levelPath ? std::optional(absolutePath(*levelPath, currentFolder())) : std::nullopt;

    // 1. The per-user settings (the recent-file list is read by the frame).
    if (!env_.settings) {
        ownSettings_ = std::make_unique<QtSettingsStore>();
        env_.settings = ownSettings_.get();
    }
    if (!env_.prompter) {
        ownPrompter_ = std::make_unique<QtPrompter>();
        env_.prompter = ownPrompter_.get();
    }
    if (!env_.clock) {
        ownClock_ = std::make_unique<SystemClock>();
        env_.clock = ownClock_.get();
    }
    programFolder_ = env_.programFolder.empty() ? tsl::programFolder() : env_.programFolder;
    configPath_ = programFolder_ + "QMP.ini";

    // 4. Display check.
    const ScreenInfo screen = currentScreen();
    if (!displayIsSufficient(screen)) {
        if (env_.displayDialog) {
            env_.displayDialog(screen);
        } else {
            DisplayDialog dialog(screen);
            dialog.exec();
        }
        return kExitDisplay;
    }

    // 5. Configuration check.
    switch (configFileState(configPath_)) {
    case ConfigState::Missing:
        env_.prompter->message(kConfigMissingText, PromptIcon::Stop);
        return kExitConfigMissing;
    case ConfigState::ReadOnly: {
        bool writable = false;
        if (env_.readOnlyDialog) {
            writable = env_.readOnlyDialog(configPath_);
        } else {
            ReadOnlyDialog dialog(configPath_, *env_.prompter);
            writable = dialog.exec() == QDialog::Accepted;
        }
        if (!writable)
            return kExitQuitNow;
        break;
    }
    case ConfigState::Present:
        break;
    }

    // 6. Folders.
    tilesFolder_ = programFolder_ + "Tiles/";
    QDir::setCurrent(toQt(programFolder_));

    // 7. Help mechanism.
    htmlHelp_ = env_.machineHtmlHelp.value_or(readMachineHtmlHelp()) == "Yes";
    help_ = std::make_unique<HelpLauncher>(programFolder_, htmlHelp_, *env_.prompter, env_.helpOpener);

    // 8. The tileset list; the search-and-replace profiles.
    tilesets_.load(configPath_, programFolder_);
    try {
        searchProfiles_.loadProfiles(PrivateProfile::fromFile(configPath_));
    } catch (const FileError&) {
        // An unreadable configuration holds no profiles.
    }

    // 9. Fonts.
    (void)ViewResources::get();

    // 10. The document, the frame and its views.
    document_ = std::make_unique<LevelDocument>(*env_.prompter, status_);
    // The tile cache is drawn at the screen's depth (16-bit screens get 16-bit strips).
    document_->tileCache.setScreenDepth(screen.bitsPerPixel <= 16 ? 16 : 32);
    adapter_ = std::make_unique<DocumentAdapter>(*document_);
    FrameServices services{*env_.prompter, *env_.settings, *help_, *env_.clock, programFolder_};
    services.fileChooser = env_.fileChooser;
    frame_ = std::make_unique<MainWindow>(services, *adapter_);
    frame_->parallaxView().setCamera(&parallaxCamera_);
    status_.target = &frame_->status();
    document_->setListener(frame_.get());
    tileTypeNames_ = TileTypeNames::read(configPath_);
    // One event table for the whole editor: the document's, which the save
    // checks read and which survives every new or opened level.
    document_->eventDefinitions.load(configPath_, *env_.prompter);
    document_->textureTypes.load(configPath_);
    frame_->tileTypeName = [this](int type) { return tileTypeNames_.name(type); };
    frame_->describeEvent = [this](std::uint32_t word) { return document_->eventDefinitions.describe(word); };
    frame_->onTilesetChosen = [this](int index, const std::string& text) {
        chooseTileset(*document_, tilesets_, index, text, *env_.prompter);
        refillTilesetChoices(); // also after a failed choice, which leaves the level as it was
    };
    tilesets_.setChangeListener([this] { refillTilesetChoices(); });
    frame_->onViewsRefreshed = [this] { refillTilesetChoices(); };
    refillTilesetChoices();
    frame_->setCommandHandler(cmd::EditUndo, [this] {
        document_->undo();
        frame_->updateTitle();
    });
    frame_->setCommandHandler(cmd::EditRedo, [this] {
        document_->redo();
        frame_->updateTitle();
    });
    frame_->setCommandHandler(cmd::ClearLayer, [this] {
        if (document_->clearLayer(frame_->currentLayer()))
            frame_->updateTitle();
    });
    frame_->setCommandHandler(cmd::SelectEvent, [this] {
        selectEventInLayerView(*frame_, *document_, configPath_, *env_.prompter);
    });
    frame_->setCommandHandler(cmd::LayerProperties,
                              [this] { editLayerProperties(*frame_, *document_, frame_->currentLayer()); });
    frame_->setCommandHandler(cmd::ReplaceEvents,
                              [this] { replaceEvents(*frame_, *document_, searchProfiles_, configPath_); });
    frame_->setCommandHandler(cmd::LevelProperties, [this] { editLevelProperties(*frame_, *document_); });
    for (int n = 1; n <= LayerCount; ++n)
        frame_->setCommandHandler(cmd::layerPropertiesOf(n),
                                  [this, n] { editLayerProperties(*frame_, *document_, n - 1); });
    frame_->setCommandHandler(cmd::TilesetOrganizer, [this] {
        runTilesetOrganizer({frame_.get(), tilesets_, *document_, programFolder_, tilesFolder_, *env_.prompter,
                             [this](const std::string& topic) { showHelp(topic); }, configPath_});
    });
    connectPaletteDialogs(*frame_, *document_, configPath_, *env_.prompter, tileTypeNames_);
    frame_->onSystemSettingsChanged = [this] {
        document_->tileCache.setScreenDepth(currentScreen().bitsPerPixel <= 16 ? 16 : 32);
        document_->tileCache.buildTileCache(document_->tileset, document_->status());
    };
    help_->setBuiltInViewer(builtInHelpViewer(frame_.get()));
    if (auto* qtPrompter = dynamic_cast<QtPrompter*>(env_.prompter))
        qtPrompter->setParent(frame_.get());

    // 11. The command line.
    if (level)
        openCommandLineLevel(*level);

    // 12, 13. Placement, drops (the frame accepts them), show.
    if (env_.showWindow) {
        frame_->showWithStoredPlacement();
        frame_->repaint();
    }
    startAutosave();
    offerRecovery();
    if (env_.startIdleTimer) {
        qApp->installEventFilter(this);
        idleTimer_.start();
    }
    return std::nullopt;
}

void EditorApplication::openCommandLineLevel(const std::string& path)
{
    const bool existed = fileExists(path);
    openLevelOrStartNew(*document_, path);
    if (existed && document_->pathName() == path)
        frame_->recentFiles().add(path);
    frame_->refreshAllViews();
    frame_->levelShown();
}

void EditorApplication::refillTilesetChoices()
{
    if (!frame_)
        return;
    TilesetChoices choices = tilesetChoices(tilesets_, document_->tileset.description,
                                            document_->tilesetMissing() ? document_->properties.tilesetName
                                                                        : std::string());
    frame_->setTilesetChoices(std::move(choices.entries), choices.selected);
}

bool EditorApplication::onIdle(int count)
{
    if (!frame_)
        return false;
    // Every change reaches the title through the views; one that came
    // another way still shows its mark within a frame.
    if (frame_->isWindowModified() != document_->isModified())
        frame_->updateTitle();
    const bool foreground = QGuiApplication::applicationState() == Qt::ApplicationActive;
    lastDecision_ = idleRules_.decide(frame_->isMinimized(), foreground);
    switch (lastDecision_) {
    case IdleRules::Decision::Stop:
        return false;
    case IdleRules::Decision::SleepAndSkip:
        QThread::msleep(IdleRules::kBackgroundSleepMs);
        return idleWorkLeft_;
    case IdleRules::Decision::Work:
        break;
    }
    bool workLeft = frame_->runViewsAutoScroll();
    frame_->tilesView().followBrush(); // the layer view's keys change the brush too
    workLeft = frame_->layerView().redrawAnimatedTiles() || workLeft;
    workLeft = frame_->animTilesView().redrawPreviews() || workLeft;
    if (count < 1 && count != -100)
        workLeft = true; // the parallax camera runs from the next call
    else
        workLeft = frame_->parallaxView().runCamera(count != -100) || workLeft;
    idleWorkLeft_ = workLeft;
    return workLeft;
}

void EditorApplication::idleTick()
{
    if (!onIdle(idleCount_++))
        idleTimer_.stop();
}

void EditorApplication::wakeIdle()
{
    idleWorkLeft_ = true;
    if (!idleTimer_.isActive())
        idleTimer_.start();
}

bool EditorApplication::eventFilter(QObject* watched, QEvent* event)
{
    // Everything that can start a glide, move the parallax camera, change the
    // brush or the level, or bring the window back comes as one of these.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
    case QEvent::ApplicationStateChange:
    case QEvent::WindowActivate:
        wakeIdle();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void EditorApplication::exitInstance()
{
    qApp->removeEventFilter(this);
    idleTimer_.stop();
    // A clean close: the user kept or dropped the changes, no copy is needed.
    if (autosave_)
        autosave_->autosaver().discardRecoveryFiles();
    // The search-and-replace profiles and the tileset list go back to the
    // configuration file.
    if (frame_) {
        try {
            PrivateProfile config = PrivateProfile::fromFile(configPath_);
            searchProfiles_.saveProfiles(config);
            config.saveTo(configPath_);
        } catch (const FileError& error) {
            env_.prompter->message("Could not save the search and replace profiles to \"" + configPath_ +
                                       "\"\nError: " + fileErrorReason(error.cause()),
                                   PromptIcon::Stop);
        }
        saveTilesetList(tilesets_, configPath_, *env_.prompter);
    }
    if (ownSettings_)
        ownSettings_->sync();
}

void EditorApplication::showHelp(const std::string& topic)
{
    if (help_)
        help_->help(topic);
}

} // namespace tsl
