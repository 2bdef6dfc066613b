/*
 * A top-level help window: a Back/Forward button row above a QTextBrowser. The browser's history
 * signals enable and disable the buttons, and each change of source retitles the window.
 * builtInHelpViewer keeps a single such window behind a closure that every call shares. It makes
 * that window again whenever the widget that should own it has changed.
 */
#include "app/HelpBrowserWindow.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace tsl {

// With Qt::Window the widget is a separate top-level window even though it has a parent.
HelpBrowserWindow::HelpBrowserWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setObjectName(QStringLiteral("helpBrowser"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    back_ = new QToolButton(this);
    back_->setText(QStringLiteral("Back"));
    back_->setShortcut(QKeySequence::Back);
    forward_ = new QToolButton(this);
    forward_->setText(QStringLiteral("Forward"));
    forward_->setShortcut(QKeySequence::Forward);
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addStretch(1);
    layout->addLayout(bar);
    browser_ = new QTextBrowser(this);
    // Pages link to each other by relative names; those open here. Links to
    // the web go to the desktop, which may have something for them.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_, 1);
    // Both buttons start disabled. The backwardAvailable and forwardAvailable connections below
    // enable them once the browser has history in that direction.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
    // Each new page retitles the window with its own document title, or with kTitle when the page
    // has none.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QString::fromLatin1(kTitle) : title);
    });
    resize(700, 600);
}

void HelpBrowserWindow::showPage(const std::string& path)
{
    // QFile::decodeName turns the path's bytes back into a QString. A file URL lets the browser
    // resolve the page's relative links against its folder.
    browser_->setSource(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
    show();
    raise();
    activateWindow();
}

std::function<bool(const std::string& path)> builtInHelpViewer(QWidget* owner)
{
    // The QPointer lives in a shared_ptr, so every copy of the returned function sees the same
    // window. The QPointer turns null once Qt deletes the window, for example together with its
    // parent.
    auto window = std::make_shared<QPointer<HelpBrowserWindow>>();
    QPointer<QWidget> mainWindow(owner);
    return [window, mainWindow](const std::string& path) {
        if (!QFile::exists(QFile::decodeName(path.c_str())))
            return false;
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = mainWindow.data();
        // For example, help opened from the main window and later from inside a modal dialog: the
        // parents differ, so the old window is deleted and a new one is made under the dialog.
        if (*window && (*window)->parentWidget() != parent)
            delete window->data(); // a new owner: the old one may be closing
        if (!*window)
            *window = new HelpBrowserWindow(parent);
        (*window)->showPage(path);
        return true;
    };
}

} // namespace tsl
