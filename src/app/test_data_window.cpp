// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_data_window.h"

#include "prompter.h"

#include "editors/channels/channel_editing.h"
#include "files/app_state.h"
#include "lang/texts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace zelk7m {

// buffer_ is a working copy of the workspace's test bytes. Field edits reach the workspace only
// through OK, and Cancel leaves the workspace unchanged.
TestDataWindow::TestDataWindow(AppState& state, Prompter& prompter, DataHistory* history,
                               QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter), history_(history),
      buffer_(state.workspace.testData) {
    setWindowTitle(txt(T::TestData));
    auto* grid = new QGridLayout(this);
    // Sixteen label/field pairs in four rows of four. Field i goes to row i/4, with the label in
    // column (i%4)*2 and the field one column to its right; for example, i=6 gives row 1, label
    // column 4, field column 5. The buttons take row 4 across all eight columns.
    for (int i = 0; i < 16; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("testByte_%1").arg(i));
        // Digits only; a value above 255 shows as 255.
        box->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), box));
        // When editing finishes, the field shows its clamped byte: "300" becomes "255" and an
        // empty field becomes "0".
        connect(box, &QLineEdit::editingFinished, box,
                [box] { box->setText(QString::number(byteOf(box->text()))); });
        // Enter moves to the next field; no clipboard keys or context menu.
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
        box->setContextMenuPolicy(Qt::NoContextMenu);
        // Each field's key, mouse and focus events pass through eventFilter below.
        box->installEventFilter(this);
        auto* label = new QLabel(QString::number(i + 1), this);
        label->setObjectName(QStringLiteral("testByteLabel_%1").arg(i));
        label->setBuddy(box);
        grid->addWidget(label, i / 4, (i % 4) * 2);
        grid->addWidget(box, i / 4, (i % 4) * 2 + 1);
        boxes_[i] = box;
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* loadButton = buttons->addButton(txt(T::Load), QDialogButtonBox::ActionRole);
    loadButton->setObjectName(QStringLiteral("CommandLoad"));
    QPushButton* saveButton = buttons->addButton(txt(T::SaveButton), QDialogButtonBox::ActionRole);
    saveButton->setObjectName(QStringLiteral("CommandSave"));
    QPushButton* ok = buttons->addButton(txt(T::Ok), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("CommandOK"));
    QPushButton* cancel = buttons->addButton(txt(T::Cancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    grid->addWidget(buttons, 4, 0, 1, 8);
    showBytes(buffer_);
    connect(loadButton, &QPushButton::clicked, this, &TestDataWindow::load);
    connect(saveButton, &QPushButton::clicked, this, &TestDataWindow::save);
    // storeFields() runs first, so text that has not yet been normalized by editingFinished is
    // still read. The history step is recorded only after the bytes are in the workspace.
    connect(ok, &QPushButton::clicked, this, [this] {
        storeFields();
        state_.workspace.testData = buffer_;
        if (history_) history_->record(namedStep(T::TestData));
        closeEditorWindow(this);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { closeEditorWindow(this); });
}

// Any field edits not yet confirmed with OK are replaced by the workspace's bytes.
void TestDataWindow::reloadData() {
    buffer_ = state_.workspace.testData;
    showBytes(buffer_);
}

// Worked cases: "42" gives 42, "999" gives 255, "-3" gives 0, and "" or "abc" (failed conversion)
// give 0. The validator limits input to nine digits, well within qint64.
int TestDataWindow::byteOf(const QString& text) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return !ok || v < 0 ? 0 : v > 255 ? 255 : int(v);
}

void TestDataWindow::showBytes(const TestBytes& bytes) {
    for (int i = 0; i < 16; ++i)
        boxes_[i]->setText(QString::number(bytes[i]));
}

// Every field is clamped through byteOf, so the cast to quint8 never wraps.
void TestDataWindow::storeFields() {
    for (int i = 0; i < 16; ++i)
        buffer_[i] = quint8(byteOf(boxes_[i]->text()));
}

// The fields are refreshed only when a path was chosen and loadTed reports success.
void TestDataWindow::load() {
    const QString path =
        prompter_.openFileName(this, txt(T::TestDataFile) + QStringLiteral(" (*.ted)"));
    if (!path.isEmpty() && loadTed(path, buffer_)) showBytes(buffer_);
}

// The save dialog proposes the current data file's companion ".ted" file; a
// data file is never overwritten with test bytes.
void TestDataWindow::save() {
    // Fields are stored before the dialog opens, so the saved bytes match what is shown.
    storeFields();
    const QString path =
        prompter_.saveFileName(this, companionTedPath(state_.workspace.curFileName),
                               txt(T::TestDataFile) + QStringLiteral(" (*.ted)"));
    if (path.isEmpty()) return;
    // The ".dat" check ignores case, so "X.DAT" is refused too.
    if (path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive)) {
        prompter_.tell(this, txt(T::TedNotDataFile), Prompter::Icon::Exclamation);
        return;
    }
    // The workspace remembers the .ted path only after a successful save.
    if (saveTed(path, buffer_))
        state_.workspace.tedFileName = path;
    else
        prompter_.tell(this, txt(T::FileError), Prompter::Icon::Exclamation);
}

// The fields take no clipboard keys and no middle-button paste.
bool TestDataWindow::eventFilter(QObject* object, QEvent* event) {
    // Returning true swallows copy, paste and cut key presses before the field sees them.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
            key->matches(QKeySequence::Cut))
            return true;
    }
    // Middle-button presses and releases are swallowed, which blocks selection paste.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) return true;
    // A field that gets the focus has its whole text selected, ready to be typed over.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(object))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // All other events continue to the base handling.
    return QWidget::eventFilter(object, event);
}

} // namespace zelk7m
