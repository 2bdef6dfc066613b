#include "app/RecoveryLocation.h"

#include "app/QtText.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tsl {

std::string appRecoveryFolder()
{
    // The location follows the application's names; a test binary has its
    // own, so they are set for the question and put back.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrelworks"));
    QCoreApplication::setApplicationName(QStringLiteral("Tessellate"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
    // Spelled without doubled slashes, as the command-line tool spells it.
    return fromQt(QDir::cleanPath(folder)) + "/recovery/";
}

} // namespace tsl
