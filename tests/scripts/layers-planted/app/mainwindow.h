#pragma once
// Stands for the program's frame in the planted tree.
