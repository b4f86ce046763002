#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace marovelle {

// The label picker sheet's state: the marked label ids in the order they were added, one save at a time, and
// the alert of a failed save. Every toggle saves the whole selection at once through the host's save
// function; a returned text (even "") means the save failed, and the marks go back to what they were.
//
// The host makes the picker, since the sheet cannot await: the save runs on the host's launcher, which
// outlives the sheet, so closing the sheet never cancels a save and a save never resumes into a picker that
// is gone.
class LabelPicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)

public:
    // None when saved, else the text to show.
    using Save = std::function<QCoro::Task<std::optional<QString>>(QStringList)>;
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;

    LabelPicker(QString title, QStringList selected, Save save, Launch launch, QObject* parent = nullptr);

    QString title() const { return m_title; }
    QStringList selected() const { return m_selected; }
    bool busy() const { return m_busy; }
    const std::optional<QString>& error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }

    Q_INVOKABLE bool isSelected(const QString& labelId) const { return m_selected.contains(labelId); }
    // Marks or unmarks the label and saves; does nothing while a save runs.
    Q_INVOKABLE void toggle(const QString& labelId);
    // The alert closed.
    Q_INVOKABLE void dismissError();

Q_SIGNALS:
    void selectedChanged();
    void busyChanged();
    void errorChanged();

private:
    void setSelected(QStringList selected);
    void setBusy(bool busy);

    QString m_title;
    QStringList m_selected;
    bool m_busy = false;
    std::optional<QString> m_error;
    Save m_save;
    Launch m_launch;
};

} // namespace marovelle
