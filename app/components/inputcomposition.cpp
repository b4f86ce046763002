#include "inputcomposition.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QQuickItem>


void InputComposition::commit(QQuickItem* editor)
{
    if (!editor || editor->property("preeditText").toString().isEmpty())
        return;
    // The platform's input method commits its own composition when it is the one serving this editor.
    if (editor->hasActiveFocus())
        QGuiApplication::inputMethod()->commit();
    // With no input method behind the composition (or one that ignored the call), commit it ourselves and
    // tell the input method to start afresh.
    const QString preedit = editor->property("preeditText").toString();
    if (preedit.isEmpty())
        return;
    QInputMethodEvent event;
    event.setCommitString(preedit);
    QCoreApplication::sendEvent(editor, &event);
    if (editor->hasActiveFocus())
        QGuiApplication::inputMethod()->reset();
}
