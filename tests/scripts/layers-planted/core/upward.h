#pragma once
// Planted for the layer test's own test: core reaching up into the program's frame.
#include "app/mainwindow.h"
