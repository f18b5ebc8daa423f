// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace zelk7m {

// A box that has the focus reports its focus-out while its window is being
// taken apart, when the window can no longer store anything. An editor's
// destructor calls this first: its parts stop reaching it.
inline void detachInputs(QWidget* editor) {
    for (QObject* part : editor->findChildren<QObject*>()) {
        QObject::disconnect(part, nullptr, editor, nullptr);
        part->removeEventFilter(editor);
    }
}

} // namespace zelk7m
