#pragma once

#include <QLoggingCategory>

// Outcomes and error codes only: never tokens, passwords, authorization codes or request bodies.
Q_DECLARE_LOGGING_CATEGORY(lcIdentity)
