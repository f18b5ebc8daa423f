#include "editors.h"

#include "files/app_state.h"
#include "prompter.h"

#include "editors/channels/batch_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_grid.h"
#include "editors/channels/model_info_window.h"
#include "editors/channels/radio_window.h"
#include "editors/channels/scan_window.h"
#include "editors/functions/dtmf_window.h"
#include "editors/functions/embedded_message_window.h"
#include "editors/functions/key_assignment_window.h"
#include "editors/functions/option_features_window.h"
#include "files/ted_file.h"
#include "lang/texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace zelk7m {

namespace {

QWidget* comingLater() {
    auto* label = new QLabel(Txt(T::ComingLater));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->setMinimumSize(360, 120);
    return label;
}

// The 16 factory test bytes with loading and saving of ".ted" files.
class TestDataWindow : public QWidget {
  public:
    TestDataWindow(AppState& state, Prompter& prompter)
        : state_(state), prompter_(prompter), buffer_(state.workspace.TestData) {
        auto* grid = new QGridLayout(this);
        for (int i = 0; i < 16; ++i) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("Text1_%1").arg(i));
            box->setAccessibleName(QStringLiteral("Test byte %1").arg(i + 1));
            // Digits only; a value above 255 shows as 255.
            box->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("\\d{0,9}")), box));
            connect(box, &QLineEdit::editingFinished, box,
                    [box] { box->setText(QString::number(byteOf(box->text()))); });
            // Enter moves to the next field; no clipboard keys or context menu.
            connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            box->setContextMenuPolicy(Qt::NoContextMenu);
            box->installEventFilter(this);
            grid->addWidget(new QLabel(QString::number(i + 1), this), i / 4, (i % 4) * 2);
            grid->addWidget(box, i / 4, (i % 4) * 2 + 1);
            boxes_[i] = box;
        }
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* load = buttons->addButton(Txt(T::Load), QDialogButtonBox::ActionRole);
        load->setObjectName(QStringLiteral("CommandLoad"));
        QPushButton* save = buttons->addButton(Txt(T::SaveButton), QDialogButtonBox::ActionRole);
        save->setObjectName(QStringLiteral("CommandSave"));
        QPushButton* ok = buttons->addButton(Txt(T::Ok), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("CommandOK"));
        QPushButton* cancel = buttons->addButton(Txt(T::Cancel), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("CommandCancel"));
        grid->addWidget(buttons, 4, 0, 1, 8);
        show(buffer_);
        const QString filter = Txt(T::TestDataFile) + QStringLiteral(" (*.ted)");
        connect(load, &QPushButton::clicked, this, [this, filter] {
            const QString path = prompter_.openFileName(this, filter);
            if (!path.isEmpty() && LoadTed(path, buffer_)) show(buffer_);
        });
        connect(save, &QPushButton::clicked, this, [this, filter] {
            store();
            const QString path = prompter_.saveFileName(this, state_.workspace.CurFileName, filter);
            if (!path.isEmpty()) SaveTed(path, buffer_);
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            store();
            state_.workspace.TestData = buffer_;
            parentWidget()->close();
        });
        connect(cancel, &QPushButton::clicked, this, [this] { parentWidget()->close(); });
    }

    // A field's byte: 0 to 255; larger values count as 255, anything else as 0.
    static int byteOf(const QString& text) {
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        return !ok || v < 0 ? 0 : v > 255 ? 255 : int(v);
    }

  private:
    void show(const TestBytes& bytes) {
        for (int i = 0; i < 16; ++i)
            boxes_[i]->setText(QString::number(bytes[i]));
    }
    void store() {
        for (int i = 0; i < 16; ++i)
            buffer_[i] = quint8(byteOf(boxes_[i]->text()));
    }
    AppState& state_;
    Prompter& prompter_;
    TestBytes buffer_;
    QLineEdit* boxes_[16] = {};
};

} // namespace

QWidget* CreateEditor(const QString& name, AppState& state, ChannelEditing& channels,
                      Prompter& prompter) {
    if (name == QLatin1String("frmCommChInfo")) return new FrmCommChInfo(channels);
    if (name == QLatin1String("FrmScanInfo")) return new FrmScanInfo(channels);
    if (name == QLatin1String("FrmCHInfoEdit")) return new FrmCHInfoEdit(channels);
    if (name == QLatin1String("FrmTestData")) return new TestDataWindow(state, prompter);
    if (name == QLatin1String("FrmRadio")) return new FrmRadio(state.workspace.CurData.Fm);
    if (name == QLatin1String("FrmModelInfo"))
        return new FrmModelInfo(state, [&prompter](QWidget* over, const QString& text) {
            return prompter.ask(over, text, Prompter::Buttons::OkCancel,
                                Prompter::Icon::Exclamation,
                                Txt(T::Warning)) == Prompter::Answer::Ok;
        });
    if (name == QLatin1String("FrmBatch"))
        return new FrmCHBatch(channels, [&prompter](QWidget* over, const QString& text) {
            prompter.tell(over, text, Prompter::Icon::Exclamation);
        });
    if (name == QLatin1String("FrmOptFeatures"))
        return new FrmOptFeatures(channels, state.featureFlags);
    if (name == QLatin1String("FrmKeyAssignm"))
        return new FrmKeyAssignm(state.workspace.CurData.Keys);
    if (name == QLatin1String("FrmDTMF")) return new FrmDTMF(channels);
    if (name == QLatin1String("FrmEmbMsg")) return new FrmEmbMsg(state.workspace.CurData.Messages);
    return comingLater();
}

} // namespace zelk7m
