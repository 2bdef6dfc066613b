/*
 * Stores settings as strings in QSettings, with each key built from a section and a key under a
 * fixed top group. The store is either the per-user one or a given INI file.
 */
#include "app/QtSettingsStore.h"

#include "app/QtText.h"

namespace tsl {

namespace {
QString settingsKey(const std::string& section, const std::string& key)
{
    // For example, section "Window" and key "Left" become "1.00/Window/Left".
    return QStringLiteral("1.00/") + toQt(section) + QLatin1Char('/') + toQt(key);
}
} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Kestrelworks"), QStringLiteral("Tessellate")))
{
}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

std::string QtSettingsStore::readString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const
{
    const QVariant value = settings_->value(settingsKey(section, key));
    // An absent key gives an invalid value and so the default, while a stored empty string is
    // returned as it is.
    return value.isValid() ? fromQt(value.toString()) : defaultValue;
}

void QtSettingsStore::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    settings_->setValue(settingsKey(section, key), toQt(value));
}

void QtSettingsStore::sync()
{
    settings_->sync();
}

} // namespace tsl
