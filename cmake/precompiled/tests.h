// Precompiled for the GoogleTest programs (one header compiled once and reused by all of them).
#pragma once

#include "core.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
