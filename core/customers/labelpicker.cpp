/*
 * Applies a label toggle to the marks at once, then saves the whole selection through the launcher
 * and rolls back if the save reports a failure. The busy flag spans the time from toggle to
 * completion, so saves and rollbacks cannot overlap.
 */
#include "labelpicker.h"

#include "foundation/worklauncher.h"

namespace marovelle {

LabelPicker::LabelPicker(QString title, QStringList selected, Save save, Launch launch, QObject* parent)
    : QObject(parent), m_title(std::move(title)), m_selected(std::move(selected)), m_save(std::move(save)),
      m_launch(std::move(launch))
{
}

void LabelPicker::toggle(const QString& labelId)
{
    if (m_busy)
        return;
    // Safe to restore later as a whole, because toggles are refused until this save ends.
    const QStringList before = m_selected;
    QStringList after = m_selected;
    if (!after.removeOne(labelId))
        after.append(labelId);
    setSelected(after);
    setBusy(true);
    // The task owns copies of the save function and both lists, and touches the picker only
    // through the whileAlive wrapper.
    m_launch([save = m_save, before, after, done = whileAlive(this, [this, before](const std::optional<QString>& failure) {
                  if (failure) {
                      setSelected(before);
                      m_error = *failure;
                      Q_EMIT errorChanged();
                  }
                  // Cleared last, so listeners to busyChanged already see the restored marks and
                  // the error.
                  setBusy(false);
              })]() -> QCoro::Task<> {
        auto saveCall = save(after);
        const std::optional<QString> failure = co_await std::move(saveCall);
        done(failure);
    });
}

void LabelPicker::dismissError()
{
    if (!m_error)
        return;
    m_error.reset();
    Q_EMIT errorChanged();
}

void LabelPicker::setSelected(QStringList selected)
{
    if (m_selected == selected)
        return;
    m_selected = std::move(selected);
    Q_EMIT selectedChanged();
}

void LabelPicker::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

} // namespace marovelle
