// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editors/shows_working_data.h"
#include "lang/texts.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace zelk7m {

class ChannelEditing;
struct DtmfSettings;

// "DTMF": encoder timing and PTT ID codes, the decoder and the remote codes,
// and the 16 autodial memories. Every change is stored at once. Choosing a
// decode type sets the channels' ID-code limit; editing an autodial memory
// checks the channels' memory numbers and refreshes the windows that list
// the memories.
class DtmfWindow : public QWidget, public ShowsWorkingData {
    Q_OBJECT
  public:
    explicit DtmfWindow(ChannelEditing& editing, QWidget* parent = nullptr);
    // Shows the data after an undo or redo, storing nothing.
    void reloadData() override;

    QTabWidget* tabs() const { return tabs_; }                // SSTab1
    QComboBox* encodeList(int i) const { return encode_[i]; } // Combo1(0..4)
    QComboBox* decodeList(int i) const { return decode_[i]; } // Combo2(0..5)
    QCheckBox* sideTone() const { return sideTone_; }         // Check1
    QLineEdit* codeBox(int i) const { return codes_[i]; }     // Text1(0..3): BOT, EOT, stun, kill
    QTableWidget* autodialGrid() const { return grid_; }      // MSFlexGrid1

  private:
    QWidget* buildEncodeTab();
    QWidget* buildDecodeTab();
    QWidget* buildAutodialTab();
    QLineEdit* addCodeBox(QFormLayout* form, int i, const QString& caption);
    void connectStores();
    void showValues();
    void storeEncode(int i);
    void storeDecode(int i);
    void applyDecodeType(bool toChannels);
    void applyDecodingResponse();
    void storeAutodial(int row, const QString& text);
    void moveFromGrid(int row);
    void record(T field, const QString& typingKey = {});
    DtmfSettings& dtmf() const;

    ChannelEditing& editing_;
    QTabWidget* tabs_;
    QComboBox* encode_[5] = {};
    QComboBox* decode_[6] = {};
    QCheckBox* sideTone_ = nullptr;
    QLineEdit* codes_[4] = {};
    QTableWidget* grid_ = nullptr;
    bool onlyShowing_ = false; // the stores change nothing
};

} // namespace zelk7m
