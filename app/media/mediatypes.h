/*
 * Makes marovelle::ImageZoom available to QML without touching the class itself.
 */
#pragma once

#include "ui/imagezoom.h"

#include <QQmlEngine>

struct ImageZoomForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ImageZoom)
    QML_NAMED_ELEMENT(ImageZoom)
};
