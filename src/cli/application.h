// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>

#include <memory>

namespace zelk7m::cli {

// The application object for a run: a QGuiApplication on the offscreen
// platform for the verbs that lay out text (report), a QCoreApplication
// for every other.
std::unique_ptr<QCoreApplication> createApplication(int& argc, char** argv);

} // namespace zelk7m::cli
