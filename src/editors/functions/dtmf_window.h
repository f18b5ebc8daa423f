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

    QTabWidget* tabs() const { return tabs_; }
    // 0 DTMF speed, 1 first digit time, 2 first digit delay, 3 "*" and "#"
    // tone, 4 D code assignment
    QComboBox* encodeList(int i) const { return encode_[i]; }
    // 0 decode type, 1 decoding response, 2 auto answer, 3 interval
    // character, 4 group code, 5 auto reset timer
    QComboBox* decodeList(int i) const { return decode_[i]; }
    QCheckBox* sideTone() const { return sideTone_; }
    QLineEdit* codeBox(int i) const { return codes_[i]; } // 0 BOT, 1 EOT, 2 stun, 3 kill
    QTableWidget* autodialGrid() const { return grid_; }

  private:
    QWidget* buildEncodeTab();
    QWidget* buildDecodeTab();
    QWidget* buildAutodialTab();
    QLineEdit* addCodeBox(QFormLayout* form, int i, const QString& name, const QString& caption);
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
