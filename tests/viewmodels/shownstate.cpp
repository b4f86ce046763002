/*
 * Flattens what a model shows into a map from property path to value, and compares two such maps.
 * A Reader starts at the model and calls itself through object(), rows() and value(), going down
 * into child objects, list rows, gadgets, variant lists and variant maps until it meets plain
 * values. Paths look like "items[0].title", so one changed cell gives one line in the differences.
 * A Reader serves one snapshot, because it remembers the objects it has been through.
 */
#include "shownstate.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QMetaProperty>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace marovelle::testing {

namespace {

QString joined(const QString& path, const char* name)
{
    const QString part = QString::fromLatin1(name);
    return path.isEmpty() ? part : path + u'.' + part;
}

class Reader {
public:
    QVariantMap state;

    void object(const QString& path, const QObject* object)
    {
        // Which object a property hands out is shown too: another one in its place is a change.
        state.insert(path.isEmpty() ? u"class"_s : path, object ? QString::fromLatin1(object->metaObject()->className())
                                                               : u"null"_s);
        // An object met again is recorded under its new path but not entered, which ends cycles
        // such as a child pointing back to its parent.
        if (!object || m_seen.contains(object))
            return;
        m_seen.insert(object);
        if (const auto* list = qobject_cast<const QAbstractItemModel*>(object))
            rows(path, *list);
        const QMetaObject* meta = object->metaObject();
        // Starts behind the properties of QObject itself, so objectName is left out.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            value(joined(path, property.name()), property.read(object));
        }
    }

private:
    void rows(const QString& path, const QAbstractItemModel& list)
    {
        const QHash<int, QByteArray> roles = list.roleNames();
        // The count is stored by itself, so an empty list still leaves a trace.
        state.insert(path + u".rows"_s, list.rowCount());
        for (int row = 0; row < list.rowCount(); ++row) {
            const QString at = path + u'[' + QString::number(row) + u']';
            for (auto role = roles.cbegin(); role != roles.cend(); ++role)
                value(joined(at, role.value().constData()), list.data(list.index(row, 0), role.key()));
        }
    }

    void value(const QString& path, const QVariant& value)
    {
        const QMetaType type = value.metaType();
        if (type.flags().testFlag(QMetaType::PointerToQObject)) {
            object(path, value.value<QObject*>());
            return;
        }
        if (type.flags().testFlag(QMetaType::IsGadget) && type.metaObject()) {
            const QMetaObject* meta = type.metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                this->value(joined(path, property.name()), property.readOnGadget(value.constData()));
            }
            return;
        }
        // Only a QVariantList is opened. A typed QList is stored and compared as one value.
        if (type == QMetaType::fromType<QVariantList>()) {
            const QVariantList items = value.toList();
            state.insert(path + u".count"_s, items.size());
            for (qsizetype i = 0; i < items.size(); ++i)
                this->value(path + u'[' + QString::number(i) + u']', items.at(i));
            return;
        }
        if (type == QMetaType::fromType<QVariantMap>()) {
            const QVariantMap entries = value.toMap();
            // The keys are kept as well, so a map that becomes empty shows as a change of its own.
            state.insert(path + u".keys"_s, QStringList(entries.keys()));
            for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
                this->value(path + u'.' + entry.key(), entry.value());
            return;
        }
        // A value that cannot be compared would hide a change.
        if (value.isValid() && !type.isEqualityComparable())
            ADD_FAILURE() << "nothing compares " << type.name() << " at " << path.toStdString();
        state.insert(path, value);
    }

    QSet<const QObject*> m_seen;
};

QString shown(const QVariant& value)
{
    QString text;
    QDebug(&text).noquote() << value;
    return text;
}

} // namespace

QVariantMap shownState(const QObject& model)
{
    Reader reader;
    reader.object({}, &model);
    return reader.state;
}

QStringList differences(const QVariantMap& before, const QVariantMap& after)
{
    // Paths from both sides are joined, so one that appeared or vanished is reported too.
    QSet<QString> paths(before.keyBegin(), before.keyEnd());
    for (auto it = after.keyBegin(); it != after.keyEnd(); ++it)
        paths.insert(*it);
    QStringList sorted(paths.cbegin(), paths.cend());
    sorted.sort();
    QStringList changed;
    for (const QString& path : std::as_const(sorted)) {
        // value() gives an invalid QVariant for an absent path, equal to a stored invalid one;
        // contains() tells the two apart.
        if (before.contains(path) != after.contains(path) || before.value(path) != after.value(path))
            changed.append(path + u": "_s + shown(before.value(path)) + u" → "_s + shown(after.value(path)));
    }
    return changed;
}

} // namespace marovelle::testing
