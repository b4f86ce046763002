#pragma once

#include <QLoggingCategory>

// Paths and outcomes only: media URLs may carry signatures in their query, which are never logged.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
