// Precompiled for the QML module and the Qt Quick test runner.
#pragma once

#include "core.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
