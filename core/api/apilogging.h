#pragma once

#include <QLoggingCategory>

// Request lines only (method, path, status): never headers, query values or bodies, which carry tokens.
Q_DECLARE_LOGGING_CATEGORY(lcApi)
