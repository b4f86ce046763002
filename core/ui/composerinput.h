#pragma once

#include <QObject>

namespace marovelle {

// The rules of the chat composers' text input on the desktop: Return and keypad Enter send, Return with any
// modifier (Shift+Return) keeps the editor's own handling and types a line break, and an input method's
// unfinished composition is committed rather than sent. Whether the text may be sent at all is the screen's
// decision, passed in as canSend: these rules never look at the text.
class ComposerInput : public QObject {
    Q_OBJECT
    Q_PROPERTY(int maxLines READ maxLines CONSTANT)
    Q_PROPERTY(qreal verticalInset READ verticalInset CONSTANT)

public:
    using QObject::QObject;

    enum Action {
        // Not ours: the editor handles the key (typing, Shift+Return's line break).
        PassThrough,
        Send,
        // Commit the composition as it stands; nothing is sent, the next Return sends.
        CommitComposition,
        // Swallow the key: sending is not allowed now and Return must not type a line break either.
        Ignore,
    };
    Q_ENUM(Action)

    static constexpr int maxLines() { return 5; }
    // Space above and below the text inside the field.
    static constexpr qreal verticalInset() { return 8; }

    // key is a Qt::Key, modifiers a Qt::KeyboardModifiers value (QML hands both over as integers).
    Q_INVOKABLE static marovelle::ComposerInput::Action actionForKey(int key, int modifiers, bool composing,
                                                                     bool canSend);

    // The field is one line tall when empty and grows with its text up to `lines` lines; textHeight is
    // the height the text needs at the field's width, without the insets.
    Q_INVOKABLE static qreal fieldHeight(qreal lineHeight, qreal textHeight, int lines = ComposerInput::maxLines());
    // Beyond `lines` lines the field keeps its height and its text scrolls.
    Q_INVOKABLE static bool scrolls(qreal lineHeight, qreal textHeight, int lines = ComposerInput::maxLines());
};

} // namespace marovelle
