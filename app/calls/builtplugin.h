#pragma once

#include <QObject>
#include <QString>

// The object of one of the app's own plugins: looked for beside the executable (an installed app), then at
// `buildPath`, where the build put it. Null, with a warning naming what failed, when it cannot be loaded.
// A plugin stays loaded to the end of the process.
QObject* loadBuiltPlugin(const QString& buildPath);
