// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_icon.h"

namespace zelk7m {

QIcon programIcon() {
    // The icon is built once, on the first call, from eight resource PNG sizes; every later call
    // returns that same icon.
    static const QIcon kIcon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addFile(QStringLiteral(":/hicolor/%1x%1/apps/zelk7m.png").arg(size),
                      QSize(size, size));
        return i;
    }();
    return kIcon;
}

} // namespace zelk7m
