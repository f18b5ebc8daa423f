// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "lang/texts.h"
#include "lang/toolkit_texts.h"
#include "link/serial_link.h"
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
QDialogButtonBox* okCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(Txt(T::Ok));
    ok->setObjectName(QStringLiteral("CommandOK"));
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(Txt(T::Cancel));
    cancel->setObjectName(QStringLiteral("CommandCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
} // namespace

FrmPassWord::FrmPassWord(const QString& current, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmPassWord"));
    setWindowTitle(Txt(T::ProgramPassWord));
    edit_ = new QLineEdit(current, this);
    edit_->setObjectName(QStringLiteral("Text1"));
    edit_->setMaxLength(4);
    edit_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(this);
    form->addRow(Txt(T::PassWord), edit_);
    form->addRow(okCancel(this));
    FitWindowToTitle(this);
}

QString FrmPassWord::entry() const {
    return PasswordEntry(edit_->text());
}

FrmComSet::FrmComSet(const QString& current, int handshaking, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmComSet"));
    setWindowTitle(Txt(T::Set_COM));
    ports_ = new QComboBox(this);
    ports_->setObjectName(QStringLiteral("Combo1"));
    ports_->setEditable(true);
    ports_->setMinimumContentsLength(18);
    handshaking_ = new QComboBox(this);
    handshaking_->setObjectName(QStringLiteral("Combo2"));
    handshaking_->addItems({QStringLiteral("None"), QStringLiteral("XOnXOff"),
                            QStringLiteral("RTS"), QStringLiteral("RTSXOnXOff")});
    handshaking_->setCurrentIndex(qBound(0, handshaking, 3));
    auto* form = new QFormLayout(this);
    form->addRow(Txt(T::CommPort), ports_);
    form->addRow(Txt(T::Handshaking), handshaking_);
    // Expert settings are off: the handshaking list stays hidden.
    form->setRowVisible(handshaking_, false);
    form->addRow(okCancel(this));
    refresh();
    ports_->setCurrentText(current);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(1000);
    connect(refreshTimer_, &QTimer::timeout, this, &FrmComSet::refresh);
    refreshTimer_->start();
}

void FrmComSet::refresh() {
    const QString chosen = ports_->currentText();
    const QStringList listed = ListSerialPorts();
    QStringList have;
    for (int i = 0; i < ports_->count(); ++i)
        have << ports_->itemText(i);
    if (have == listed) return;
    ports_->clear();
    ports_->addItems(listed);
    ports_->setCurrentText(chosen);
}

QString FrmComSet::port() const {
    return ports_->currentText().trimmed();
}
int FrmComSet::handshaking() const {
    return handshaking_->currentIndex();
}

FrmProgress::FrmProgress(const QString& caption, QWidget* parent)
    : QDialog(parent), caption_(caption) {
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(caption);
    setModal(true);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setAccessibleName(Txt(T::CompletionPercentage));
    bar_->setRange(0, 100);
    bar_->setTextVisible(false);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    percent_->setObjectName(QStringLiteral("Label2"));
    auto* fixed = new QLabel(Txt(T::CompletionPercentage), this);
    fixed->setObjectName(QStringLiteral("Label1"));
    auto* row = new QHBoxLayout;
    row->addWidget(fixed);
    row->addWidget(percent_);
    row->addStretch();
    cancel_ = new QPushButton(Txt(T::Cancel), this);
    cancel_->setObjectName(QStringLiteral("CommandCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &FrmProgress::reject);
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
    FitWindowToTitle(this);
}

void FrmProgress::reject() {
    emit stopRequested();
}

void FrmProgress::SetProgressValue(int percent) {
    bar_->setValue(percent);
    percent_->setText(QString::number(percent) + QLatin1Char('%'));
}

void FrmProgress::setSearching(bool on) {
    setWindowTitle(on ? Txt(T::SearchMessage) : caption_);
    search_->setText(GetLangText(9010) + QLatin1Char('\n') + GetLangText(9014));
    search_->setVisible(on);
    FitWindowToTitle(this);
    if (width() < minimumWidth()) resize(minimumWidth(), height());
}

void FrmProgress::setSearchTrying(const PortSettings& settings) {
    search_->setText(GetLangText(9010) + QLatin1Char('\n') +
                     QStringLiteral("%1 %2   %3 %4   %5 %6")
                         .arg(GetLangText(9011), settings.Port, GetLangText(9012))
                         .arg(settings.StopBits)
                         .arg(GetLangText(9013))
                         .arg(settings.Handshaking) +
                     QLatin1Char('\n') + GetLangText(9014));
}

} // namespace zelk7m
