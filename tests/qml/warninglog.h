#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>

// What the screens made the QML engine of this test say: every warning it reports through its `warnings`
// signal (a binding loop, a value a property cannot take, an error in a handler), as the terminal shows it.
class WarningLog : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList warnings READ warnings NOTIFY warningsChanged)

public:
    using QObject::QObject;

    void classBegin() override;
    void componentComplete() override {}

    QStringList warnings() const { return m_warnings; }
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void warningsChanged();

private:
    QStringList m_warnings;
};
