// SPDX-License-Identifier: GPL-3.0-or-later
#include "child_windows.h"

#include "program_icon.h"
#include "window_services.h"

#include "model/text_codecs.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <algorithm>

namespace zelk7m {

// The size is the window's size hint, raised to `minimum` and then cut to the area's viewport. The
// position is clamped into the viewport: in an 800-wide area, a 300-wide window at x 650 moves to
// 500. std::max(0, …) keeps the upper bound of the clamp from falling below 0 when the window
// fills the area.
QMdiSubWindow* showChildWindow(WindowServices& window, QWidget* content, const QString& name,
                               QSize minimum) {
    content->setObjectName(name);
    QMdiSubWindow* sub = window.mdiArea()->addSubWindow(content);
    sub->setObjectName(name + QStringLiteral("Window"));
    // The window and its content are deleted when closed, so callers must not keep pointers past
    // that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(programIcon());
    sub->setWindowTitle(content->windowTitle());
    sub->show();
    const QRect area = window.mdiArea()->viewport()->rect();
    sub->resize(sub->sizeHint().expandedTo(minimum).boundedTo(area.size()));
    sub->move(std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width())),
              std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height())));
    window.mdiArea()->setActiveSubWindow(sub);
    return sub;
}

QTreeWidget* newResultList(QWidget* parent, const char* name, const QStringList& headers) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(headers);
    list->header()->setStretchLastSection(true);
    return list;
}

// The condition c + 1 < columnCount stops before the last column, which stretches through the
// header's stretch-last-section setting.
void fitResultColumns(QTreeWidget* list) {
    for (int c = 0; c + 1 < list->columnCount(); ++c)
        list->resizeColumnToContents(c);
}

// The tip, status tip and icon text take the translated text after removeText drops "&", as in
// "&Copy" to "Copy".
void setActionText(QAction* action, T text) {
    action->setText(txt(text));
    const QString plain = removeText(action->text(), QStringLiteral("&"));
    action->setToolTip(plain);
    action->setStatusTip(plain);
    action->setIconText(plain);
}

} // namespace zelk7m
