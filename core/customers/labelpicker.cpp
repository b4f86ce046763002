#include "labelpicker.h"

#include <QPointer>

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
    const QStringList before = m_selected;
    QStringList after = m_selected;
    if (!after.removeOne(labelId))
        after.append(labelId);
    setSelected(after);
    setBusy(true);
    QPointer<LabelPicker> self(this);
    m_launch([self, save = m_save, before, after]() -> QCoro::Task<> {
        const std::optional<QString> failure = co_await save(after);
        if (!self)
            co_return;
        if (failure) {
            self->setSelected(before);
            self->m_error = *failure;
            Q_EMIT self->errorChanged();
        }
        self->setBusy(false);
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
