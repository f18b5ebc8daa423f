// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/data_history.h"
#include "editors/shows_working_data.h"
#include "files/ted_file.h"

#include <QWidget>

class QLineEdit;

namespace zelk7m {

struct AppState;
class Prompter;

// "Test Data": the 16 factory test bytes, each in its own field, with loading
// and saving of ".ted" files. OK hands the bytes to the program; Cancel
// forgets the changes.
class TestDataWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    // OK is recorded as a step in `history` when there is one.
    TestDataWindow(AppState& state, Prompter& prompter, DataHistory* history = nullptr,
                QWidget* parent = nullptr);
    // Shows the program's test bytes again (after an undo or redo).
    void reloadData() override;
    QLineEdit* field(int i) const { return boxes_[i]; }

    // A field's byte: 0 to 255; larger values count as 255, anything else as 0.
    static int byteOf(const QString& text);

  protected:
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    void showBytes(const TestBytes& bytes);
    void storeFields();
    void load();
    void save();

    AppState& state_;
    Prompter& prompter_;
    DataHistory* history_;
    TestBytes buffer_;
    QLineEdit* boxes_[16] = {};
};

} // namespace zelk7m
