// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/ted_file.h"
#include "lang/texts.h"
#include "model/channel_store.h"
#include "model/radio_data.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUndoStack;

namespace zelk7m {

class Workspace;

// The working data as one whole: the record every editor changes and the
// 16 test bytes.
struct DataSnapshot {
    RadioData data;
    TestBytes test{};
    bool operator==(const DataSnapshot&) const = default;
};

// Undo and redo over every change of the working data. A step keeps the
// whole working data before and after the change, so an undo gives back
// exactly what there was: every value with the channel list and band it was
// checked against. New data, an opened file, a read and a new band start
// afresh (clear), since the earlier data no longer belongs to the band.
//
// Editors store into the working data as they always did and then call
// record() with the step's name; a change made of several stores (a batch
// Apply, the corrections an editor makes when it opens, a choice that
// changes other settings too) is one step inside a Group.
class DataHistory : public QObject {
    Q_OBJECT
  public:
    // The step's name in the current language (asked again after a
    // language change).
    using StepName = std::function<QString()>;
    // The oldest steps go beyond this many.
    static constexpr int kStepLimit = 1000;

    explicit DataHistory(Workspace& workspace, QObject* parent = nullptr);
    ~DataHistory() override;

    // A step when the working data differs from the end of the last step.
    // Steps with the same non-empty typingKey that follow each other (a code
    // stored at every typed character) become one.
    void record(const StepName& name, const QString& typingKey = {});
    // No steps: the working data as it is now is the start.
    void clear();
    // Takes a change that is no edit (the model block a save or a write puts
    // into the data) into the current state without a step.
    void settle();

    bool canUndo() const;
    bool canRedo() const;
    QString undoName() const; // "" when there is nothing to undo
    QString redoName() const;
    void undo();
    void redo();
    int steps() const;
    // True while undo or redo puts data back and the windows show it.
    bool restoring() const { return restoring_; }

    QUndoStack& stack() const { return *stack_; }

    // Every record() inside a group is one step, named by the group and
    // recorded when the outermost group ends. A null history records nothing.
    class Group {
      public:
        Group(DataHistory* history, StepName name);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

      private:
        DataHistory* history_;
        StepName name_;
    };

  signals:
    // Undo or redo put data back: every window shows the working data again.
    void restored();
    // A step came, went or was undone or redone, or the steps were cleared.
    void changed();

  private:
    friend class DataStep;
    std::shared_ptr<const DataSnapshot> takeSnapshot() const;
    void assign(const std::shared_ptr<const DataSnapshot>& snapshot);

    Workspace& workspace_;
    QUndoStack* stack_;
    std::shared_ptr<const DataSnapshot> current_; // the data at the end of the last step
    QString typingKey_;                           // of the last step, while it may grow
    int groupDepth_ = 0;
    bool restoring_ = false;
};

// Step names, in the current language when asked.
// "Channel 12 RX Frequency", "VFO Channel Name": a field of a channel (0 the
// VFO).
DataHistory::StepName channelStep(int channel, ChannelField field, bool displayOffset);
// "Function Setup: VOX Level".
DataHistory::StepName fieldStep(T window, T field);
// "Radio Setting: Channel 3".
DataHistory::StepName fieldStep(T window, T field, int number);
// A command or window by its name: "Batch Channel Edit", "Import Channels".
DataHistory::StepName namedStep(T what);
// "Function Setup opening corrections".
DataHistory::StepName openingStep(T window);
// A row operation of the channel grid on `count` channels: `many` with the
// count ("Move 3 Channels Down"), or `one` with the channel's number when it
// is the only one ("Move Channel 5 Down"); `target`, when given, is the
// second value of either ("Move 3 Channels to 20").
DataHistory::StepName channelRowsStep(T many, T one, int count, int first, int target = 0);

// A text of the tables without its "&" key mark ("&File" "File", "文件(&F)" "文件").
QString withoutKeyMark(const QString& text);

} // namespace zelk7m
