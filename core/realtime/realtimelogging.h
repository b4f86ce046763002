#pragma once

#include <QLoggingCategory>

// Connection attempts and their ends, never the connect URL (it carries the gateway token).
Q_DECLARE_LOGGING_CATEGORY(lcRealtime)
