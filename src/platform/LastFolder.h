#pragma once

#include <QString>

class IniFile;

// The folder in which a file dialog last chose a file, kept in the settings
// file under its own key of section "General", so that the dialog opens there
// the next time.
namespace LastFolder {

// The remembered folder while it exists; fallback otherwise.
QString read(const IniFile& settings, const QString& key, const QString& fallback);
// Remembers the folder of a chosen file. Returns the message of a settings
// file that cannot be written, empty on success.
QString remember(IniFile& settings, const QString& key, const QString& chosenFile);

} // namespace LastFolder
