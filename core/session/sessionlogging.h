#pragma once

#include <QLoggingCategory>

// Phase changes and outcomes only: never tokens, e-mail addresses or passwords.
Q_DECLARE_LOGGING_CATEGORY(lcSession)
