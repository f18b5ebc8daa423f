// SPDX-License-Identifier: GPL-3.0-or-later
#include "data_history.h"

#include "files/workspace.h"

#include <QRegularExpression>
#include <QUndoCommand>
#include <QUndoStack>

namespace zelk7m {

// One change of the working data: the whole data before and after it.
class DataStep : public QUndoCommand {
  public:
    // The before of one step is the same shared object as the after of the step before it, so
    // steps copy nothing. The name stays a function so name() follows the current language;
    // setText only gives the stack the text of the moment.
    DataStep(DataHistory& history, std::shared_ptr<const DataSnapshot> before,
             std::shared_ptr<const DataSnapshot> after, DataHistory::StepName name,
             QString typingKey, bool mayGrow)
        : history_(history), before_(std::move(before)), after_(std::move(after)),
          name_(std::move(name)), typingKey_(std::move(typingKey)), mayGrow_(mayGrow) {
        setText(name_());
    }

    // The data is already changed when the step is pushed.
    void redo() override {
        // QUndoStack::push calls redo() at once, when the workspace already holds after_; only
        // later redos, after an undo, put it back.
        if (pushed_) history_.assign(after_);
        pushed_ = true;
    }
    void undo() override { history_.assign(before_); }
    // Only steps with the same id may merge: every typing step has 1 and the key decides, while a
    // step with no key has -1.
    int id() const override { return typingKey_.isEmpty() ? -1 : 1; }
    // The next character typed into the same box makes this step longer; a
    // box typed back to what it was leaves no step.
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const DataStep*>(other);
        // Example: "1" then "2" typed into one code box: the first step takes the second's after_
        // and now runs from the old code to "12".
        if (!next->mayGrow_ || next->typingKey_ != typingKey_) return false;
        after_ = next->after_;
        // A step typed back to where it began is obsolete, and QUndoStack removes it.
        setObsolete(*after_ == *before_);
        return true;
    }
    QString name() const { return name_(); }

  private:
    DataHistory& history_;
    std::shared_ptr<const DataSnapshot> before_;
    std::shared_ptr<const DataSnapshot> after_;
    DataHistory::StepName name_;
    QString typingKey_;
    bool mayGrow_;
    bool pushed_ = false;
};

DataHistory::DataHistory(Workspace& workspace, QObject* parent)
    : QObject(parent), workspace_(workspace), stack_(new QUndoStack(this)) {
    // Set while the stack is still empty, as QUndoStack needs.
    stack_->setUndoLimit(kStepLimit);
    current_ = takeSnapshot();
}

DataHistory::~DataHistory() = default;

std::shared_ptr<const DataSnapshot> DataHistory::takeSnapshot() const {
    return std::make_shared<const DataSnapshot>(
        DataSnapshot{workspace_.curData, workspace_.testData});
}

void DataHistory::record(const StepName& name, const QString& typingKey) {
    // Stores inside a group wait for the outermost Group to end; stores made while a step is put
    // back belong to that step.
    if (groupDepth_ > 0 || restoring_) return;
    if (current_->data == workspace_.curData && current_->test == workspace_.testData) return;
    std::shared_ptr<const DataSnapshot> after = takeSnapshot();
    // typingKey_ is set only while the last step may grow, so after an undo, redo, clear or settle
    // the same key starts anew.
    const bool mayGrow = !typingKey.isEmpty() && typingKey == typingKey_;
    // Example: with 5 steps a new step gives index 6 and a merge keeps 5, both keeping the key; a
    // merge that made step 5 obsolete leaves 4 and clears it.
    const int index = stack_->index();
    stack_->push(new DataStep(*this, current_, after, name, typingKey, mayGrow));
    // current_ follows the workspace even when the step vanished.
    current_ = std::move(after);
    // A step typed back to nothing is gone: the next one starts afresh.
    typingKey_ = stack_->index() >= index ? typingKey : QString();
    emit changed();
}

void DataHistory::clear() {
    stack_->clear();
    current_ = takeSnapshot();
    typingKey_.clear();
    emit changed();
}

// No step and no changed(): a later record() compares against this data, so the settled change
// never shows as part of an edit.
void DataHistory::settle() {
    current_ = takeSnapshot();
    typingKey_.clear();
}

bool DataHistory::canUndo() const {
    return stack_->canUndo();
}
bool DataHistory::canRedo() const {
    return stack_->canRedo();
}
int DataHistory::steps() const {
    return stack_->count();
}

QString DataHistory::undoName() const {
    const int index = stack_->index();
    return index > 0 ? static_cast<const DataStep*>(stack_->command(index - 1))->name() : QString();
}

QString DataHistory::redoName() const {
    const int index = stack_->index();
    return index < stack_->count() ? static_cast<const DataStep*>(stack_->command(index))->name()
                                   : QString();
}

void DataHistory::undo() {
    // No undo while a group is open, since its stores are not yet a step; the key is cleared so
    // typing afterwards starts a new step.
    if (!canUndo() || groupDepth_ > 0) return;
    typingKey_.clear();
    stack_->undo();
    emit changed();
}

void DataHistory::redo() {
    if (!canRedo() || groupDepth_ > 0) return;
    typingKey_.clear();
    stack_->redo();
    emit changed();
}

// Puts a state back and lets every window show it. The windows only show
// what they find; should one of them store while it shows, the state is put
// back once more, so the data is always exactly the step's.
void DataHistory::assign(const std::shared_ptr<const DataSnapshot>& snapshot) {
    // restoring_ makes record() ignore stores made by windows reacting to restored(); current_ is
    // set before the signal so the next record() compares against the restored data.
    restoring_ = true;
    workspace_.curData = snapshot->data;
    workspace_.testData = snapshot->test;
    current_ = snapshot;
    emit restored();
    if (!(workspace_.curData == snapshot->data) || workspace_.testData != snapshot->test) {
        qWarning("A window stored data while showing an undone or redone step");
        workspace_.curData = snapshot->data;
        workspace_.testData = snapshot->test;
    }
    restoring_ = false;
}

DataHistory::Group::Group(DataHistory* history, StepName name)
    : history_(history), name_(std::move(name)) {
    if (history_) ++history_->groupDepth_;
}

DataHistory::Group::~Group() {
    if (!history_) return;
    // Only the outermost group records, and record() finds no step when the group's stores changed
    // nothing.
    if (--history_->groupDepth_ == 0) history_->record(name_);
}

// ---- Step names ---------------------------------------------------------------

QString withoutKeyMark(const QString& text) {
    // The bracketed mark goes first, whole; removing "&" alone would leave "(F)" behind.
    static const QRegularExpression kChineseMark(QStringLiteral("\\(&.\\)"));
    QString plain = text;
    plain.remove(kChineseMark);
    plain.remove(QLatin1Char('&'));
    return plain;
}

namespace {
T captionOf(ChannelField field, bool displayOffset) {
    switch (field) {
    case ChannelField::RxFrequency:
        return T::ColRxFrequency;
    case ChannelField::Duplex:
        return T::ColDuplex;
    case ChannelField::TxFrequency:
        // With displayOffset the TX column shows the offset, so the step takes that column's
        // caption.
        return displayOffset ? T::ColOffsetFrequency : T::ColTxFrequency;
    case ChannelField::DecodeTone:
        return T::ColDecode;
    case ChannelField::EncodeTone:
        return T::ColEncode;
    case ChannelField::TxPower:
        return T::ColTxPower;
    case ChannelField::ScanAdd:
        return T::ColScanAdd;
    case ChannelField::OptSignal:
        return T::ColOptSignal;
    case ChannelField::PttId:
        return T::ColPttId;
    case ChannelField::Spacing:
        return T::ColSpacing;
    case ChannelField::SignalRelation:
        return T::SignalingRelation;
    case ChannelField::BusyLockout:
        return T::BusyLockout;
    case ChannelField::AutodialMemory:
        return T::AutodialMemory;
    case ChannelField::Reverse:
        return T::Reverse;
    case ChannelField::TalkAround:
        return T::TalkAround;
    case ChannelField::TxStop:
        return T::TxStop;
    case ChannelField::Whisper:
        return T::Whisper;
    case ChannelField::ToneEncryption:
        return T::ToneEncryption;
    case ChannelField::Compander:
        return T::Compander;
    case ChannelField::IdCode:
        return T::IdCode;
    case ChannelField::Name:
        return T::ChannelName;
    }
    return T::ChannelName;
}
} // namespace

DataHistory::StepName channelStep(int channel, ChannelField channelField, bool displayOffset) {
    const T field = captionOf(channelField, displayOffset);
    // The caption is chosen now; its text is looked up each time the name is asked.
    return [channel, field] {
        const QString name = withoutKeyMark(txt(field));
        return channel == 0 ? txt(T::StepVfo).arg(name)
                            : txt(T::StepChannel).arg(QString::number(channel), name);
    };
}

DataHistory::StepName fieldStep(T window, T field) {
    return [window, field] {
        return txt(T::StepField).arg(withoutKeyMark(txt(window)), withoutKeyMark(txt(field)));
    };
}

DataHistory::StepName fieldStep(T window, T field, int number) {
    return [window, field, number] {
        return txt(T::StepField)
            .arg(withoutKeyMark(txt(window)),
                 withoutKeyMark(txt(field)) + QLatin1Char(' ') + QString::number(number));
    };
}

DataHistory::StepName namedStep(T what) {
    return [what] { return withoutKeyMark(txt(what)).remove(QStringLiteral("...")); };
}

DataHistory::StepName openingStep(T window) {
    return [window] { return txt(T::StepOpening).arg(withoutKeyMark(txt(window))); };
}

DataHistory::StepName channelRowsStep(T many, T one, int count, int first, int target) {
    return [=] {
        // Example: count 3 with target 20 gives many with "3" and "20"; count 1, first 5 and no
        // target gives one with "5".
        const QString value = QString::number(count == 1 ? first : count);
        const QString text = txt(count == 1 ? one : many);
        return target > 0 ? text.arg(value, QString::number(target)) : text.arg(value);
    };
}

} // namespace zelk7m
