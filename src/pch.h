#pragma once
// Precompiled header of every target: the heavy, stable headers only.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
