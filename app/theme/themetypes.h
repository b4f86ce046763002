/*
 * Makes the theme's core classes usable from QML through registering structs, so those classes
 * need no QML macros of their own. Two become singletons, built by create() when an engine first
 * needs them; the channel's style is a value type.
 */
#pragma once

#include "theme/avatarstyle.h"
#include "theme/channelstyle.h"
#include "theme/theme.h"

#include <QQmlEngine>

// The theme's stateless helpers are created per engine and owned by it.

struct ThemeForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static marovelle::Theme* create(QQmlEngine* engine, QJSEngine*) { return new marovelle::Theme(engine); }
};

struct ChannelStyleForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ChannelStyle)
    QML_VALUE_TYPE(channelStyle)
};

struct AvatarStyleForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::AvatarStyle)
    QML_NAMED_ELEMENT(AvatarStyle)
    QML_SINGLETON

public:
    static marovelle::AvatarStyle* create(QQmlEngine* engine, QJSEngine*) { return new marovelle::AvatarStyle(engine); }
};
