/*
 * Collects the warnings of the QML engine that owns this object and signals each change of the
 * list, so a test can read and reset them.
 */
#include "warninglog.h"

#include <QQmlError>

void WarningLog::classBegin() {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine)
        return;
    // With this object as the context, the connection ends when the log is destroyed.
    connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            m_warnings.append(error.toString());
        if (!errors.isEmpty())
            Q_EMIT warningsChanged();
    });
}

void WarningLog::clear() {
    if (m_warnings.isEmpty())
        return;
    m_warnings.clear();
    Q_EMIT warningsChanged();
}
