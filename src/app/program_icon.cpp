// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_icon.h"

namespace zelk7m {

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addFile(QStringLiteral(":/hicolor/%1x%1/apps/zelk7m.png").arg(size),
                      QSize(size, size));
        return i;
    }();
    return icon;
}

} // namespace zelk7m
