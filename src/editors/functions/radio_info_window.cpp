// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio_info_window.h"

#include "files/app_state.h"
#include "lang/texts.h"
#include "model/band.h"
#include "model/radio_info.h"
#include "model/text_codecs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// The maintenance reason is shown as three lines of 32 characters each, which is 96 characters in
// all.
constexpr int kReasonLines = 3;
constexpr int kReasonLineLength = 32;

// A read-only box wide enough for `width` characters and for its whole text.
QLineEdit* infoBox(const QString& name, const QString& text, int width) {
    // The width is the larger of `width` zeros and the text itself, plus four average characters
    // for frame and margins. For example, with a width of 16 and a short text, the box fits 16
    // zeros; a longer product name widens it.
    auto* box = new QLineEdit(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    const QFontMetrics metrics = box->fontMetrics();
    const int room = std::max(metrics.horizontalAdvance(QString(width, QLatin1Char('0'))),
                              metrics.horizontalAdvance(text));
    box->setMinimumWidth(room + 4 * metrics.averageCharWidth());
    // Putting the cursor at the start keeps the beginning of a long text in view.
    box->setCursorPosition(0);
    return box;
}

// The label gets the field's name plus "Label" and has the field as its buddy, so the label's
// shortcut moves focus to the field.
void addRow(QFormLayout* form, T caption, QWidget* field) {
    auto* label = new QLabel(txt(caption));
    label->setObjectName(field->objectName() + QStringLiteral("Label"));
    label->setBuddy(field);
    form->addRow(label, field);
}

// Each raw byte field is passed through trimmedView and then decoded with AnsiCodec before it is
// shown.
QString textOf(const QByteArray& field) {
    return AnsiCodec::toUnicode(trimmedView(field));
}
} // namespace

RadioInfoWindow::RadioInfoWindow(const RadioInfo& info, const QString& productName, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FrmEMG"));
    setWindowTitle(txt(T::EmbeddedMessage));
    // A band index outside 0..kBandCount-1 is shown as band 0, so bandTextOf only ever receives an
    // index in range.
    const int band = info.bandIndex >= 0 && info.bandIndex < kBandCount ? info.bandIndex : 0;

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    auto* radioType = infoBox(QStringLiteral("radioType"), productName, 16);
    auto* frequency = infoBox(QStringLiteral("band"), bandTextOf(band), 16);
    addRow(form, T::RadioType, radioType);
    addRow(form, T::Frequency, frequency);
    // Each row's bytes are held by reference into `info`, which outlives both loops below; the
    // index is the field's place in fields_.
    struct Field {
        int index;
        const char* name;
        T caption;
        const QByteArray& text;
        int width;
    };
    // Index 4 is skipped here because the maintenance reason gets a multi-line box below, so
    // fields_[4] stays nullptr.
    const Field top[] = {{0, "areaCode", T::AreaCode, info.areaCode, 4},
                         {1, "serialNumber", T::SerialNumber, info.serialNumber, 16},
                         {2, "productionDate", T::ProductedDate, info.productionDate, 16},
                         {3, "maintenanceDate", T::MaintainedDate, info.maintenanceDate, 16},
                         {5, "firmwareVersion", T::Version, info.infoFirmwareVersion, 16},
                         {6, "manufactureCode", T::ManufactureCode, info.manufactureCode, 8},
                         {7, "userCode", T::UserCode, info.userCode, 4}};
    for (const Field& f : top) {
        fields_[f.index] = infoBox(QString::fromLatin1(f.name), textOf(f.text), f.width);
        addRow(form, f.caption, fields_[f.index]);
    }
    // The maintenance reason: up to 96 characters, three lines of a third of
    // the text each, and a line to spare for breaks at word boundaries.
    const QString reason = textOf(info.maintenanceReason);
    reason_ = new QPlainTextEdit(reason);
    reason_->setObjectName(QStringLiteral("maintenanceReason"));
    reason_->setReadOnly(true);
    const QFontMetrics metrics = reason_->fontMetrics();
    // The line width is the larger of 32 zeros and a third of the text's width, rounded up. For
    // example, a reason 900 pixels wide gives (900 + 2) / 3 = 300 pixels per line.
    const int lineWidth =
        std::max(metrics.horizontalAdvance(QString(kReasonLineLength, QLatin1Char('0'))),
                 (metrics.horizontalAdvance(reason) + kReasonLines - 1) / kReasonLines);
    reason_->setMinimumWidth(lineWidth + 6 * metrics.averageCharWidth());
    // The height fits four lines (three plus one spare for word breaks), the frame on both sides
    // and 8 pixels of margin.
    reason_->setFixedHeight(metrics.lineSpacing() * (kReasonLines + 1) + 2 * reason_->frameWidth() +
                            8);
    addRow(form, T::Maintained, reason_);

    auto* dealer = new QGroupBox(txt(T::Description));
    dealer->setObjectName(QStringLiteral("dealer"));
    auto* dealerForm = new QFormLayout(dealer);
    dealerForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dealerForm->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // The dealer rows fill fields_[8] to fields_[11] and sit in their own group to the right.
    const Field dealerFields[] = {{8, "dealerCode", T::DealerCode, info.dealerCode, 16},
                                  {9, "stockDate", T::StockDate, info.stockDate, 16},
                                  {10, "sellDate", T::SellDate, info.sellDate, 16},
                                  {11, "seller", T::Seller, info.seller, 16}};
    for (const Field& f : dealerFields) {
        fields_[f.index] = infoBox(QString::fromLatin1(f.name), textOf(f.text), f.width);
        addRow(dealerForm, f.caption, fields_[f.index]);
    }

    // The stretch keeps the dealer group at the top. The form gets stretch factor 1, so extra
    // width goes to the left column.
    auto* dealerColumn = new QVBoxLayout;
    dealerColumn->addWidget(dealer);
    dealerColumn->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(dealerColumn);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(txt(T::ButtonClose));
    close->setObjectName(QStringLiteral("CommandClose"));
    // The Close button emits rejected, which closes the dialog through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

// The dialog lives on the stack; exec() blocks until it is closed, and it is destroyed on return.
void showRadioInformation(AppState& state, QWidget* parent) {
    RadioInfoWindow window(state.workspace.info, state.workspace.identity.productName, parent);
    window.exec();
}

} // namespace zelk7m
