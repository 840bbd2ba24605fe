#pragma once
// Precompiled header of the test programs: the program's own, and the test frameworks.
#include "pch.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
