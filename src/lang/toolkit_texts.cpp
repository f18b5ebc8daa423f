// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit_texts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace zelk7m {

namespace {
// Room for the title bar's icon, its three buttons and the frame.
constexpr int kTitleBarRoom = 130;
} // namespace

bool useToolkitLanguage(int langIndex) {
    static std::unique_ptr<QTranslator> chinese;
    if (langIndex != 2) {
        if (chinese) QCoreApplication::removeTranslator(chinese.get());
        chinese.reset();
        return true;
    }
    if (chinese) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    chinese = std::move(translator);
    return true;
}

int titleWidth(const QWidget* window) {
    // Title bars usually draw the caption in bold.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
}

void fitWindowToTitle(QWidget* window) {
    const int width = titleWidth(window);
    if (window->minimumWidth() < width) window->setMinimumWidth(width);
}

} // namespace zelk7m
