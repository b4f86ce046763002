#pragma once

#include <QLoggingCategory>

// Outcomes of posts only: events carry user ids and error texts, which are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcMonitoring)
