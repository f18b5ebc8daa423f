// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "link/serial_ports.h"
#include "model/radio_info.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zelk7m {

namespace {
// The buttons get the program's translated texts and fixed object names; accepted and rejected
// close the dialog through accept() and reject().
QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(txt(T::Ok));
    ok->setObjectName(QStringLiteral("CommandOK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(txt(T::Cancel));
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
} // namespace

PasswordDialog::PasswordDialog(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPassWord"));
    setWindowTitle(txt(T::ProgramPassWord));
    // The current password is placed in the field; the field takes at most 4 characters and shows
    // none of them.
    edit_ = new QLineEdit(current, this);
    edit_->setObjectName(QStringLiteral("password"));
    edit_->setMaxLength(4);
    edit_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(this);
    form->addRow(txt(T::PassWord), edit_);
    form->addRow(okCancel(this));
    fitWindowToTitle(this);
}

QString PasswordDialog::entry() const {
    // The typed text goes through passwordEntry before it is returned.
    return passwordEntry(edit_->text());
}

PortSettingsDialog::PortSettingsDialog(const QString& current, int handshaking, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmComSet"));
    setWindowTitle(txt(T::SetCom));
    ports_ = new QComboBox(this);
    ports_->setObjectName(QStringLiteral("port"));
    ports_->setEditable(true);
    ports_->setInsertPolicy(QComboBox::NoInsert);
    ports_->setMinimumContentsLength(18);
    // As wide as its longest entry: a port's adapter is read whole.
    ports_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    missing_ = new QLabel(this);
    missing_->setObjectName(QStringLiteral("LabelPortMissing"));
    missing_->setWordWrap(true);
    handshaking_ = new QComboBox(this);
    handshaking_->setObjectName(QStringLiteral("handshaking"));
    handshaking_->addItems({txt(T::HandshakingNone), QStringLiteral("XOnXOff"),
                            QStringLiteral("RTS"), QStringLiteral("RTSXOnXOff")});
    // Clamps the stored value to the four entries: 7 selects index 3 (RTSXOnXOff), and -1 selects
    // index 0.
    handshaking_->setCurrentIndex(qBound(0, handshaking, 3));
    auto* form = new QFormLayout(this);
    form->addRow(txt(T::CommPort), ports_);
    form->addRow(missing_);
    form->addRow(txt(T::Handshaking), handshaking_);
    // Expert settings are off: the handshaking list stays hidden.
    form->setRowVisible(handshaking_, false);
    form->addRow(okCancel(this));
    followSerialPorts(ports_);
    // The current port is looked up by item data, the bare port name. A port the system does not
    // list is set as typed text, so the path stays in the box.
    const int listed = ports_->findData(current);
    if (listed >= 0)
        ports_->setCurrentIndex(listed);
    else
        ports_->setCurrentText(current);
    // Whether the chosen port exists, as it is chosen or typed, and as cables
    // are plugged in and pulled.
    connect(ports_, &QComboBox::currentTextChanged, this, &PortSettingsDialog::showPortPresence);
    auto* presence = new QTimer(this);
    presence->setObjectName(QStringLiteral("PortPresenceRefresh"));
    presence->setInterval(1000);
    connect(presence, &QTimer::timeout, this, &PortSettingsDialog::showPortPresence);
    presence->start();
    showPortPresence();
}

void PortSettingsDialog::showPortPresence() {
    const QString chosen = port();
    // A warning appears only when a port is chosen and portPresent reports it absent; an empty
    // choice never warns.
    const bool missing = !chosen.isEmpty() && portPresent(chosen) == false;
    const QString text = missing ? txt(T::PortMissing).arg(portWithAdapter(chosen, {})) : QString();
    // The text is only set when it changed, so the label is not updated on every tick.
    if (missing_->text() != text) missing_->setText(text);
    missing_->setVisible(missing);
}

namespace {
// The list's port entries after the first `fixed` ones, rebuilt when the
// system's ports (or their adapters) changed; the chosen text stays.
void refreshPortList(QComboBox* list, int fixed) {
    // The texts that the system's ports would give are built and compared with the entries after
    // the fixed ones; when they match, the list is left untouched. Example: the fixed entries "All
    // ports" and /dev/ttyUSB0, with the system listing ttyUSB0 and ttyUSB1, list only ttyUSB1
    // below them.
    QStringList listed;
    QStringList names;
    QStringList fixedPorts; // a port among the fixed entries is not listed twice
    for (int i = 0; i < fixed && i < list->count(); ++i)
        fixedPorts << list->itemData(i).toString();
    for (const SerialPortEntry& e : listSerialPortEntries()) {
        if (fixedPorts.contains(e.port)) continue;
        listed << portWithAdapter(e.port, adapterDescription(e.adapter, langIndex()));
        names << e.port;
    }
    QStringList have;
    for (int i = fixed; i < list->count(); ++i)
        have << list->itemText(i);
    if (have == listed) return;
    // The text is saved before the entries are removed, since removing the current entry changes
    // the box's current text.
    const QString chosen = list->currentText();
    // Entries are removed from the end until only the fixed ones are left.
    while (list->count() > fixed)
        list->removeItem(list->count() - 1);
    for (qsizetype i = 0; i < listed.size(); ++i)
        list->addItem(listed.at(i), names.at(i));
    // Restores the saved text even if its port is gone, so a typed or vanished port stays shown.
    list->setCurrentText(chosen);
}
} // namespace

void followSerialPorts(QComboBox* list, int fixedItems) {
    refreshPortList(list, fixedItems);
    // The timer is a child of the list, so it stops and is deleted with it; the lambda captures
    // `list` and `fixedItems` by value.
    auto* timer = new QTimer(list);
    timer->setObjectName(QStringLiteral("PortListRefresh"));
    timer->setInterval(1000);
    QObject::connect(timer, &QTimer::timeout, list,
                     [list, fixedItems] { refreshPortList(list, fixedItems); });
    timer->start();
}

// The trimmed text is matched exactly against the entries' texts. A match returns that entry's
// data; for "All ports" this is an empty string.
QString chosenPort(const QComboBox* list) {
    const QString text = list->currentText().trimmed();
    const int listed = list->findText(text);
    // When no entry matches, the part before " — " is returned: "/dev/ttyUSB0 — old adapter" gives
    // "/dev/ttyUSB0", and a typed path without the dash is returned whole.
    if (listed >= 0) return list->itemData(listed).toString();
    // A typed path; a port whose description was kept when its adapter changed.
    return text.section(QStringLiteral(" \u2014 "), 0, 0).trimmed();
}

QString PortSettingsDialog::port() const {
    return chosenPort(ports_);
}
int PortSettingsDialog::handshaking() const {
    return handshaking_->currentIndex();
}

TransferProgressDialog::TransferProgressDialog(const QString& caption, QWidget* parent)
    : QDialog(parent), caption_(caption) {
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(caption);
    setModal(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("progress"));
    bar_->setAccessibleName(txt(T::CompletionPercentage));
    bar_->setRange(0, 100);
    // The bar's own text is hidden; the percent label beside it shows the value.
    bar_->setTextVisible(false);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    percent_->setObjectName(QStringLiteral("percentDone"));
    auto* fixed = new QLabel(txt(T::CompletionPercentage), this);
    fixed->setObjectName(QStringLiteral("percentDoneLabel"));
    auto* row = new QHBoxLayout;
    row->addWidget(fixed);
    row->addWidget(percent_);
    row->addStretch();
    cancel_ = new QPushButton(txt(T::Cancel), this);
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    // Without auto-default, Enter does not press Cancel; a click, Space on the button, or Escape
    // asks for the stop.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &TransferProgressDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    // While the port search runs: what it tries, in the language file's words.
    search_ = new QLabel(this);
    search_->setObjectName(QStringLiteral("LabelSearch"));
    search_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(search_);
    layout->addLayout(row);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    fitWindowToTitle(this);
}

// QDialog::reject is not called, so the window stays open and its result unset; only stopRequested
// is emitted.
void TransferProgressDialog::reject() {
    emit stopRequested();
}

void TransferProgressDialog::setProgressValue(int percent) {
    bar_->setValue(percent);
    // The label shows the value exactly as passed, as "N%".
    percent_->setText(QString::number(percent) + QLatin1Char('%'));
}

// The title switches between the search text and the saved caption. The search label is reset to
// its two fixed language entries, and after refitting to the title the width is raised back to the
// minimum if it fell below it.
void TransferProgressDialog::setSearching(bool on) {
    setWindowTitle(on ? txt(T::SearchMessage) : caption_);
    search_->setText(getLangText(9010) + QLatin1Char('\n') + getLangText(9014));
    search_->setVisible(on);
    fitWindowToTitle(this);
    if (width() < minimumWidth()) resize(minimumWidth(), height());
}

void TransferProgressDialog::setSearchTrying(const PortSettings& settings, const QString& adapter) {
    // The middle line is filled in order: the first arg call takes %1 to %3 (a text, the port with
    // its adapter, a text), then the stop bits fill %4, a text fills %5 and the handshaking fills
    // %6.
    search_->setText(
        getLangText(9010) + QLatin1Char('\n') +
        QStringLiteral("%1 %2   %3 %4   %5 %6")
            .arg(getLangText(9011), portWithAdapter(settings.port, adapter), getLangText(9012))
            .arg(settings.stopBits)
            .arg(getLangText(9013))
            .arg(settings.handshaking) +
        QLatin1Char('\n') + getLangText(9014));
}

} // namespace zelk7m
