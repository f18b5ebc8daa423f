// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors.h"

#include "files/app_state.h"
#include "prompter.h"
#include "test_data_window.h"

#include "editors/channels/batch_window.h"
#include "editors/channels/channel_edit_dialog.h"
#include "editors/channels/channel_editing.h"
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

// The window shown for names with no editor; it has no parent, so the caller's window takes it.
QWidget* comingLater() {
    auto* label = new QLabel(txt(T::ComingLater));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    label->setMinimumSize(360, 120);
    return label;
}

} // namespace

// Names are compared exactly and case-sensitively, and the first match wins. The three channel
// windows receive the channel editing itself; the other windows receive parts of the state and its
// history. Any other name gets the placeholder, so the result is never null.
QWidget* createEditor(const QString& name, AppState& state, ChannelEditing& channels,
                      Prompter& prompter) {
    if (name == QLatin1String("frmCommChInfo")) return new ChannelGridWindow(channels);
    if (name == QLatin1String("FrmScanInfo")) return new ScanSettingsWindow(channels);
    if (name == QLatin1String("FrmCHInfoEdit")) return new ChannelEditWindow(channels);
    DataHistory* history = channels.history();
    if (name == QLatin1String("FrmTestData")) return new TestDataWindow(state, prompter, history);
    if (name == QLatin1String("FrmRadio"))
        return new FmRadioWindow(state.workspace.curData.fm, history);
    if (name == QLatin1String("FrmModelInfo"))
        return new ModelInfoWindow(state, [&prompter](QWidget* over, const QString& text) {
            return prompter.ask(over, text, Prompter::Buttons::OkCancel,
                                Prompter::Icon::Exclamation,
                                txt(T::Warning)) == Prompter::Answer::Ok;
        });
    // The batch editor gets two callbacks: one that only tells the user and one that returns true
    // only for OK.
    if (name == QLatin1String("FrmBatch"))
        return new BatchEditWindow(
            channels,
            [&prompter](QWidget* over, const QString& text) {
                prompter.tell(over, text, Prompter::Icon::Exclamation);
            },
            [&prompter](QWidget* over, const QString& question) {
                return prompter.ask(over, question, Prompter::Buttons::OkCancel,
                                    Prompter::Icon::Question) == Prompter::Answer::Ok;
            });
    if (name == QLatin1String("FrmOptFeatures"))
        return new OptionFeaturesWindow(channels, state.featureFlags);
    if (name == QLatin1String("FrmKeyAssignm"))
        return new KeyAssignmentWindow(state.workspace.curData.keys, history);
    if (name == QLatin1String("FrmDTMF")) return new DtmfWindow(channels);
    if (name == QLatin1String("FrmEmbMsg"))
        return new EmbeddedMessageWindow(state.workspace.curData.messages, history);
    return comingLater();
}

} // namespace zelk7m
