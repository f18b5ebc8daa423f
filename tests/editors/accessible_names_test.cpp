// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says in every editor window, in both languages: a
// button by its text, an edit box or a list by the label beside it.
#include "support/main_window_fixture.h"
#include "support/printers.h"

#include "editors/functions/radio_info_window.h"
#include "model/radio_info.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace zelk7m;

namespace {

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The text as read aloud: without the "&" of its shortcut key.
QString withoutMnemonic(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The first label beside the control that names it.
QLabel* buddyLabel(QWidget* control) {
    if (!control->parentWidget()) return nullptr;
    for (QObject* sibling : control->parentWidget()->children())
        if (auto* label = qobject_cast<QLabel*>(sibling); label && label->buddy() == control)
            return label;
    return nullptr;
}

bool insideItemView(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return true;
    return false;
}

void expectNamesFollowTheLabels(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->text().isEmpty()) continue; // the toolkit's own arrows and corners
        EXPECT_EQ(accessibleName(b), withoutMnemonic(b->text())) << b->objectName().toStdString();
    }
    for (QComboBox* list : window->findChildren<QComboBox*>()) {
        if (insideItemView(list)) continue; // a cell's editor is named by its column
        // A list's name is its chosen value; the label is its relation.
        EXPECT_TRUE(list->accessibleName().isEmpty()) << list->objectName().toStdString();
        EXPECT_NE(buddyLabel(list), nullptr) << list->objectName().toStdString();
    }
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (insideItemView(box) || qobject_cast<QComboBox*>(box->parentWidget())) continue;
        QLabel* label = buddyLabel(box);
        ASSERT_NE(label, nullptr) << box->objectName().toStdString();
        EXPECT_EQ(accessibleName(box), withoutMnemonic(label->text()))
            << box->objectName().toStdString();
    }
}

class AccessibleNames : public test::MainWindowFixture, public ::testing::WithParamInterface<int> {
  public:
    void prepareState() override {
        state.batchFunctions = QByteArray(21, 1); // every batch function shown
    }
};

} // namespace

TEST_P(AccessibleNames, EveryEditorNamesItsControlsInTheLanguageShown) {
    setLangIndex(GetParam());
    const char* editors[] = {"frmCommChInfo", "FrmCHInfoEdit", "FrmScanInfo",    "FrmRadio",
                             "FrmModelInfo",  "FrmBatch",      "FrmOptFeatures", "FrmKeyAssignm",
                             "FrmDTMF",       "FrmEmbMsg",     "FrmTestData"};
    for (const char* name : editors) {
        SCOPED_TRACE(name);
        window->showEditor(QString::fromLatin1(name));
        QMdiSubWindow* sub = window->editor(QString::fromLatin1(name));
        ASSERT_NE(sub, nullptr);
        expectNamesFollowTheLabels(sub->widget());
        window->closeCurAllWindows();
    }
    RadioInfo info;
    info.bandIndex = 1;
    RadioInfoWindow radioInformation(info, QStringLiteral("ZEL-K7M"));
    expectNamesFollowTheLabels(&radioInformation);

    // The Close button speaks the language shown.
    window->showEditor(QStringLiteral("FrmEmbMsg"));
    auto* close = window->editor(QStringLiteral("FrmEmbMsg"))
                      ->findChild<QAbstractButton*>(QStringLiteral("CommandClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(accessibleName(close),
              GetParam() == 1 ? QStringLiteral("Close") : QStringLiteral("关闭(C)"));
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleNames, ::testing::Values(1, 2), [](const auto& p) {
    return std::string(p.param == 1 ? "English" : "Chinese");
});
