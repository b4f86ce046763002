#pragma once

#include <QLoggingCategory>

// "marovelle.push", defined with the push router.
Q_DECLARE_LOGGING_CATEGORY(lcPush)
