// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_cable_window.h"

#include "dialogs.h"

#include "lang/texts.h"
#include "link/serial_ports.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelk7m {

namespace {

// The order of the findings table's columns; ColumnCount is their number, which sizes the table
// and bounds the loop that copies every cell of a row.
enum Column { StatusColumn, PortColumn, CheckColumn, FindingColumn, FixColumn, ColumnCount };

// Each known verdict has its own standard style icon; Unknown leaves the switch, as any other
// value would, and gets the question icon.
QIcon verdictIcon(Verdict verdict, const QStyle* style) {
    switch (verdict) {
    case Verdict::Ok:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case Verdict::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case Verdict::Problem:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Verdict::Unknown:
        break;
    }
    return style->standardIcon(QStyle::SP_MessageBoxQuestion);
}

// Auto-default is off, so a focused button never takes Enter; Enter in the port box reaches
// check() through the line edit's returnPressed connection instead.
QPushButton* button(const char* name, T text, QWidget* parent) {
    auto* b = new QPushButton(txt(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the port box, the buttons, the findings table and the layout, then ends with check(), so
// the dialog opens with the chosen port already examined, without asking for a radio.
CheckCableDialog::CheckCableDialog(const QString& configuredPort, QWidget* parent)
    : QDialog(parent), configuredPort_(configuredPort) {
    setObjectName(QStringLiteral("FrmCheckCable"));
    setWindowTitle(txt(T::CcTitle));
    ports_ = new QComboBox(this);
    ports_->setObjectName(QStringLiteral("ComboPort"));
    ports_->setEditable(true); // a device path may be typed (a virtual radio's terminal)
    // Enter checks the typed port again; it adds nothing to the list.
    ports_->setInsertPolicy(QComboBox::NoInsert);
    // "All ports" carries an empty string as its data, which chosenPort returns for it and
    // chosenPorts turns into an empty list.
    ports_->addItem(txt(T::CcAllPorts), QString());
    // The configured port comes first, whether the system lists it or not (a
    // virtual radio's terminal never is, a pulled cable's port no longer is).
    if (!configuredPort.isEmpty())
        ports_->addItem(portWithAdapter(configuredPort, describePort(configuredPort, langIndex())),
                        configuredPort);
    // Passing the current count (one or two entries) as the fixed items keeps "All ports" and the
    // configured port at the top; the system's ports are refreshed below them, and a system port
    // equal to the configured one is not listed again.
    followSerialPorts(ports_, ports_->count());
    // Index 1 is the configured port when one was added; otherwise the only entry is "All ports"
    // at index 0.
    ports_->setCurrentIndex(configuredPort.isEmpty() ? 0 : 1);
    ports_->setMinimumContentsLength(28);
    ports_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* portLabel = new QLabel(txt(T::CcPort), this);
    portLabel->setObjectName(QStringLiteral("LabelPort"));
    portLabel->setBuddy(ports_);
    check_ = button("CommandCheck", T::CcCheck, this);
    probe_ = button("CommandProbe", T::CcProbe, this);
    close_ = button("CommandClose", T::ButtonClose, this);
    connect(check_, &QPushButton::clicked, this, &CheckCableDialog::check);
    connect(probe_, &QPushButton::clicked, this, &CheckCableDialog::askRadio);
    connect(close_, &QPushButton::clicked, this, &CheckCableDialog::reject);
    // The combo box is editable, so lineEdit() exists here.
    connect(ports_->lineEdit(), &QLineEdit::returnPressed, this, &CheckCableDialog::check);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelSummary"));
    summary_->setWordWrap(true);
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("TableFindings"));
    table_->setHorizontalHeaderLabels({txt(T::CcColStatus), txt(T::ColPort), txt(T::CcColCheck),
                                       txt(T::CcColFinding), txt(T::CcColFix)});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(true);
    QHeaderView* header = table_->horizontalHeader();
    for (int c : {StatusColumn, PortColumn, CheckColumn})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(FindingColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(FixColumn, QHeaderView::Stretch);
    // Cells wrap their text, so a column's new width changes the row heights; the rows are
    // refitted after each resize.
    connect(header, &QHeaderView::sectionResized, table_, &QTableWidget::resizeRowsToContents);
    // The fixes hold commands to run: they can be copied.
    auto* copy = new QAction(txt(T::CcCopy), table_);
    copy->setObjectName(QStringLiteral("ActionCopy"));
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C copies only while the table has the focus, and so does not take the key from the port
    // box.
    copy->setShortcutContext(Qt::WidgetShortcut);
    table_->addAction(copy);
    // A right click on the table shows its own actions, that is the Copy entry added above.
    table_->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &CheckCableDialog::copyChosenRows);
    auto* tableLabel = new QLabel(txt(T::CcFindings), this);
    tableLabel->setObjectName(QStringLiteral("LabelFindings"));
    tableLabel->setBuddy(table_);

    auto* top = new QHBoxLayout;
    top->addWidget(portLabel);
    top->addWidget(ports_, 1);
    top->addWidget(check_);
    top->addWidget(probe_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(summary_);
    layout->addWidget(tableLabel);
    layout->addWidget(table_, 1);
    layout->addLayout(bottom);
    resize(1000, 560);
    check();
}

QStringList CheckCableDialog::chosenPorts() const {
    const QString port = chosenPort(ports_);
    return port.isEmpty() ? QStringList() : QStringList{port};
}

void CheckCableDialog::check() {
    examine({});
}

void CheckCableDialog::askRadio() {
    examine(prober_);
}

// examineCable runs on this thread and blocks until done. With a prober, the controls are disabled
// and the probing text names the ports first (an empty list shows "All ports"); check() passes an
// empty prober and skips the busy state.
void CheckCableDialog::examine(const RadioProber& prober) {
    const QStringList ports = chosenPorts();
    if (prober) {
        setBusy(true);
        summary_->setText(
            txt(T::CcProbing).arg(ports.isEmpty() ? txt(T::CcAllPorts) : ports.join(u", ")));
        // Lets the probing text and the wait cursor paint before the blocking call; user input is
        // excluded, so no click or key is handled during it.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The old findings are replaced whole; showFindings then rebuilds the table from them.
    findings_ = examineCable(*currentSystem(), ports, prober, configuredPort_);
    if (prober) setBusy(false);
    showFindings();
}

// busy_ is what reject() consults, so Escape and the close box are ignored while a radio is asked.
// Override cursors form a stack, so each busy call must be paired with a non-busy one.
void CheckCableDialog::setBusy(bool busy) {
    busy_ = busy;
    for (QWidget* w : {static_cast<QWidget*>(ports_), static_cast<QWidget*>(check_),
                       static_cast<QWidget*>(probe_), static_cast<QWidget*>(close_)})
        w->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void CheckCableDialog::reject() {
    if (!busy_) QDialog::reject();
}

// selectedRows yields one index per fully selected row, in selection order; sorting puts the lines
// in table order. Example: rows 2 and 0 chosen gives row 0's five cells joined by tabs, then row
// 2's, each line ending in a newline. With nothing chosen, the clipboard is left as it was.
void CheckCableDialog::copyChosenRows() {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (const int row : rows) {
        QStringList cells;
        for (int c = 0; c < ColumnCount; ++c)
            cells << table_->item(row, c)->text();
        lines << cells.join(u'\t');
    }
    if (!lines.isEmpty()) QGuiApplication::clipboard()->setText(lines.join(u'\n') + u'\n');
}

// setRowCount drops the rows left over from a longer earlier result, and every cell of each
// remaining row gets a new item.
void CheckCableDialog::showFindings() {
    const int lang = langIndex();
    table_->setRowCount(int(findings_.size()));
    for (int row = 0; row < findings_.size(); ++row) {
        const Finding& f = findings_.at(row);
        auto* status =
            new QTableWidgetItem(verdictIcon(f.verdict, style()), verdictTitle(f.verdict, lang));
        table_->setItem(row, StatusColumn, status);
        table_->setItem(row, PortColumn,
                        new QTableWidgetItem(shownOutsideText(f.port, kShownPathChars)));
        table_->setItem(row, CheckColumn, new QTableWidgetItem(checkTitle(f.check, lang)));
        table_->setItem(row, FindingColumn, new QTableWidgetItem(f.textIn(lang)));
        table_->setItem(row, FixColumn, new QTableWidgetItem(f.fixIn(lang)));
    }
    table_->resizeRowsToContents();
    // The summary names the worst kind present, in the order problems, unknowns, warnings.
    // Example: 1 problem and 3 warnings gives the problems text with 1; no findings of any of
    // these kinds gives the OK text.
    const int problems = countVerdict(findings_, Verdict::Problem);
    const int unknowns = countVerdict(findings_, Verdict::Unknown);
    const int warnings = countVerdict(findings_, Verdict::Warning);
    summary_->setText(problems > 0   ? txt(T::CcSummaryProblems).arg(problems)
                      : unknowns > 0 ? txt(T::CcSummaryUnknown).arg(unknowns)
                      : warnings > 0 ? txt(T::CcSummaryWarnings).arg(warnings)
                                     : txt(T::CcSummaryOk));
}

} // namespace zelk7m
